#pragma once
// What the demo puts in its worlds: the sky box's material, the level and the
// sun (scene_contents.cpp), the character and the clip it plays
// (character_clips.cpp). The worlds and camera rig are in scene.h.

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

} // namespace tamblor
