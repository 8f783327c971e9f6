// Hidden tiles and the alpha map of the layers.
#include "terrain/terrain.h"

#include "platform/notify.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vantor {

namespace {

// Tiles hold 255 when shown and 0 when hidden. Readers compare against 255, so any other byte
// would read as hidden.
constexpr std::uint8_t kVisible = 255;

// Alpha layers start at 1 because layer n uses channel n - 1; any other index is reported through
// Notify.
bool ValidLayer(int layer) {
    if (layer >= 1 && layer < TTerrain::MaxLayers) return true;
    Notify("Invalid terrain layer index.", 1);
    return false;
}

} // namespace

// Returns early when the tile already has the requested state, so the terrain's count and its
// sector's count change only on a real flip.
void TTerrain::SetTileVisibility(int x, int y, int visible, int update) {
    if (!tiles_ || x < 0 || y < 0 || x >= resolution || y >= resolution) return;
    std::uint8_t& tile = tiles_[static_cast<size_t>(y) * resolution + x];
    const bool shown = tile == kVisible;
    if ((visible != 0) == shown) return;
    const bool first = counthiddentiles == 0;
    const int change = visible ? -1 : 1;
    tile = visible ? kVisible : 0;
    counthiddentiles += change;
    Sector(x / sectorresolution, y / sectorresolution).counthiddentiles += change;
    // While nothing was hidden, UpdateVisibilityTexture recorded no rectangles, so hiding the
    // first tile has to mark the whole grid. Showing the last tile clears the marks.
    if (first) dirtytiles = {0, 0, resolution, resolution};
    if (counthiddentiles == 0)
        dirtytiles = {};
    else if (update)
        UpdateVisibilityTexture(x, y, 1, 1);
}

// Coordinates outside the grid are clamped to the nearest edge tile. Without a tile array every
// tile reads as visible.
int TTerrain::GetTileVisibility(int x, int y) const {
    if (!tiles_) return 1;
    x = std::clamp(x, 0, resolution - 1);
    y = std::clamp(y, 0, resolution - 1);
    return tiles_[static_cast<size_t>(y) * resolution + x] == kVisible;
}

int TTerrain::GetVisibilityAtPoint(float x, float z) const {
    const TGridPoint g = Grid(x, z);
    // Off the terrain there is nothing to hide.
    if (!g.inside) return 1;
    return GetTileVisibility(g.x, g.z);
}

void TTerrain::UpdateVisibilityTexture(int x, int y, int w, int h) {
    if (counthiddentiles == 0) return;
    AddGridRect(dirtytiles, ClipGridRect(x, y, w, h, resolution));
}

// The weight is clamped to 0 ... 1 and then scaled, so 0.5 stores 127, since 127.5 is truncated.
// Each texel holds 4 bytes, one channel per layer.
void TTerrain::SetAlpha(int x, int y, float weight, int layer) {
    if (layer < 1 || layer >= MaxLayers) return;
    const auto value = static_cast<std::uint8_t>(std::clamp(weight, 0.0f, 1.0f) * 255);
    const int channel = layer - 1;
    // x == -1 writes the value to this channel of every texel and marks the whole map dirty.
    if (x == -1) {
        for (size_t i = channel; i < alpha_.size(); i += 4)
            alpha_[i] = value;
        return UpdateAlphamap(-1, -1, 0, 0);
    }
    if (x < 0 || y < 0 || x >= resolution || y >= resolution) return;
    alpha_[(static_cast<size_t>(y) * resolution + x) * 4 + channel] = value;
    UpdateAlphamap(x, y, 1, 1);
}

void TTerrain::UpdateAlphamap(int x, int y, int w, int h) {
    AddGridRect(dirtyalpha, ClipGridRect(x, y, w, h, resolution));
}

float TTerrain::GetAlpha(int x, int y, int layer) const {
    if (layer < 1 || layer >= MaxLayers || x < 0 || y < 0 || x >= resolution || y >= resolution)
        return 0;
    return alpha_[(static_cast<size_t>(y) * resolution + x) * 4 + layer - 1] / 255.0f;
}

// Copies alpha_.size() bytes, so rgba must hold the same interleaved 4-byte texels, row by row.
void TTerrain::SetAlphaData(const std::uint8_t* rgba) {
    if (!rgba) return;
    std::memcpy(alpha_.data(), rgba, alpha_.size());
    UpdateAlphamap(-1, -1, 0, 0);
}

// out receives one byte per texel, alpha_.size() / 4 bytes in all.
int TTerrain::GetLayerAlphaData(int layer, std::uint8_t* out) const {
    if (!ValidLayer(layer) || !out) return 0;
    for (size_t i = 0, n = alpha_.size() / 4; i < n; ++i)
        out[i] = alpha_[i * 4 + layer - 1];
    return 1;
}

int TTerrain::SetLayerAlphaData(int layer, const std::uint8_t* in) {
    if (!ValidLayer(layer) || !in) return 0;
    for (size_t i = 0, n = alpha_.size() / 4; i < n; ++i)
        alpha_[i * 4 + layer - 1] = in[i];
    UpdateAlphamap(-1, -1, 0, 0);
    return 1;
}

// The channels above the layer move down one place, overwriting the layer's own channel, and the
// last channel is zeroed. For example, layer 2 turns (10, 20, 30, 40) into (10, 30, 40, 0).
void TTerrain::ShiftAlphaChannelsLeft(int layer) {
    if (layer < 1 || layer >= MaxLayers) return;
    for (size_t i = 0; i < alpha_.size(); i += 4) {
        for (int c = layer - 1; c < 3; ++c)
            alpha_[i + c] = alpha_[i + c + 1];
        alpha_[i + 3] = 0;
    }
    UpdateAlphamap(-1, -1, 0, 0);
}

} // namespace vantor
