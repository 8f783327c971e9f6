/*
 * Encodes 4x4 RGBA blocks as DXT1, DXT3 or DXT5. The shared colour part picks the brightest and
 * darkest texels by channel sum as endpoints. It then indexes each texel by the nearest brightness
 * in the four-entry palette. Alpha is either quantised to 4 bits or indexed against an eight-step
 * ramp between the block's extreme alphas.
 */
#include "assets/dxt_encoder.h"

#include <cstdlib>

namespace vantor {

namespace {

int Sum(const uint8_t* t) {
    return t[0] + t[1] + t[2];
}

uint16_t To565(const uint8_t* t) {
    // Rounds each channel to 5 or 6 bits: a red of 255 gives (7905 + 127) / 255 = 31.
    const int r = (t[0] * 31 + 127) / 255, g = (t[1] * 63 + 127) / 255, b = (t[2] * 31 + 127) / 255;
    return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

// The sum of the channels of a 5:6:5 colour widened back to 8 bits.
int Sum565(uint16_t c) {
    const int r = c >> 11, g = (c >> 5) & 63, b = c & 31;
    // Copies the top bits into the low ones, so 31 widens to 255 and 0 stays 0.
    return ((r << 3) | (r >> 2)) + ((g << 2) | (g >> 4)) + ((b << 3) | (b >> 2));
}

void Put16(uint8_t* out, uint16_t v) {
    out[0] = v & 0xFF;
    out[1] = v >> 8;
}

// Index of the entry nearest to value; the first one wins a tie.
int Nearest(const int* entries, int count, int value) {
    int best = 0;
    for (int i = 1; i < count; ++i)
        if (std::abs(entries[i] - value) < std::abs(entries[best] - value)) best = i;
    return best;
}

void EncodeColour(const uint8_t* rgba, uint8_t* out) {
    int hi = 0, lo = 0;
    for (int i = 1; i < 16; ++i) {
        if (Sum(rgba + 4 * i) > Sum(rgba + 4 * hi)) hi = i;
        if (Sum(rgba + 4 * i) < Sum(rgba + 4 * lo)) lo = i;
    }
    uint16_t c0 = To565(rgba + 4 * hi), c1 = To565(rgba + 4 * lo);
    // The larger value first selects the four-colour block.
    if (c0 < c1) {
        const uint16_t t = c0;
        c0 = c1;
        c1 = t;
    }
    Put16(out, c0);
    Put16(out + 2, c1);
    uint32_t indices = 0;
    // Equal endpoints leave every index at 0. The palette order c0, c1, then 2/3 c0 + 1/3 c1, then
    // 1/3 c0 + 2/3 c1 follows the four-colour mode.
    if (c0 != c1) {
        const int s0 = Sum565(c0), s1 = Sum565(c1);
        const int palette[4] = {s0, s1, (2 * s0 + s1) / 3, (s0 + 2 * s1) / 3};
        for (int i = 0; i < 16; ++i)
            indices |= static_cast<uint32_t>(Nearest(palette, 4, Sum(rgba + 4 * i))) << (2 * i);
    }
    for (int i = 0; i < 4; ++i)
        out[4 + i] = (indices >> (8 * i)) & 0xFF;
}

} // namespace

void EncodeDXT1Block(const uint8_t rgba[64], uint8_t out[8]) {
    EncodeColour(rgba, out);
}

void EncodeDXT3Block(const uint8_t rgba[64], uint8_t out[16]) {
    uint64_t bits = 0;
    for (int i = 0; i < 16; ++i) {
        // Maps 0..255 onto 0..15 by rounding to the nearest multiple of 17: 128 gives 136 / 17 =
        // 8.
        int a = (rgba[4 * i + 3] + 8) / 17;
        if (a > 15) a = 15;
        bits |= static_cast<uint64_t>(a) << (4 * i);
    }
    for (int i = 0; i < 8; ++i)
        out[i] = (bits >> (8 * i)) & 0xFF;
    EncodeColour(rgba, out + 8);
}

void EncodeDXT5Block(const uint8_t rgba[64], uint8_t out[16]) {
    // Starting a0 at 0 and a1 at 255 lets the loop find the block's real maximum and minimum.
    int a0 = 0, a1 = 255;
    for (int i = 0; i < 16; ++i) {
        const int a = rgba[4 * i + 3];
        if (a > a0) a0 = a;
        if (a < a1) a1 = a;
    }
    out[0] = static_cast<uint8_t>(a0);
    out[1] = static_cast<uint8_t>(a1);
    uint64_t bits = 0;
    // a0 above a1 selects the eight-value mode; with 255 and 0, k = 1 gives 218. If all alphas
    // match, every index stays 0, which selects a0.
    if (a0 > a1) {
        int palette[8] = {a0, a1};
        for (int k = 1; k <= 6; ++k)
            palette[k + 1] = ((7 - k) * a0 + k * a1) / 7;
        for (int i = 0; i < 16; ++i)
            bits |= static_cast<uint64_t>(Nearest(palette, 8, rgba[4 * i + 3])) << (3 * i);
    }
    for (int i = 0; i < 6; ++i)
        out[2 + i] = (bits >> (8 * i)) & 0xFF;
    EncodeColour(rgba, out + 8);
}

} // namespace vantor
