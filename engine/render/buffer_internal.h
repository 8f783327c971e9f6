#pragma once
// What the buffer files share: the module state and the GL attachment
// helpers. Not part of the public interface.

#include "render/buffer.h"
#include "render/shader.h"

#include <GL/glew.h>

#include <string>

namespace vantor {

struct TBufferState {
    Ref<TBuffer> current;
    Ref<TBuffer> back;
    Ref<TShader> depthblit;
    std::string lasterror;
    int maxcolorbuffers = -1;
    int wireframe = 0;
};

// Never destroyed: buffers must not touch GL after the display is gone.
TBufferState& BufferState();

// Attaches one face of a texture (or nothing, for null) to the bound
// framebuffer at `attachment`, whatever the texture's target.
void AttachTexture(GLenum attachment, TTexture* texture, int face);

// Binds the current buffer again after work on another one.
void RestoreCurrentBuffer();
struct TRestoreCurrentBuffer {
    TRestoreCurrentBuffer() = default;
    TRestoreCurrentBuffer(const TRestoreCurrentBuffer&) = delete;
    TRestoreCurrentBuffer& operator=(const TRestoreCurrentBuffer&) = delete;
    ~TRestoreCurrentBuffer() { RestoreCurrentBuffer(); }
};

// Viewport over the buffer and the top-left-origin pixel projection.
void SetPixelProjection(int width, int height);

} // namespace vantor
