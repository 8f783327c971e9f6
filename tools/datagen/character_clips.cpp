#include "character_clips.h"

#include "character_pose.h"
#include "procedural_texture.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace datagen {

using vantor::TVec3;

namespace {

constexpr float kTau = 6.28318530718f;

// Antenna lagging behind the body's motion, and a little breathing.
void Secondary(TPose& p, float a, float amount) {
    p.turn[BONE_ANTENNA1] = {amount * std::sin(a - 0.9f), 0, 0.5f * amount * std::sin(a - 0.4f)};
    p.turn[BONE_ANTENNA2] = {1.4f * amount * std::sin(a - 1.8f), 0,
                             0.7f * amount * std::sin(a - 1.2f)};
}

// Sinks the hips until the lower foot reaches the ground.
void Ground(TPose& p) {
    p.hips.y -= std::min(p.LegDrop(1), p.LegDrop(-1));
}

TPose Idle(float t) {
    const float a = kTau * t;
    TPose p;
    // Weight moves from foot to foot once, breathing twice per loop.
    const float shift = std::sin(a), breath = std::sin(2 * a);
    p.hips = {0.018f * shift, 0, 0};
    p.turn[BONE_HIPS] = {0, 3 * std::sin(a + 0.6f), -2.5f * shift};
    p.turn[BONE_SPINE] = {0.8f * breath, 0, 1.5f * shift};
    p.turn[BONE_CHEST] = {1.5f * breath, -2 * std::sin(a + 0.6f), 0.8f * shift};
    p.turn[BONE_NECK] = {-1.0f * breath, 0, 0};
    p.turn[BONE_HEAD] = {-4 + 2 * std::sin(2 * a + 1), 9 * std::sin(a + 1.2f), 3 * std::sin(a)};
    for (float side : {1.0f, -1.0f}) {
        p.Set(BONE_CLAVICLE_L, side, {0, 0, 1.2f * breath});
        p.Arm(side, 4 + 2 * std::sin(a + side), -39 + 1.5f * breath, 14 + 3 * shift * side, 6);
        p.Set(BONE_FINGERS_L, side, {18, 0, 0});
        p.Set(BONE_THUMB_L, side, {8, 0, 0});
        // The leg taking the weight straightens; the other bends a little.
        const float load = 0.5f + 0.5f * shift * side;
        p.Leg(side, 4 * (1 - load), -9 * (1 - load), 5 * (1 - load), 2.5f * shift);
    }
    Ground(p);
    Secondary(p, a, 5);
    return p;
}

// One stride of a walk (amount 0) or a run (amount 1).
TPose Stride(float t, float amount) {
    const float a = kTau * t;
    const float step = std::sin(a), swing = std::cos(a);
    const auto mix = [amount](float walk, float run) { return walk + (run - walk) * amount; };
    TPose p;
    p.turn[BONE_HIPS] = {0, mix(6, 9) * step, mix(3, 4) * swing};
    p.turn[BONE_SPINE] = {mix(-3, -10), -mix(4, 6) * step, 0};
    p.turn[BONE_CHEST] = {mix(-1, -6), -mix(6, 10) * step, -mix(2, 3) * swing};
    p.turn[BONE_HEAD] = {mix(-2, 6), mix(-2, -3) * step, 0};
    for (float side : {1.0f, -1.0f}) {
        const float s = side * step, c = side * swing;
        // Knees fold while the leg swings forward (c > 0), most at mid swing.
        const float fold = std::max(0.0f, c);
        const float thigh = mix(24, 42) * s + mix(2, 14);
        const float knee =
            -(mix(6, 12) + mix(38, 95) * fold * fold + mix(6, 10) * std::max(0.0f, -s));
        p.Leg(side, thigh, knee, mix(-6, -22) * s * 0.5f + mix(4, 14) * fold);
        // Each arm swings against the leg of its side. Forward it bends at
        // the elbow and crosses a little towards the middle, as people's
        // arms do; that also shows the swing to a camera in front.
        const float ahead = std::max(0.0f, -s);
        p.Arm(side, -mix(24, 45) * s, mix(-40, -36) - mix(5, 6) * ahead,
              mix(14, 80) + mix(28, 18) * ahead, 8);
        p.Set(BONE_FINGERS_L, side, {mix(20, 60), 0, 0});
    }
    Ground(p);
    p.hips.y += mix(0.012f, 0.05f) * std::fabs(std::sin(a)) - mix(0.0f, 0.03f);
    p.hips.z = mix(0.0f, 0.03f);
    Secondary(p, 2 * a, mix(6, 12));
    return p;
}

// Keyed poses, eased from each to the next; the last repeats the first.
TPose Keyed(const std::vector<std::pair<float, TPose>>& keys, float t) {
    for (size_t i = 0; i + 1 < keys.size(); ++i)
        if (t <= keys[i + 1].first) {
            const float span = keys[i + 1].first - keys[i].first;
            const float f = span > 0 ? (t - keys[i].first) / span : 1;
            return Blend(keys[i].second, keys[i + 1].second, SmoothStep(0, 1, f));
        }
    return keys.back().second;
}

TPose Stand() {
    TPose p;
    for (float side : {1.0f, -1.0f}) {
        p.Arm(side, 4, -39, 14, 6);
        p.Set(BONE_FINGERS_L, side, {18, 0, 0});
    }
    return p;
}

TPose Wave(float t) {
    TPose p = Stand();
    // Up over the first fifth, three waves, down over the last fifth.
    const float up = SmoothStep(0, 0.2f, t) * (1 - SmoothStep(0.8f, 1, t));
    const float wave = std::sin(kTau * 3 * SmoothStep(0.15f, 0.85f, t)) * up;
    const float a = kTau * t;
    // The right arm, written as the left one and mirrored: out above the
    // shoulder, the forearm up and swinging across the frontal plane.
    p.Set(BONE_UPPERARM_L, -1, {4 + 14 * up, 0, -39 + 99 * up});
    p.Set(BONE_FOREARM_L, -1, {14 + 10 * up, 0, 75 * up + 25 * wave});
    p.Set(BONE_HAND_L, -1, {6 - 6 * up, 0, 10 * wave});
    p.Set(BONE_FINGERS_L, -1, {18 - 18 * up, 0, 0});
    p.Set(BONE_CLAVICLE_L, -1, {0, 0, 8 * up});
    p.turn[BONE_SPINE] = {0, 0, 3 * up};
    p.turn[BONE_CHEST] = {0, -6 * up, 3 * up};
    p.turn[BONE_HEAD] = {-2, -8 * up, -9 * up + 2 * wave};
    p.turn[BONE_HIPS] = {0, 0, -2 * up};
    p.Leg(-1, 0, 0, 0, 2 * up);
    p.Leg(1, 5 * up, -10 * up, 5 * up, 0);
    Ground(p);
    Secondary(p, a * 3, 6 * up + 2);
    return p;
}

TPose Jump(float t) {
    const TPose stand = Stand();
    const auto pose = [&](float thigh, float knee, float foot, float spine, float arms,
                          float spread, float elbow, float lift) {
        TPose p = stand;
        for (float side : {1.0f, -1.0f}) {
            p.Leg(side, thigh, knee, foot);
            p.Arm(side, arms, spread, elbow, 10);
        }
        p.turn[BONE_SPINE] = {spine, 0, 0};
        p.turn[BONE_CHEST] = {spine * 0.6f, 0, 0};
        p.turn[BONE_HEAD] = {-spine * 0.8f, 0, 0};
        Ground(p);
        p.hips.y += lift;
        return p;
    };
    const TPose crouch = pose(48, -92, 44, -22, -50, -30, 20, 0);
    const TPose push = pose(-4, -2, -30, 4, 150, -18, 12, 0.09f);
    const TPose air = pose(40, -70, 10, -6, 165, 10, 20, 0.33f);
    const TPose reach = pose(10, -14, -12, 0, 120, -10, 15, 0.05f);
    const TPose land = pose(40, -80, 40, -16, 25, -25, 30, 0);
    TPose p = Keyed({{0, stand},
                     {0.08f, stand},
                     {0.32f, crouch},
                     {0.42f, push},
                     {0.54f, air},
                     {0.66f, reach},
                     {0.74f, land},
                     {1, stand}},
                    t);
    Secondary(p, kTau * t * 2, 10 * std::sin(3.14159f * t));
    return p;
}

struct TClipDef {
    const char* name;
    int frames;
    std::function<TPose(float)> pose;
};

} // namespace

TCharacterTimeline BuildCharacterTimeline() {
    const TClipDef defs[] = {
        {"Idle", 60, Idle},
        {"Walk", 40, [](float t) { return Stride(t, 0); }},
        {"Run", 30, [](float t) { return Stride(t, 1); }},
        {"Wave", 60, Wave},
        {"Jump", 50, Jump},
    };
    TCharacterTimeline timeline;
    timeline.keys.resize(BONE_COUNT);
    int frame = 0;
    for (const TClipDef& def : defs) {
        timeline.clips.push_back({def.name, frame, frame + def.frames});
        for (int k = 0; k <= def.frames; ++k) {
            // The last key repeats the first exactly, so loops do not jump.
            const TPose pose = def.pose(k == def.frames ? 0 : float(k) / def.frames);
            for (int b = 0; b < BONE_COUNT; ++b)
                timeline.keys[b].push_back(pose.Local(b));
        }
        frame += def.frames + 1;
    }
    return timeline;
}

std::string AnimationsText(const std::vector<TClipRange>& clips) {
    std::string text;
    for (const TClipRange& c : clips)
        text += "<<ANIM_START>>\n" + std::to_string(c.start) + "\n" + std::to_string(c.end) + "\n" +
                c.name + "\n<<ANIM_END>>\n";
    return text;
}

} // namespace datagen
