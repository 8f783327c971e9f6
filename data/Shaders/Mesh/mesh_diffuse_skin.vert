// Skinned meshes with a colour texture on unit 0; pairs with mesh_diffuse.frag.
#define MESH_TEXCOORDS
include "abstract::skinning.glsl"
