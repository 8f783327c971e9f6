// Terrain in shadow maps: hidden tiles cast nothing.
include "abstract::terrain_holes.glsl"

uniform float terrainresolution;
varying vec2 terraingrid;

void main() {
    DiscardHiddenTile(terraingrid, terrainresolution);
    gl_FragColor = vec4(1.0);
}
