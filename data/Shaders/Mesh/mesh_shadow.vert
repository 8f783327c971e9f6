// Shadow maps: depth only, placed like the G-buffer pass.
include "abstract::instancing.glsl"

void main() {
    vec4 instancecolor;
    vec4 eye = gl_ModelViewMatrix * (InstanceMatrix(instancecolor) * gl_Vertex);
    gl_Position = gl_ProjectionMatrix * eye;
    gl_ClipVertex = eye;
}
