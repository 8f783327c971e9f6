#pragma once
// Assimp's matrices are row-major for column vectors; the engine's TMat4 is
// an OpenGL column-major matrix, so the one is the transpose of the other.

#include "math/math.h"

#include <assimp/matrix4x4.h>
#include <assimp/vector3.h>

namespace fbx2gmf {

inline vantor::TMat4 ToMat4(const aiMatrix4x4& m) {
    vantor::TMat4 r;
    float* f = r.Pointer();
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            f[column * 4 + row] = m[row][column];
    return r;
}

inline aiMatrix4x4 Inverse(aiMatrix4x4 m) {
    return m.Inverse();
}

// The 3×3 part that carries normals: the inverse transpose.
inline aiMatrix3x3 NormalMatrix(const aiMatrix4x4& m) {
    return aiMatrix3x3(m).Inverse().Transpose();
}

} // namespace fbx2gmf
