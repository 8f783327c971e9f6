// The G-buffer fragment stage of meshes: albedo = texture 0 x material (or
// vertex) colour x instance colour. MESH_NORMALMAP bends the normal by the
// tangent-space normal map on unit 1; MESH_SPECULARMAP scales the specular
// amount by that map's alpha.
include "abstract::gbuffer.glsl"

include "abstract::mesh_varyings.glsl"
#ifdef MESH_TEXCOORDS
uniform sampler2D texture0;
#endif
#ifdef MESH_NORMALMAP
uniform sampler2D texture1;
uniform float bumpscale;
#endif

void main() {
    vec4 color = albedo;
#ifdef MESH_TEXCOORDS
    color *= texture2D(texture0, texcoord);
#endif
    // Cut-outs: the same threshold as the fixed-function alpha test, which
    // cannot be used here because colour 0's alpha is the specular amount.
    if (color.a <= 0.5) discard;
    vec3 n = normal;
    float specularity = specular;
#ifdef MESH_NORMALMAP
    vec4 bump = texture2D(texture1, texcoord);
    vec3 t = bump.xyz * 2.0 - 1.0;
    t.xy *= bumpscale;
    n = normalize(tangent) * t.x + normalize(binormal) * t.y + normalize(normal) * t.z;
#ifdef MESH_SPECULARMAP
    specularity *= bump.a;
#endif
#endif
    WriteGBuffer(color.rgb, specularity, n);
}
