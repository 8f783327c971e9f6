// The sky box: a cube around the sky camera, looked up in the cube map by
// the direction from its centre.
include "abstract::instancing.glsl"

varying vec3 direction;

void main() {
    vec4 instancecolor;
    mat4 m = InstanceMatrix(instancecolor);
    direction = mat3(m[0].xyz, m[1].xyz, m[2].xyz) * gl_Vertex.xyz;
    vec4 eye = gl_ModelViewMatrix * (m * gl_Vertex);
    gl_Position = gl_ProjectionMatrix * eye;
    gl_ClipVertex = eye;
}
