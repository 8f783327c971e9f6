// Coronas: every corner arrives at the centre with its offset (x, y) and the
// radius (z) in texture set 0, and moves out in the camera's view plane.
varying vec2 texcoord;
varying vec4 color;

void main() {
    vec3 corner = gl_MultiTexCoord0.xyz;
    texcoord = corner.xy * 0.5 + 0.5;
    color = gl_Color;
    vec4 eye = gl_ModelViewMatrix * vec4(gl_Vertex.xyz, 1.0);
    eye.xy += corner.xy * corner.z;
    gl_Position = gl_ProjectionMatrix * eye;
}
