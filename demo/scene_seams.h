#pragma once
// The demo's calls into engine pieces that are still to come: worlds,
// cameras, pivots, meshes, materials, textures, render buffers, lights and
// the character. Each is one function here, called from its place in the
// start-up or the loop, and filled in as those pieces arrive. What already
// exists is in scene.h.

#include "hud.h"

#include <optional>
#include <string>

namespace tamblor {

// Start-up.
void PaintSkyBox(const std::string& materialpath);
void CreateCharacter(const std::string& path);
void LoadAnimations(const std::string& path);
void LoadLevel(const std::string& path);
void CreateSun();

// Main loop.
int ClipCount();
void SelectClip(int index);
void UpdateCharacter();
void PlayCurrentClip();
void PoseFrame(float frame);
std::optional<TClipFrames> CurrentClipFrames();

// Frame render: the lighting pass. Until it exists the scene's colour is
// shown unlit.
void RenderLightsSeam();

} // namespace tamblor
