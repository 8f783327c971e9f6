// Meshes with a colour texture on unit 0.
#define MESH_TEXCOORDS
include "abstract::mesh_fragment.glsl"
