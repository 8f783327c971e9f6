// Untextured meshes: material colour only.
include "abstract::mesh_vertex.glsl"
