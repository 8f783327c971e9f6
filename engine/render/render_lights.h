#pragma once
// The lighting pass: from a G-buffer into the current buffer, the ambient or
// directional full-screen passes and then the point and spot light volumes,
// added together.

namespace vantor {

class TBuffer;
struct TVec3;

// Lights the current world's cameras from gbuffer (depth, colour 0 and 1;
// colours 2 and 3 optional) into the current buffer.
void RenderLights(TBuffer* gbuffer);
// The current world's ambient light.
void AmbientLight(const TVec3& color);

} // namespace vantor
