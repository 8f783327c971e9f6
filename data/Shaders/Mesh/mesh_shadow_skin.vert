// Shadow maps of skinned meshes: depth only, placed like the G-buffer pass.
#define MESH_SHADOW
include "abstract::skinning.glsl"
