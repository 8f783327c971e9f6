// Meshes with a colour texture on unit 0 and a normal map on unit 1.
#define MESH_TEXCOORDS
#define MESH_NORMALMAP
include "abstract::mesh_fragment.glsl"
