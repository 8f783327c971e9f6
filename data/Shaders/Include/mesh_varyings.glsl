// What the mesh vertex stages (plain and skinned) hand to mesh_fragment.glsl.
varying vec3 normal;
varying vec4 albedo;
#ifdef MESH_TEXCOORDS
varying vec2 texcoord;
#endif
#ifdef MESH_NORMALMAP
varying vec3 tangent;
varying vec3 binormal;
#endif
