#pragma once
// The material of a GMF surface, found from its "material" property.

#include "assets/material.h"

#include <string>

namespace vantor {

// The MAT file the value names: the part after a "::" prefix (up to a second
// "::"), without folder and extension, + ".mat"; empty when no name is left.
std::string GmfMaterialFile(const std::string& value);
// file in the model's folder, else "abstract::" + file; null, with a
// warning in the log, when neither loads.
Ref<TMaterial> FindGmfMaterial(const std::string& folder, const std::string& file);

} // namespace vantor
