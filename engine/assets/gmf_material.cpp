/*
 * Turns a surface's "material" property into a MAT file name and loads that material from the
 * model's folder, or else from the abstract path.
 */
#include "assets/gmf_material.h"

#include "assets/material_api.h"
#include "assets/shared_asset.h"
#include "platform/filesystem.h"
#include "runtime/log.h"

namespace vantor {

std::string GmfMaterialFile(const std::string& value) {
    std::string name = value;
    if (const size_t sep = name.find("::"); sep != std::string::npos) {
        name = name.substr(sep + 2);
        name = name.substr(0, name.find("::"));
    }
    name = StripExt(StripDir(name));
    return name.empty() ? name : name + ".mat";
}

Ref<TMaterial> FindGmfMaterial(const std::string& folder, const std::string& file) {
    if (Ref<TMaterial> m = LoadMaterial(folder.empty() ? file : folder + "/" + file, LOAD_QUIET))
        return m;
    if (Ref<TMaterial> m = LoadMaterial("abstract::" + file, LOAD_QUIET)) return m;
    AppLog("Failed to load material \"" + file + "\".", LOG_WARNING);
    return nullptr;
}

} // namespace vantor
