#pragma once
// Which shadow casters of a light rest between its renders: everything a
// caster's depth depends on is compared with the previous render, so that the
// depth of the resting ones can be kept instead of drawn again.

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vantor {

class TMesh;

class TShadowCasters {
  public:
    // Renders a caster must stay unchanged before it counts as resting, so
    // that one that moves now and then does not rebuild the kept depth each time.
    static constexpr int kSettleRenders = 4;

    // For a resting mesh a stamp that changes whenever its depth could, never
    // reused; 0 for a mesh drawn every time (moving, or not comparable). The
    // first call in a render (render counts up) updates the record.
    std::uint64_t RestingStamp(TMesh& mesh, int render);
    // Forgets the meshes not met in this render.
    void Prune(int render);
    void Clear() { records.clear(); }

  private:
    struct TRecord {
        std::vector<std::uint32_t> state;
        std::uint64_t stamp = 0;
        int still = 0;
        int seen = -1;
        bool comparable = false;
    };
    std::unordered_map<TMesh*, TRecord> records;
    std::vector<std::uint32_t> scratch;
};

} // namespace vantor
