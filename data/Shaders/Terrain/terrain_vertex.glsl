// Placing terrain patches. An instance's translation is its sector's first
// sample, so patch vertex (x, 0, z) is sample g = translation + (x, z); the
// height texture (unit 15, nearest) raises it and terrainmatrix takes
// (g.x, height, g.y) to the world.
include "abstract::instancing.glsl"

uniform sampler2D texture15;
uniform mat4 terrainmatrix;
uniform float terrainresolution;

// Normalised height of sample g; the far border repeats the last sample.
float TerrainHeight(vec2 g) {
    g = clamp(g, 0.0, terrainresolution - 1.0);
    return texture2D(texture15, (g + 0.5) / terrainresolution).r;
}

vec2 TerrainSample() {
    vec4 instancecolor;
    return (InstanceMatrix(instancecolor) * gl_Vertex).xz;
}

vec4 TerrainWorld(vec2 g) {
    return terrainmatrix * vec4(g.x, TerrainHeight(g), g.y, 1.0);
}

// The world normal from the slopes to the neighbouring samples, so that
// every level of detail is lit alike.
vec3 TerrainNormal(vec2 g) {
    float dx = TerrainHeight(g + vec2(1.0, 0.0)) - TerrainHeight(g - vec2(1.0, 0.0));
    float dz = TerrainHeight(g + vec2(0.0, 1.0)) - TerrainHeight(g - vec2(0.0, 1.0));
    mat3 m = mat3(terrainmatrix);
    return normalize(cross(m * vec3(0.0, dz, 2.0), m * vec3(2.0, dx, 0.0)));
}
