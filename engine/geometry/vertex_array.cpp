#include "geometry/vertex_array.h"

#include "platform/graphics.h"

#include <GL/glew.h>

#include <utility>

namespace vantor {

namespace {

TBoneIndexAttributeFn boneIndexAttribute = nullptr;

int BoneIndexAttribute() {
    return boneIndexAttribute ? boneIndexAttribute() : -1;
}

int ComponentSize(int type) {
    switch (type) {
    case GL_UNSIGNED_BYTE:
    case GL_BYTE:
        return 1;
    case GL_UNSIGNED_SHORT:
    case GL_SHORT:
        return 2;
    default:
        return 4;
    }
}

// Generates and fills one buffer; the old one must be gone.
unsigned Upload(GLenum binding, const std::vector<std::uint8_t>& bytes, GLenum usage) {
    GLuint name = 0;
    glGenBuffers(1, &name);
    glBindBuffer(binding, name);
    glBufferData(binding, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), usage);
    glBindBuffer(binding, 0);
    return name;
}

void DeleteBuffer(unsigned& buffer, int& buffersize) {
    // No context means the buffer died with it.
    if (buffer && HasGLContext()) {
        GLuint name = buffer;
        glDeleteBuffers(1, &name);
    }
    buffer = 0;
    buffersize = 0;
}

// The client texture unit is switched only around the call that needs it.
template <class F> void OnTextureUnit(int unit, F&& f) {
    if (unit > 0) glClientActiveTexture(GL_TEXTURE0 + unit);
    f();
    if (unit > 0) glClientActiveTexture(GL_TEXTURE0);
}

} // namespace

void SetBoneIndexAttributeSource(TBoneIndexAttributeFn fn) {
    boneIndexAttribute = fn;
}

TVertexArray::TVertexArray(int target, int type, int coordinates, int textureunit, int dynamic)
    : target(target), type_(type), coordinates(coordinates), textureunit(textureunit),
      dynamic(dynamic) {}

TVertexArray::~TVertexArray() {
    Unlock();
}

int TVertexArray::ElementSize() const {
    return coordinates * ComponentSize(type_);
}

void TVertexArray::Lock() {
    Unlock();
    if (!HasGLContext()) return;
    buffer = Upload(GL_ARRAY_BUFFER, data, dynamic == 1 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    buffersize = static_cast<int>(data.size());
}

void TVertexArray::Unlock() {
    DeleteBuffer(buffer, buffersize);
}

void TVertexArray::Enable() {
    if (!HasGLContext()) return;
    const void* p = buffer ? nullptr : data.data();
    if (buffer) glBindBuffer(GL_ARRAY_BUFFER, buffer);
    switch (target) {
    case -1: {
        const int attribute = BoneIndexAttribute();
        if (attribute >= 0) {
            glEnableVertexAttribArray(attribute);
            glVertexAttribPointer(attribute, 4, GL_UNSIGNED_BYTE, GL_FALSE, 0, p);
        }
        break;
    }
    case GL_VERTEX_ARRAY:
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(coordinates, type_, stride, p);
        break;
    case GL_NORMAL_ARRAY:
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(type_, stride, p);
        break;
    case GL_COLOR_ARRAY:
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(coordinates, type_, stride, p);
        break;
    case GL_TEXTURE_COORD_ARRAY:
        OnTextureUnit(textureunit, [&] {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(coordinates, type_, stride, p);
        });
        break;
    default:
        break;
    }
    if (buffer) glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void TVertexArray::Disable() {
    if (!HasGLContext()) return;
    if (target == -1) {
        const int attribute = BoneIndexAttribute();
        if (attribute >= 0) glDisableVertexAttribArray(attribute);
    } else if (target == GL_TEXTURE_COORD_ARRAY) {
        OnTextureUnit(textureunit, [] { glDisableClientState(GL_TEXTURE_COORD_ARRAY); });
    } else if (target) {
        glDisableClientState(target);
    }
}

TElementArray::TElementArray(int mode, int type) : mode(mode), type_(type) {}

TElementArray::~TElementArray() {
    Unlock();
}

int TElementArray::IndexSize() const {
    return ComponentSize(type_);
}

void TElementArray::Lock() {
    Unlock();
    if (!HasGLContext()) return;
    buffer = Upload(GL_ELEMENT_ARRAY_BUFFER, data, GL_STATIC_DRAW);
    buffersize = static_cast<int>(data.size());
}

void TElementArray::Unlock() {
    DeleteBuffer(buffer, buffersize);
}

void TElementArray::Enable() {
    if (buffer && HasGLContext()) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
}

void TElementArray::Disable() {
    if (buffer && HasGLContext()) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void TElementArray::Draw() {
    if (!HasGLContext()) return;
    glDrawElements(mode, Count(), type_, buffer ? nullptr : data.data());
}

} // namespace vantor
