#pragma once
// Skinning matrices for the shaders: one float texture per power-of-two
// size (at least 64 rows), four RGBA texels per matrix, on texture unit 10.

namespace vantor {

class TShaderReference;

inline constexpr int kBoneTextureUnit = 10;

// Writes count matrices (16 floats each) and sets the program's bonecount.
void UploadBoneMatrices(TShaderReference& program, const float* matrices, int count);

} // namespace vantor
