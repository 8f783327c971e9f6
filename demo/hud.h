#pragma once
// The head-up display's lines for the current state, as data; the renderer
// draws them.

#include "loop_state.h"

#include <optional>
#include <string>
#include <vector>

namespace tamblor {

struct THudLine {
    int y;
    std::string text;
    bool operator==(const THudLine&) const = default;
};

// Frame range of the selected clip.
struct TClipFrames {
    int StartFrame;
    int EndFrame;
};

// Lines at x = 0, top to bottom. clip: the selected clip, if any (its lines
// show in animation mode only).
std::vector<THudLine> HudLines(const TLoopState& state, float ups,
                               const std::optional<TClipFrames>& clip);

} // namespace tamblor
