// Full-buffer passes: the quad comes in buffer pixels under the fixed-function
// matrices; texture coordinates pass through.
void main() {
    gl_Position = ftransform();
    gl_TexCoord[0] = gl_MultiTexCoord0;
}
