#pragma once
// Writing pixmaps as image files, chosen by the path's extension. Files are
// written through the engine's streams, so any writable URL will do.

#include "assets/pixmap.h"

#include <string>

namespace vantor {

// "jpg", "bmp", "png", "tga" or "dds" (any letter case).
bool IsSavableImagePath(const std::string& path);
// JPEG at quality 75, PNG at compression level 5, DDS as DXT5 with a full
// mip chain. Returns 1 on success, 0 on failure or an unknown extension.
int SavePixmap(const TPixmap& pixmap, const std::string& path);

int SavePixmapPNG(const TPixmap& pixmap, const std::string& path, int compression = 5);
int SavePixmapJPEG(const TPixmap& pixmap, const std::string& path, int quality = 75);
// 24-bit, uncompressed, rows bottom-up.
int SavePixmapBMP(const TPixmap& pixmap, const std::string& path);
// 32-bit true colour with every alpha 255, rows bottom-up.
int SavePixmapTGA(const TPixmap& pixmap, const std::string& path);

// Writes the whole byte string to a URL; 1 on success.
int WriteBytes(const std::string& path, const std::string& bytes);

} // namespace vantor
