// Occlusion-query boxes: positions under the fixed-function matrices.
void main() {
    gl_Position = ftransform();
}
