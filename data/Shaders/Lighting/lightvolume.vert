// Light volumes (face pyramids, cones): placed by the fixed-function matrices.
void main() {
    gl_Position = ftransform();
}
