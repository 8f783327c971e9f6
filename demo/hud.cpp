/*
 * Builds the head-up display as data: a list of texts with y offsets, starting with an FPS line,
 * followed by either the frame-mode lines or the animation-mode lines for the selected clip.
 * Nothing is drawn here; TRenderer::Draw2D draws each text at x 0.
 */
#include "hud.h"

#include "math/text.h"

using vantor::FormatFloat;

namespace tamblor {

namespace {

void AddAnimationLines(std::vector<THudLine>& lines, const TLoopState& s, const TClipFrames& clip) {
    lines.push_back(
        {20, "Frames: " + std::to_string(clip.StartFrame) + "-" + std::to_string(clip.EndFrame)});
    // AnimIndex is shown as the index into the clip list, so the first clip reads as 0.
    lines.push_back({40, "Animation: " + std::to_string(s.AnimIndex)});
    lines.push_back({60, "Controls"});
    lines.push_back({80, "WASD => Camera Control."});
    lines.push_back({100, "UP/DOWN => Change Animation."});
    lines.push_back({120, "Enter => Change to frame mode."});
}

// "+/." is what the demo has always shown, though the keys are Numpad + and -.
void AddFrameLines(std::vector<THudLine>& lines, const TLoopState& s) {
    lines.push_back({20, "Frame: " + FormatFloat(s.Frame)});
    lines.push_back({40, "Speed: " + FormatFloat(s.FrameSpeed)});
    // Frame mode skips y 60, which leaves one blank row between the speed line and the controls.
    lines.push_back({80, "Controls"});
    lines.push_back({100, "WASD => Camera Control."});
    lines.push_back({120, "UP/DOWN => Frames Control (Fast)."});
    lines.push_back({140, "Numpad 8/5 => Frames Control (Slow)."});
    lines.push_back({160, "Numpad +/. => Frame Speed Control."});
    lines.push_back({180, "Enter => Change to animation mode."});
}

} // namespace

std::vector<THudLine> HudLines(const TLoopState& state, float ups,
                               const std::optional<TClipFrames>& clip) {
    std::vector<THudLine> lines{{0, "FPS: " + FormatFloat(ups)}};
    // In animation mode with no clip selected, only the FPS line is returned.
    if (state.ViewMode == VIEW_FRAME)
        AddFrameLines(lines, state);
    else if (clip)
        AddAnimationLines(lines, state, *clip);
    return lines;
}

} // namespace tamblor
