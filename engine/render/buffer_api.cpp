/*
 * Free-function front ends to TBuffer and the shared buffer state. The getters and SaveBuffer
 * return 0 or null for a null buffer instead of calling through. BackBuffer creates the back
 * buffer on first use. CurrentBuffer calls BackBuffer first, so that at least one buffer exists to
 * be current.
 */
#include "platform/graphics.h"
#include "render/buffer_internal.h"
#include "runtime/log.h"

#include <algorithm>

namespace vantor {

Ref<TBuffer> CreateBuffer(int width, int height, int flags) {
    return TBuffer::Create(width, height, flags);
}

TBuffer* BackBuffer() {
    TBufferState& state = BufferState();
    // The TBuffer constructor makes a new buffer current when none is, so the first call here also
    // sets the current buffer.
    if (!state.back) state.back = MakeRef<TBuffer>();
    return state.back;
}

void SetBuffer(TBuffer* buffer) {
    if (!buffer) AppLog("Null buffer passed to SetBuffer().", LOG_ERROR);
    buffer->MakeCurrent();
}

TBuffer* GetBuffer() {
    return CurrentBuffer();
}

TBuffer* CurrentBuffer() {
    BackBuffer();
    return BufferState().current;
}

int BufferWidth(TBuffer* buffer) {
    return buffer ? buffer->Width() : 0;
}

int BufferHeight(TBuffer* buffer) {
    return buffer ? buffer->Height() : 0;
}

Ref<TTexture> GetColorBuffer(TBuffer* buffer, int index) {
    return buffer ? buffer->GetColorBuffer(index) : nullptr;
}

Ref<TTexture> GetDepthBuffer(TBuffer* buffer) {
    return buffer ? buffer->GetDepthBuffer() : nullptr;
}

void ClearBuffer(int mask) {
    CurrentBuffer()->Clear(mask);
}

int SaveBuffer(TBuffer* buffer, const std::string& path, int quality) {
    // The bool result becomes 1 on success and 0 otherwise.
    return buffer && buffer->Save(path, quality);
}

int MaxColorBuffers() {
    TBufferState& state = BufferState();
    // A negative cached count means the limit has not been asked yet. Without a context this
    // returns 0 and asks again on a later call.
    if (state.maxcolorbuffers < 0 && HasGLContext()) {
        GLint count = 0;
        glGetIntegerv(GL_MAX_COLOR_ATTACHMENTS_EXT, &count);
        state.maxcolorbuffers = count;
    }
    return std::max(state.maxcolorbuffers, 0);
}

void WireFrame(int mode) {
    BufferState().wireframe = mode;
}

int WireFrameMode() {
    return BufferState().wireframe;
}

} // namespace vantor
