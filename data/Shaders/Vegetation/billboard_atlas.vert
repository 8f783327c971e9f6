// Rendering a vegetation model into its billboard atlases: the placement
// centres the model, the camera matrices pick the view.
#define MESH_TEXCOORDS
include "abstract::instancing.glsl"

varying vec3 normal;
varying vec4 albedo;
varying vec2 texcoord;

void main() {
    vec4 instancecolor;
    mat4 m = InstanceMatrix(instancecolor);
    mat3 rotation = mat3(m[0].xyz, m[1].xyz, m[2].xyz);
    vec4 eye = gl_ModelViewMatrix * (m * gl_Vertex);
    gl_Position = gl_ProjectionMatrix * eye;
    normal = gl_NormalMatrix * (rotation * gl_Normal);
    albedo = gl_Color * instancecolor;
    texcoord = gl_MultiTexCoord0.xy;
}
