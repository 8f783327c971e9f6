// As mesh_diffuse_bumpmap, with the specular amount in the normal map's alpha.
#define MESH_TEXCOORDS
#define MESH_NORMALMAP
#define MESH_SPECULARMAP
include "abstract::mesh_fragment.glsl"
