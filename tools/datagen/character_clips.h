#pragma once
// Orbiton's clips on one animation timeline, and the clip list the demo
// reads ("Animations.txt").

#include "character_skeleton.h"

#include <string>
#include <vector>

namespace datagen {

struct TClipRange {
    std::string name;
    int start, end; // end's keys equal start's, so a looping clip wraps smoothly
};

struct TCharacterTimeline {
    // keys[bone][frame]: the bone's local matrix (bind offset plus turn).
    std::vector<std::vector<vantor::TMat4>> keys;
    std::vector<TClipRange> clips;
    int FrameCount() const { return keys.empty() ? 0 : int(keys[0].size()); }
};

TCharacterTimeline BuildCharacterTimeline();

// The clip file: one "<<ANIM_START>>" block per clip with its first and last
// frame and its name as a comment line.
std::string AnimationsText(const std::vector<TClipRange>& clips);

} // namespace datagen
