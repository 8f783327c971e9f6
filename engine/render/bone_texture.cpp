/*
 * Uploads skinning matrices into a float texture on unit kBoneTextureUnit and tells the program
 * how many rows that texture has. The row count is the smallest power of two that is at least 64
 * and covers count. One texture per row count is cached in a static map; each is created on first
 * use with nearest filtering and no data.
 */
#include "render/bone_texture.h"

#include "render/shader.h"

#include <GL/glew.h>

#include <map>

namespace vantor {

namespace {

// Doubles from 64 until count fits: 100 matrices give 64, then 128.
int BoneTextureRows(int count) {
    int rows = 64;
    while (rows < count)
        rows *= 2;
    return rows;
}

// One texture per size, kept for the life of the context.
unsigned BoneTexture(int rows) {
    static std::map<int, unsigned> BoneTextures;
    unsigned& name = BoneTextures[rows];
    if (name) return name;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The texture is 64 texels wide, but each upload writes only the first 4 columns of each row,
    // one row per matrix.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F_ARB, 64, rows, 0, GL_RGBA, GL_FLOAT, nullptr);
    return name;
}

} // namespace

void UploadBoneMatrices(TShaderReference& program, const float* matrices, int count) {
    if (!matrices || count <= 0) return;
    const int rows = BoneTextureRows(count);
    glActiveTexture(GL_TEXTURE0 + kBoneTextureUnit);
    glBindTexture(GL_TEXTURE_2D, BoneTexture(rows));
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 4, count, GL_RGBA, GL_FLOAT, matrices);
    // Row lengths go back to 0 so later pixel transfers use the default packing.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glActiveTexture(GL_TEXTURE0);
    // The shader is given the texture's row count, not the number of matrices written.
    if (program.uniform_bonecount) program.uniform_bonecount->SetFloat(float(rows));
}

} // namespace vantor
