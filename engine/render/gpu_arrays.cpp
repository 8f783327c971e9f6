/*
 * Connects the engine's byte arrays to fixed-function GL vertex and index pointers. A locked bank
 * gets one buffer object the first time BufferOf sees it while a context exists. From then on,
 * every Enable call points GL at offset 0 of that buffer, while an unlocked bank is pointed at
 * through its host bytes. EnableArray/DisableArray and EnableIndices/DisableIndices bracket a
 * draw. Array pointers are set while their buffer is bound, and that binding is dropped at once;
 * the index buffer stays bound until DisableIndices.
 */
#include "render/gpu_arrays.h"

#include "geometry/vertex_array.h"
#include "platform/graphics.h"
#include "render/shader.h"

#include <GL/glew.h>

#include <cstdint>

namespace vantor {

// The engine's constants are passed straight to GL, so they must equal GL's enums.
static_assert(ARRAY_VERTEX == GL_VERTEX_ARRAY && ARRAY_NORMAL == GL_NORMAL_ARRAY &&
              ARRAY_COLOR == GL_COLOR_ARRAY && ARRAY_TEXCOORD == GL_TEXTURE_COORD_ARRAY);
static_assert(COMPONENT_BYTE == GL_BYTE && COMPONENT_UNSIGNED_BYTE == GL_UNSIGNED_BYTE &&
              COMPONENT_SHORT == GL_SHORT && COMPONENT_UNSIGNED_SHORT == GL_UNSIGNED_SHORT &&
              COMPONENT_FLOAT == GL_FLOAT && kTriangles == GL_TRIANGLES);

namespace {

// One buffer object holding a copy of an array's bytes.
class TGpuBuffer : public TLayerData {
  public:
    TGpuBuffer(GLenum binding, const TByteBuffer& bytes, GLenum usage) {
        static std::uint64_t uploads = 0;
        // One counter shared by every buffer, so each upload gets a new serial, starting at 1.
        serial = ++uploads;
        glGenBuffers(1, &name);
        glBindBuffer(binding, name);
        // The bytes are copied here, so later changes to the bank's data do not reach this buffer.
        glBufferData(binding, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), usage);
        glBindBuffer(binding, 0);
    }
    ~TGpuBuffer() override {
        // No context means the buffer died with it.
        if (name && HasGLContext()) glDeleteBuffers(1, &name);
    }

    GLuint name = 0;
    std::uint64_t serial = 0;
};

// The bank's buffer, made when it is locked and has none yet; 0 without one.
GLuint BufferOf(TByteBank& bank, GLenum binding, GLenum usage) {
    // An unlocked bank never gets a buffer, and a bank that already has one gets it back
    // unchanged.
    if (bank.locked && !bank.gpu && HasGLContext())
        bank.gpu = std::make_unique<TGpuBuffer>(binding, bank.data, usage);
    // The cast relies on bank.gpu holding a TGpuBuffer, which is the only thing this file puts
    // there.
    return bank.gpu ? static_cast<const TGpuBuffer&>(*bank.gpu).name : 0;
}

GLuint BufferOf(TVertexArray& array) {
    // Only dynamic == 1 asks for the dynamic usage hint; any other value is static.
    return BufferOf(array, GL_ARRAY_BUFFER, array.dynamic == 1 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
}

GLuint BufferOf(TElementArray& indices) {
    return BufferOf(indices, GL_ELEMENT_ARRAY_BUFFER, GL_STATIC_DRAW);
}

// The generic bone-index attribute of the current shader: -1 when there is
// no current shader or it has no such attribute.
int BoneIndexAttribute() {
    const TShader* shader = GetShader();
    const TShaderReference* program = shader ? shader->reference.get() : nullptr;
    // A missing attribute reads as -1, so the bone-index array is skipped.
    return program && program->attribute_boneindices ? program->attribute_boneindices->index : -1;
}

// The client texture unit is switched only around the call that needs it.
template <class F> void OnTextureUnit(int unit, F&& f) {
    // Unit 0 needs no switch; for any other unit, unit 0 is selected again after f runs.
    if (unit > 0) glClientActiveTexture(GL_TEXTURE0 + unit);
    f();
    if (unit > 0) glClientActiveTexture(GL_TEXTURE0);
}

} // namespace

void EnableArray(TVertexArray& a) {
    if (!HasGLContext()) return;
    const GLuint buffer = BufferOf(a);
    // While a buffer is bound the pointer argument is an offset into it, so null means the
    // buffer's start.
    const void* p = buffer ? nullptr : a.data.data();
    if (buffer) glBindBuffer(GL_ARRAY_BUFFER, buffer);
    switch (a.target) {
    case ARRAY_BONEINDEX: {
        const int attribute = BoneIndexAttribute();
        if (attribute >= 0) {
            glEnableVertexAttribArray(attribute);
            // Four unsigned bytes per vertex, passed without normalising.
            glVertexAttribPointer(attribute, 4, GL_UNSIGNED_BYTE, GL_FALSE, 0, p);
        }
        break;
    }
    case ARRAY_VERTEX:
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(a.coordinates, a.type_, a.stride, p);
        break;
    case ARRAY_NORMAL:
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(a.type_, a.stride, p);
        break;
    case ARRAY_COLOR:
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(a.coordinates, a.type_, a.stride, p);
        break;
    case ARRAY_TEXCOORD:
        OnTextureUnit(a.textureunit, [&] {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(a.coordinates, a.type_, a.stride, p);
        });
        break;
    default:
        break;
    }
    // Unbinding right after the pointer calls is harmless, because GL records the buffer with each
    // pointer.
    if (buffer) glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void DisableArray(const TVertexArray& a) {
    if (!HasGLContext()) return;
    if (a.target == ARRAY_BONEINDEX) {
        const int attribute = BoneIndexAttribute();
        if (attribute >= 0) glDisableVertexAttribArray(attribute);
    } else if (a.target == ARRAY_TEXCOORD) {
        OnTextureUnit(a.textureunit, [] { glDisableClientState(GL_TEXTURE_COORD_ARRAY); });
    } else if (a.target) {
        // Any other non-zero target is itself a GL client-state enum, as the static_assert checks;
        // 0 is skipped.
        glDisableClientState(a.target);
    }
}

void EnableIndices(TElementArray& indices) {
    if (!HasGLContext()) return;
    // Without a buffer nothing is bound, and DrawIndices passes the host bytes instead.
    if (const GLuint buffer = BufferOf(indices)) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
}

void DisableIndices(const TElementArray& indices) {
    // The binding is cleared only when the array has a buffer.
    if (indices.gpu && HasGLContext()) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void DrawIndices(TElementArray& indices) {
    if (!HasGLContext()) return;
    // The buffer, when there is one, was bound by EnableIndices.
    glDrawElements(indices.mode, indices.Count(), indices.type_,
                   indices.gpu ? nullptr : indices.data.data());
}

std::uint64_t GpuCopySerial(const TByteBank& bank) {
    // 0 can stand for no copy because serials start at 1.
    return bank.gpu ? static_cast<const TGpuBuffer&>(*bank.gpu).serial : 0;
}

void UploadArray(TVertexArray& array) {
    // Does nothing for an unlocked array or when there is no context.
    BufferOf(array);
}

void UploadIndices(TElementArray& indices) {
    BufferOf(indices);
}

} // namespace vantor
