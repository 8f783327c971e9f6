// Particles: the material's texture 0 tinted by the particle's colour and
// fade. Transparent texels leave the G-buffer alone.
uniform sampler2D texture0;

varying vec2 texcoord;
varying vec4 color;

void main() {
    vec4 c = color * texture2D(texture0, texcoord);
    if (c.a < 0.004) discard;
    gl_FragData[0] = c;
    gl_FragData[1] = vec4(0.5, 0.5, 1.0, 0.0);
}
