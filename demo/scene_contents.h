#pragma once
// The demo's start-up and loop steps for the sky, character, level and sun,
// one function each, called from their places in the start-up or the loop.
// The character's are in character_seams.cpp, the sun's and the lighting
// pass's in scene_seams.cpp; the worlds and camera rig are in scene.h.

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

// Frame render: the lighting pass from the scene buffer.
void RenderLightsSeam();

} // namespace tamblor
