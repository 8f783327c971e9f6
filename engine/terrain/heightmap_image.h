#pragma once
// Image height maps: a PNG read as 8-bit grey.

#include "assets/pixmap.h"

#include <string>

namespace vantor {

// Images larger than this on a side are refused before anything is decoded.
inline constexpr int kMaxHeightImageSide = 8192;

// Null for a file that cannot be read, is not a PNG, or is too large.
Ref<TPixmap> ReadHeightImage(const std::string& path);
Ref<TPixmap> DecodeHeightImage(const void* bytes, size_t size);

} // namespace vantor
