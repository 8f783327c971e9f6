#pragma once
// What the driver offers for textures, asked through GL.

namespace vantor {

struct TTextureCaps;

// Whether the driver lists a GL extension; false without a GL context.
bool HasGLExtension(const char* name);

// The driver's answers for TextureHooks().queryCaps; needs a GL context.
void QueryTextureCaps(TTextureCaps* caps);

} // namespace vantor
