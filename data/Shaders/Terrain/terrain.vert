// Terrain drawn into the G-buffer.
include "abstract::terrain_vertex.glsl"
include "abstract::terrain_varyings.glsl"

uniform float terrainaltitude;

void main() {
    vec2 g = TerrainSample();
    vec4 world = TerrainWorld(g);
    vec4 eye = gl_ModelViewMatrix * world;
    gl_Position = gl_ProjectionMatrix * eye;
    gl_ClipVertex = eye;
    terraingrid = g;
    worldposition = world.xyz;
    worldnormal = TerrainNormal(g);
    terrainheight = TerrainHeight(g) * terrainaltitude;
}
