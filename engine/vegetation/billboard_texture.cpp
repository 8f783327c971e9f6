/*
 * Finds or builds a vegetation layer's two billboard atlases. EnsureBillboardTextures first tries
 * to load each atlas beside the model, then from the fallback folder. Only if either one is still
 * missing does it create both as blank textures, render the last level of detail's surfaces into
 * them and save them with SaveAtlas as DXT5 DDS files, so later runs can load them.
 * BillboardTexturePath gives the file names for both the lookups and the saves.
 */
#include "vegetation/billboard_texture.h"

#include "assets/dds_writer.h"
#include "assets/texture.h"
#include "assets/texture_api.h"
#include "platform/filesystem.h"
#include "render/billboard_render.h"
#include "runtime/log.h"
#include "vegetation/quadtree.h"

#include <filesystem>
#include <system_error>

namespace vantor {

namespace {

// Index 0 is the colour atlas and 1 the normal atlas, matching layer.billboardtexture.
constexpr const char* kEndings[2] = {"_billboard.dds", "_billboarddot3.dds"};

// Reads vegetationobject[lodcount - 1], so callers must check lodcount > 0 first, as
// EnsureBillboardTextures does.
std::vector<TSurface*> LastLevelSurfaces(const TVegetationLayer& layer) {
    std::vector<TSurface*> surfaces;
    for (const Ref<TSurface>& s : layer.vegetationobject[layer.lodcount - 1].surface)
        surfaces.push_back(s.get());
    return surfaces;
}

// Beside the model through its real folder names; when that cannot be
// written (a package), in the fallback folder.
void SaveAtlas(TTexture& texture, const std::string& modelpath, const std::string& ending) {
    Ref<TPixmap> pixels = GetTexturePixels(&texture);
    if (!pixels) return;
    // A successful write beside the model ends the save. Otherwise the fallback folder is created,
    // with any error caught in error_code rather than thrown, and one more write is tried there.
    if (SaveDDS(*pixels, ResolveCase(BillboardTexturePath(modelpath, ending, false)), DDS_DXT5, 15))
        return;
    std::error_code error;
    std::filesystem::create_directories(ResolveCase(kBillboardFallbackFolder), error);
    SaveDDS(*pixels, ResolveCase(BillboardTexturePath(modelpath, ending, true)), DDS_DXT5, 15);
}

} // namespace

// For example, with "Models/Trees/oak.gmf" and "_billboard.dds" this gives
// "Models/Trees/oak_billboard.dds", or "Materials/Billboards/oak_billboard.dds" with fallback.
std::string BillboardTexturePath(const std::string& modelpath, const std::string& ending,
                                 bool fallback) {
    if (fallback)
        return std::string(kBillboardFallbackFolder) + "/" + StripExt(StripDir(modelpath)) + ending;
    return StripExt(modelpath) + ending;
}

bool EnsureBillboardTextures(TVegetationLayer& layer) {
    if (layer.lodcount <= 0 || layer.path.empty()) return false;
    // Pass 0 looks beside the model and pass 1 in the fallback folder. An atlas found in pass 0 is
    // not looked up again.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 2; ++i)
            if (!layer.billboardtexture[i])
                layer.billboardtexture[i] =
                    LoadTexture(BillboardTexturePath(layer.path, kEndings[i], pass == 1));
    if (layer.billboardtexture[0] && layer.billboardtexture[1]) return true;

    // If only one atlas was loaded, both are replaced, so the pair always comes from the same
    // render.
    for (Ref<TTexture>& t : layer.billboardtexture) {
        t = CreateTexture(kBillboardAtlasWidth, kBillboardAtlasHeight, TEXTURE_RGBA);
        // No mipmaps until the saved file is loaded.
        if (t) TextureFilter(t.get(), 2);
    }
    // Gives up without rendering when either texture could not be created.
    if (!layer.billboardtexture[0] || !layer.billboardtexture[1]) return false;
    Print("Generating billboard textures for \"" + StripDir(layer.path) + "\"...");
    if (!RenderBillboardTextures(LastLevelSurfaces(layer), *layer.billboardtexture[0],
                                 *layer.billboardtexture[1]))
        return false;
    for (int i = 0; i < 2; ++i)
        SaveAtlas(*layer.billboardtexture[i], layer.path, kEndings[i]);
    return true;
}

} // namespace vantor
