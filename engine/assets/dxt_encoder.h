#pragma once
// A small DXT (S3TC) block encoder for the DDS writer. Input is one 4x4
// block of RGBA texels, row by row (64 bytes); output is the block in the
// published DXT layout.

#include <cstdint>

namespace vantor {

void EncodeDXT1Block(const uint8_t rgba[64], uint8_t out[8]);
// Explicit 4-bit alpha (DXT2 and DXT3).
void EncodeDXT3Block(const uint8_t rgba[64], uint8_t out[16]);
// Interpolated alpha (DXT4 and DXT5).
void EncodeDXT5Block(const uint8_t rgba[64], uint8_t out[16]);

} // namespace vantor
