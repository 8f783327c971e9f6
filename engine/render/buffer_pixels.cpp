/*
 * Reads a buffer's pixels back from GL and writes them to image files. The back buffer is read
 * from the window with glReadPixels while it is current. Other buffers read their first colour
 * texture. Either way TopDown flips the rows before they are returned or saved.
 */
#include "assets/image_save.h"
#include "platform/filesystem.h"
#include "platform/graphics.h"
#include "render/buffer_internal.h"
#include "render/gpu_texture_gl.h"

#include <algorithm>
#include <cstring>

namespace vantor {

namespace {

// GL keeps rows bottom-up; pictures are stored top-down. Keeps the
// bottom-left width x height corner, which is where a buffer draws.
Ref<TPixmap> TopDown(const TPixmap& rows, int width, int height) {
    // Clamping to the source keeps a request larger than the readback from copying past its rows.
    width = std::min(width, rows.width);
    height = std::min(height, rows.height);
    auto pixmap = MakeRef<TPixmap>(width, height, rows.format);
    const size_t bytes = static_cast<size_t>(width) * BytesPerPixel(rows.format);
    for (int y = 0; y < height; ++y)
        std::memcpy(pixmap->Row(y), rows.Row(height - 1 - y), bytes);
    return pixmap;
}

Ref<TPixmap> ReadWindow(int width, int height) {
    auto rows = MakeRef<TPixmap>(width, height, PF_RGB888);
    TPixelStore store(width);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows->pixels.data());
    return rows;
}

} // namespace

Ref<TPixmap> TBuffer::GetPixels() {
    if (!HasGLContext()) return nullptr;
    if (IsBackBuffer()) {
        Ref<TBuffer> previous = BufferState().current;
        // The window is read only while the back buffer is bound, so it is made current for the
        // read and the previous buffer is made current again afterwards.
        if (previous != this) MakeCurrent();
        Ref<TPixmap> rows = Width() > 0 && Height() > 0 ? ReadWindow(Width(), Height()) : nullptr;
        if (previous && previous != this) previous->MakeCurrent();
        return rows ? TopDown(*rows, rows->width, rows->height) : nullptr;
    }
    if (!colorbuffer[0]) return nullptr;
    // Reads face colorfaces[0] of the texture, then crops to the draw size, which can be smaller
    // than the texture.
    Ref<TPixmap> rows = colorbuffer[0]->GetPixels(0, colorfaces[0]);
    return rows ? TopDown(*rows, drawwidth, drawheight) : nullptr;
}

bool TBuffer::Save(const std::string& path, int quality) {
    const std::string ext = LowerAscii(ExtractExt(path));
    // The extension is compared in lower case, so "SHOT.PNG" is accepted; any other extension
    // returns false before anything is read back.
    if (ext != "jpg" && ext != "png" && ext != "tga" && ext != "bmp") return false;
    Ref<TPixmap> pixmap = GetPixels();
    if (!pixmap) return false;
    // JPEG quality above 100 is capped at 100, and zero or a negative value falls back to 75.
    if (ext == "jpg")
        return SavePixmapJPEG(*pixmap, path, quality > 0 ? std::min(quality, 100) : 75);
    if (ext == "png") return SavePixmapPNG(*pixmap, path, 5);
    if (ext == "tga") return SavePixmapTGA(*pixmap, path);
    return SavePixmapBMP(*pixmap, path);
}

} // namespace vantor
