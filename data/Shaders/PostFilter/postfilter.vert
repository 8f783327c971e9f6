// Full-buffer passes: the quad comes in buffer pixels (origin top left) and
// is placed from buffersize alone, so it covers the buffer whatever matrices
// are loaded (the lighting pass keeps the camera's). Texture coordinates
// pass through.
uniform vec2 buffersize;

void main() {
    vec2 ndc = gl_Vertex.xy / buffersize * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
    gl_TexCoord[0] = gl_MultiTexCoord0;
}
