// The G-buffer vertex stage of meshes. MESH_TEXCOORDS passes texture set 0 on;
// MESH_NORMALMAP also the tangent frame (tangents in texture set 2,
// binormals in set 3).
include "abstract::instancing.glsl"

include "abstract::mesh_varyings.glsl"

void main() {
    vec4 instancecolor;
    mat4 m = InstanceMatrix(instancecolor);
    mat3 rotation = mat3(m[0].xyz, m[1].xyz, m[2].xyz);
    vec4 eye = gl_ModelViewMatrix * (m * gl_Vertex);
    gl_Position = gl_ProjectionMatrix * eye;
    gl_ClipVertex = eye;
    normal = gl_NormalMatrix * (rotation * gl_Normal);
    // gl_Color is the vertex colour or, without one, the material colour.
    albedo = gl_Color * instancecolor;
#ifdef MESH_TEXCOORDS
    texcoord = gl_MultiTexCoord0.xy;
#endif
#ifdef MESH_NORMALMAP
    tangent = gl_NormalMatrix * (rotation * gl_MultiTexCoord2.xyz);
    binormal = gl_NormalMatrix * (rotation * gl_MultiTexCoord3.xyz);
#endif
}
