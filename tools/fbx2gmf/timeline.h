#pragma once
// Every animation of a scene laid one after another on one timeline of
// frames, as GMF keys hold them: one local matrix per entity and frame.

#include "math/math.h"

#include <assimp/scene.h>

#include <map>
#include <string>
#include <vector>

namespace fbx2gmf {

inline constexpr double kFramesPerSecond = 30;

struct TClip {
    std::string name;
    int start = 0, frames = 0;
};

class TTimeline {
  public:
    explicit TTimeline(const aiScene& scene);
    const std::vector<TClip>& Clips() const { return clips_; }
    int Frames() const { return frames_; }
    // The node's local matrix at every frame (rest where a clip leaves it
    // alone), with before applied on top; empty when no clip moves the node,
    // unless always (bones: Animate writes only the skins of keyed bones).
    std::vector<vantor::TMat4> Keys(const aiNode& node, const aiMatrix4x4& before,
                                    bool always) const;

  private:
    const aiScene& scene_;
    std::vector<TClip> clips_;
    int frames_ = 0;
    // Per node name, the channel of each animation that moves it.
    std::map<std::string, std::vector<const aiNodeAnim*>> channels_;
};

} // namespace fbx2gmf
