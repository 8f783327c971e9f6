#pragma once
// A scripted keyboard for the demo's loop logic.

#include "loop_state.h"

#include <map>
#include <set>
#include <vector>

namespace tamblor::test {

class FakeKeys : public TKeyQuery {
  public:
    // Queues presses of key for its next KeyHit.
    FakeKeys& Hit(int key, int times = 1) {
        hits[key] += times;
        return *this;
    }
    FakeKeys& Hold(int key) {
        held.insert(key);
        return *this;
    }

    int KeyHit(int key) override {
        asked.push_back(key);
        int n = hits[key];
        hits[key] = 0;
        return n;
    }
    int KeyDown(int key) override { return held.count(key) ? 1 : 0; }

    std::map<int, int> hits;
    std::set<int> held;
    std::vector<int> asked; // keys asked of KeyHit, in order
};

} // namespace tamblor::test
