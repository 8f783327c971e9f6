#pragma once
// Drawing a set of particles as camera-facing quads: the CPU gives four
// vertices per particle at its centre, the particle shader moves each to its
// corner (the w code 4i + k picks corner k of particle i; w < 0 hides it).

#include <cstdint>
#include <vector>

namespace vantor {

class TCamera;
class TMaterial;

struct TParticleQuads {
    const float* positions = nullptr;     // 4 floats per vertex: x, y, z, corner code
    const float* velocities = nullptr;    // 3 floats per vertex
    const std::uint8_t* colors = nullptr; // RGBA per vertex
    int particles = 0;
    const std::vector<std::uint32_t>* order = nullptr; // vertex indices; null: storage order
    float rotationoffset = 0, rotationspeed = 1;
    float cycle = 0; // age of particle 0 as a fraction of the lifetime
    float tick = 0;  // lifetime / particles, in milliseconds
    float radius1 = 0, radius2 = 0;
};

// The material's shader, else the shared particle shader; nothing without
// a GL context or a material. Raises "Particle shader does not exist." when
// neither shader can be had.
void DrawParticleQuads(const TParticleQuads& quads, TMaterial& material);
// The shared particle shader, loaded once; null when its files are missing.
class TShader* ParticleShader();

} // namespace vantor
