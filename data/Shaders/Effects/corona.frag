// Coronas: the material's texture, or a round glow falling off to the edge.
uniform sampler2D texture0;
uniform int glowtextured;

varying vec2 texcoord;
varying vec4 color;

void main() {
    vec4 c = color;
    if (glowtextured != 0) {
        c *= texture2D(texture0, texcoord);
    } else {
        vec2 d = texcoord * 2.0 - 1.0;
        c.a *= clamp(1.0 - dot(d, d), 0.0, 1.0);
    }
    gl_FragData[0] = c;
}
