// Debug lines in one colour.
void main() {
    gl_Position = ftransform();
    gl_FrontColor = gl_Color;
}
