// Debug lines: the colour straight into the albedo, facing the viewer.
void main() {
    gl_FragData[0] = vec4(gl_Color.rgb, 0.0);
    gl_FragData[1] = vec4(0.5, 0.5, 1.0, 0.0);
}
