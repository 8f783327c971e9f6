/*
 * Thin wrappers that write to a stored GL location. Uniform setters act on the program currently
 * in use, and counts are in elements, not floats: SetVec2(p, 4) reads 8 floats. Matrices go over
 * column-major without a transpose (GL_FALSE).
 */
#include "render/shader.h"

#include <GL/glew.h>

namespace vantor {

void TUniform::SetInt(int v) const {
    glUniform1i(index, v);
}
void TUniform::SetFloat(float v) const {
    glUniform1f(index, v);
}
void TUniform::SetIntArray(const int* p, int count) const {
    glUniform1iv(index, count, p);
}
void TUniform::SetFloatArray(const float* p, int count) const {
    glUniform1fv(index, count, p);
}
void TUniform::SetVec2(const float* p, int count) const {
    glUniform2fv(index, count, p);
}
void TUniform::SetVec3(const float* p, int count) const {
    glUniform3fv(index, count, p);
}
void TUniform::SetVec4(const float* p, int count) const {
    glUniform4fv(index, count, p);
}
void TUniform::SetMat3(const float* p, int count) const {
    glUniformMatrix3fv(index, count, GL_FALSE, p);
}
void TUniform::SetMat4(const float* p, int count) const {
    glUniformMatrix4fv(index, count, GL_FALSE, p);
}

void TAttribute::Enable() const {
    glEnableVertexAttribArray(index);
}
void TAttribute::Disable() const {
    glDisableVertexAttribArray(index);
}
void TAttribute::SetData(int size, unsigned type, const void* pointer, int normalized) const {
    // A stride of 0 means the components are tightly packed; any non-zero normalized becomes
    // GL_TRUE.
    glVertexAttribPointer(index, size, type, static_cast<GLboolean>(normalized != 0), 0, pointer);
}

} // namespace vantor
