// Skinned meshes. Each bone's matrix fills row <bone> of the float texture on
// unit 10, one texel per column; bonecount is that texture's height. The
// matrices already carry a vertex from the loaded pose to world space, so
// the instance matrix only lends its colour. Bone indices arrive as a
// generic attribute, the four weights (summing to 1) in the colour array.
// MESH_TEXCOORDS and MESH_NORMALMAP as for unskinned meshes; MESH_SHADOW
// places the vertex for the fixed-function depth pass.
include "abstract::instancing.glsl"

uniform sampler2D texture10;
uniform float bonecount;
attribute vec4 boneindices;

#ifndef MESH_SHADOW
include "abstract::mesh_varyings.glsl"
#endif

// A vertex shader samples the base level: the texture has no others.
mat4 BoneMatrix(float bone) {
    float v = (bone + 0.5) / bonecount;
    return mat4(texture2D(texture10, vec2(0.5 / 64.0, v)),
                texture2D(texture10, vec2(1.5 / 64.0, v)),
                texture2D(texture10, vec2(2.5 / 64.0, v)),
                texture2D(texture10, vec2(3.5 / 64.0, v)));
}

mat4 SkinMatrix() {
    vec4 w = gl_Color;
    return BoneMatrix(boneindices.x) * w.x + BoneMatrix(boneindices.y) * w.y +
           BoneMatrix(boneindices.z) * w.z + BoneMatrix(boneindices.w) * w.w;
}

void main() {
    vec4 instancecolor;
    InstanceMatrix(instancecolor);
    mat4 skin = SkinMatrix();
    vec4 eye = gl_ModelViewMatrix * (skin * gl_Vertex);
    gl_Position = gl_ProjectionMatrix * eye;
    gl_ClipVertex = eye;
#ifdef MESH_SHADOW
    // Shadow passes keep the fixed-function alpha test on the colour and
    // texture 0, and the colour array here holds weights, not a colour.
    gl_FrontColor = instancecolor;
    gl_TexCoord[0] = gl_MultiTexCoord0;
#else
    mat3 rotation = mat3(skin[0].xyz, skin[1].xyz, skin[2].xyz);
    normal = gl_NormalMatrix * (rotation * gl_Normal);
    // The colour array holds the weights: colour comes from the instance alone.
    albedo = instancecolor;
#ifdef MESH_TEXCOORDS
    texcoord = gl_MultiTexCoord0.xy;
#endif
#ifdef MESH_NORMALMAP
    tangent = gl_NormalMatrix * (rotation * gl_MultiTexCoord2.xyz);
    binormal = gl_NormalMatrix * (rotation * gl_MultiTexCoord3.xyz);
#endif
#endif
}
