#pragma once
// A character built in a fresh world, with a mesh of a chosen number of
// surfaces, no files beside it, and blink timers the test ticks by hand.

#include "blink.h"
#include "character.h"

#include "support/test_support.h"

#include "vantor.h"

#include <gtest/gtest.h>

#include <vector>

namespace tamblor::test {

class TFakeBlinkTimer : public TBlinkTimer {
  public:
    int ticks = 0;
    bool stopped = false;
    int Ticks() override { return ticks; }
    void Stop() override { stopped = true; }
};

class CharacterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        vantor::InitializeEngine();
        world_ = vantor::CreateWorld();
        ASSERT_NE(world_, nullptr);
    }
    void TearDown() override {
        character_ = nullptr;
        vantor::FreeWorld(world_);
    }

    // surfaces 0: no mesh, as when "Mesh.gmf" is missing.
    TCharacter& MakeCharacter(int surfaces) {
        character_ = vantor::MakeRef<TCharacter>();
        character_->Path = dir_.str() + "/";
        if (surfaces > 0) {
            character_->Mesh = vantor::CreateMesh();
            for (int i = 0; i < surfaces; ++i)
                vantor::CreateSurface(character_->Mesh);
        }
        character_->EyeLidTimers = [this](float hertz) -> vantor::Ref<TBlinkTimer> {
            hertz_.push_back(hertz);
            if (refuse_) return nullptr;
            timers_.push_back(vantor::MakeRef<TFakeBlinkTimer>());
            return timers_.back();
        };
        return *character_;
    }

    vantor::test::TempDir dir_;
    vantor::TWorld* world_ = nullptr;
    vantor::Ref<TCharacter> character_;
    // Frequencies asked for, in order, and the timers handed out.
    std::vector<float> hertz_;
    std::vector<vantor::Ref<TFakeBlinkTimer>> timers_;
    bool refuse_ = false;
};

} // namespace tamblor::test
