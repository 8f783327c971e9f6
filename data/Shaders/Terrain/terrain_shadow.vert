// Terrain in shadow maps: depth only, placed like the G-buffer pass.
include "abstract::terrain_vertex.glsl"

varying vec2 terraingrid;

void main() {
    vec2 g = TerrainSample();
    vec4 eye = gl_ModelViewMatrix * TerrainWorld(g);
    gl_Position = gl_ProjectionMatrix * eye;
    gl_ClipVertex = eye;
    terraingrid = g;
}
