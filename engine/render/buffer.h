#pragma once
// Render buffers: the window's back buffer, or a framebuffer object whose
// attachments are ordinary engine textures. Everything is drawn into the
// current buffer; making a buffer current sets a pixel projection over it.

#include "assets/pixmap.h"
#include "assets/texture.h"
#include "core/object.h"

#include <string>

namespace vantor {

constexpr int MAX_COLOR_BUFFERS = 4;

// Flags of CreateBuffer and CopyBuffer.
enum TBufferFlags {
    BUFFER_DEPTH = 1,
    BUFFER_COLOR0 = 2,
    BUFFER_COLOR1 = 4,
    BUFFER_COLOR2 = 8,
    BUFFER_COLOR3 = 16,
    BUFFER_SHADOW = 256, // depth sampled with comparison; implies BUFFER_DEPTH
};

// Mask of ClearBuffer.
enum TClearFlags { CLEAR_DEPTH = 1, CLEAR_COLOR = 2 };

class TBuffer : public TObject {
  public:
    TBuffer();
    ~TBuffer() override;

    int framebuffer = 0; // 0 for the back buffer
    Ref<TTexture> colorbuffer[MAX_COLOR_BUFFERS];
    Ref<TTexture> depthbuffer;
    int drawwidth = 0, drawheight = 0;
    int colorattachments = 0;
    int colorattachmentsarray[MAX_COLOR_BUFFERS] = {};
    // The cube face each colour slot is attached with, to put it back.
    int colorfaces[MAX_COLOR_BUFFERS] = {};

    virtual void FreeTextures();
    // Deletes the framebuffer object; the textures stay.
    virtual void Free();
    virtual void Clear(int mask);
    virtual int OffsetX();
    virtual int OffsetY();
    virtual int Width();
    virtual int Height();
    virtual void SetColorAttachments();
    // Binds the current buffer again after other work bound another.
    virtual void Restore();
    virtual Ref<TTexture> GetDepthBuffer();
    virtual Ref<TTexture> GetColorBuffer(int index = 0);
    // Raises a run-time error when an attachment is also bound for sampling.
    virtual void CheckTextures();
    virtual bool Save(const std::string& path, int quality = 0);
    // The picture as shown: first row at the top. Null without colour 0.
    virtual Ref<TPixmap> GetPixels();
    virtual bool CheckStatus(bool raise);
    virtual void MakeCurrent();

    // Null (the reason in LastBufferError()) on failure.
    static Ref<TBuffer> Create(int width, int height, int flags);

    bool IsBackBuffer() const { return framebuffer == 0; }
};

Ref<TBuffer> CreateBuffer(int width, int height, int flags = BUFFER_DEPTH | BUFFER_COLOR0);
TBuffer* BackBuffer();
// A null buffer raises the run-time error "Null buffer passed to SetBuffer().".
void SetBuffer(TBuffer* buffer);
TBuffer* GetBuffer();
TBuffer* CurrentBuffer();
int BufferWidth(TBuffer* buffer);
int BufferHeight(TBuffer* buffer);
Ref<TTexture> GetColorBuffer(TBuffer* buffer, int index = 0);
Ref<TTexture> GetDepthBuffer(TBuffer* buffer);
// Swap an attachment; false (the previous one kept) when the result is not
// complete. A null texture detaches the slot.
bool SetColorBuffer(TBuffer* buffer, TTexture* texture, int index = 0, int cubeface = 0);
bool SetDepthBuffer(TBuffer* buffer, TTexture* texture);
void CopyBuffer(TBuffer* src, TBuffer* dst, int mask = BUFFER_COLOR0);
// Clears the current buffer with the 2D drawing colour.
void ClearBuffer(int mask = CLEAR_DEPTH | CLEAR_COLOR);
// "jpg" (quality 1..100, 0 for 75), "png", "tga" or "bmp"; 1 on success.
int SaveBuffer(TBuffer* buffer, const std::string& path, int quality = 0);
int MaxColorBuffers();
// The camera pass draws polygons as lines while set.
void WireFrame(int mode);
int WireFrameMode();
// The message of the last failed completeness check or creation.
std::string LastBufferError();

} // namespace vantor
