#pragma once
// Procedural pictures for generated textures: tileable noise, a colour and a
// height field per texel, and DDS output of the colour map together with a
// tangent-space normal map derived from the height field.

#include "math/math.h"

#include <string>
#include <vector>

namespace datagen {

// Value noise that repeats every `period` units in x and y (period >= 1).
float TileNoise(float x, float y, int period, unsigned seed);
// Sum of `octaves` noise layers, each twice as fine and half as strong;
// about 0..1.
float TileFbm(float x, float y, int period, int octaves, unsigned seed);

struct TTexel {
    vantor::TVec3 color; // 0..1
    float height = 0;    // any unit; the normal map's strength scales it
    float specular = 1;  // written as the normal map's alpha
};

class TProceduralImage {
  public:
    TProceduralImage(int width, int height);
    int width, height;
    std::vector<TTexel> texels;

    TTexel& At(int x, int y) { return texels[size_t(y) * width + x]; }
    const TTexel& At(int x, int y) const { return texels[size_t(y) * width + x]; }
    // Texel centre in 0..1 texture coordinates.
    vantor::TVec2 Uv(int x, int y) const { return {(x + 0.5f) / width, (y + 0.5f) / height}; }

    // Colour map (RGB, DXT1) and, when normalPath is not empty, the normal
    // map (DXT5, specular in alpha). Neighbours wrap, so tiling textures
    // stay seamless. True when every file was written.
    bool Save(const std::string& colorPath, const std::string& normalPath, float strength) const;
};

float SmoothStep(float edge0, float edge1, float x);

} // namespace datagen
