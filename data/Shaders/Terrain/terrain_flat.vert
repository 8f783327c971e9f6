// Terrain seen straight from above over the whole target: the colour map.
include "abstract::terrain_vertex.glsl"
include "abstract::terrain_varyings.glsl"

uniform float terrainaltitude;

void main() {
    vec2 g = TerrainSample();
    gl_Position = vec4(g / terrainresolution * 2.0 - 1.0, 0.0, 1.0);
    terraingrid = g;
    worldposition = TerrainWorld(g).xyz;
    worldnormal = TerrainNormal(g);
    terrainheight = TerrainHeight(g) * terrainaltitude;
}
