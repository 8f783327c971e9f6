// Copies a depth texture into the depth buffer of whatever is current.
uniform sampler2D texture0;

void main() {
    gl_FragDepth = texture2D(texture0, gl_TexCoord[0].st).r;
}
