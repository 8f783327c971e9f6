// Hidden tiles: tile (x, y) starts at sample (x, y); the visibility map
// (unit 11, nearest) holds 0 where it is hidden.
#ifdef VX_VISIBILITYMAP
uniform sampler2D texture11;

void DiscardHiddenTile(vec2 g, float resolution) {
    if (texture2D(texture11, (floor(g) + 0.5) / resolution).r < 0.5) discard;
}
#else
void DiscardHiddenTile(vec2 g, float resolution) {}
#endif
