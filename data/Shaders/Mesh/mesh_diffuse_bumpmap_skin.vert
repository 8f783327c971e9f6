// Skinned meshes with a colour texture on unit 0 and a normal map on unit 1;
// pairs with mesh_diffuse_bumpmap.frag and mesh_diffuse_bumpmap_specular.frag.
#define MESH_TEXCOORDS
#define MESH_NORMALMAP
include "abstract::skinning.glsl"
