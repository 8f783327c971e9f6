#pragma once
// A current world whose update steps emitters, and plain emitters with no
// randomness unless a test asks for it.

#include "effects/effects_register.h"
#include "effects/emitter_api.h"
#include "platform/random.h"
#include "scene/scene_fixture.h"

namespace vantor::test {

class EmitterTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterEffects();
        SeedRnd(7);
    }
    // Waver 0 and no spread or area: every particle follows its start velocity.
    static TEmitter* Plain(int n, int lifetime, TVec3 velocity, int cyclemode = 0) {
        TEmitter* e = CreateEmitter(n, lifetime, &velocity, cyclemode);
        SetEmitterWaver(e, 0);
        return e;
    }
    static void Steps(int n) {
        for (int i = 0; i < n; ++i)
            UpdateWorld(1);
    }
};

} // namespace vantor::test
