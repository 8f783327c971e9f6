// The sky box. Its material writes no depth, so the lighting pass finds the
// far depth there and shows the colour as background, unlit. Should it be
// lit all the same: no specular, and a normal that faces the eye.
uniform samplerCube texture0;

varying vec3 direction;

void main() {
    gl_FragData[0] = vec4(textureCube(texture0, direction).rgb, 0.0);
    gl_FragData[1] = vec4(0.5, 0.5, 1.0, 0.0);
}
