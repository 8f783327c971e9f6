// Particles: every vertex arrives at its particle's centre with w = 4i + k
// (k alone for one-shot emitters); it moves to corner k facing the camera.
// w < 0 hides the particle. Age, and with it size and turn, follows from
// particle 0's age because births are spread evenly over one lifetime.
uniform vec2 particleoffset[4];
uniform float particlecount;
uniform float particlecycle;
uniform vec2 particleradius;
uniform float rotationspeed;
uniform float rotationoffset;

varying vec2 texcoord;
varying vec4 color;

void main() {
    float code = gl_Vertex.w;
    color = gl_Color;
    if (code < 0.0) {
        texcoord = vec2(0.0);
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
        return;
    }
    float index = floor(code / 4.0 + 0.01);
    int corner = int(code - index * 4.0 + 0.5);
    float age = fract(particlecycle + index / max(particlecount, 1.0));
    float radius = mix(particleradius.x, particleradius.y, age);
    float angle = radians(rotationoffset + index * 137.0 + rotationspeed * age * 360.0);
    vec2 o = particleoffset[corner];
    vec2 turned = vec2(o.x * cos(angle) - o.y * sin(angle), o.x * sin(angle) + o.y * cos(angle));
    texcoord = o * 0.5 + 0.5;
    vec4 eye = gl_ModelViewMatrix * vec4(gl_Vertex.xyz, 1.0);
    eye.xy += turned * radius;
    gl_Position = gl_ProjectionMatrix * eye;
}
