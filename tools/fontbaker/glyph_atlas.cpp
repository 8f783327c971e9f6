#include "glyph_atlas.h"

namespace fontbaker {

namespace {

// Lays the cells out with the given gap between neighbours; false when they
// run past the bottom.
bool Layout(const std::vector<TGlyphCell>& cells, int size, int gap,
            std::vector<TPlacedCell>* places) {
    places->clear();
    int x = 0, y = 0;
    for (const TGlyphCell& cell : cells) {
        if (cell.width > size) return false;
        if (x + cell.width > size) {
            x = 0;
            y += cell.height + gap;
        }
        if (y + cell.height > size) return false;
        places->push_back({x, y});
        x += cell.width + gap;
    }
    return true;
}

} // namespace

bool PackAtlas(const std::vector<TGlyphCell>& cells, int size, TAtlas* atlas) {
    // A gap keeps neighbours apart should the texture ever be sampled
    // between texels; drop it only when the cells need the room.
    if (!Layout(cells, size, 1, &atlas->places) && !Layout(cells, size, 0, &atlas->places))
        return false;
    atlas->size = size;
    atlas->bgra.assign(size_t(size) * size * 4, 0);
    for (size_t i = 0; i < cells.size(); ++i) {
        const TGlyphCell& cell = cells[i];
        for (int row = 0; row < cell.height; ++row)
            for (int col = 0; col < cell.width; ++col) {
                const uint8_t a = cell.alpha[size_t(row) * cell.width + col];
                if (a == 0) continue;
                const size_t p =
                    (size_t(atlas->places[i].y + row) * size + atlas->places[i].x + col) * 4;
                atlas->bgra[p + 0] = atlas->bgra[p + 1] = atlas->bgra[p + 2] = a;
                atlas->bgra[p + 3] = a;
            }
    }
    return true;
}

} // namespace fontbaker
