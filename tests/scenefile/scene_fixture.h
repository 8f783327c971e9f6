#pragma once
// Scene files in a fresh folder beside the models they name, loaded into
// the test's world; bytes written by hand for the binary parts.

#include "assets/model_fixture.h"
#include "runtime/abstract_path.h"
#include "scene/pivot.h"
#include "scenefile/scene_hooks.h"
#include "scenefile/scene_load.h"
#include "script/scene_script.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace vantor::test {

inline std::string Int32LE(std::int32_t n) {
    std::string s(4, '\0');
    for (int b = 0; b < 4; ++b)
        s[b] = static_cast<char>((static_cast<std::uint32_t>(n) >> (8 * b)) & 0xff);
    return s;
}

inline std::string FloatsLE(std::initializer_list<float> values) {
    std::string s;
    for (float f : values) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        s += Int32LE(static_cast<std::int32_t>(bits));
    }
    return s;
}

// A placement record of an instance file: identity turned into a move.
inline std::string InstanceRecord(float x, float y, float z) {
    return FloatsLE({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1});
}

class SceneFileTest : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        RegisterSceneScriptHooks();
    }
    void TearDown() override {
        SceneScriptHooks().callLoad = saved_;
        ModelTest::TearDown();
    }
    // Writes the scene, indexes the folder for the abstract names, loads it.
    TPivot* Load(const std::string& text, const std::string& name = "scene.qsn") {
        const std::string path = dir.Write(name, text);
        RegisterAbstractPath(dir.str());
        return LoadScene(path);
    }
    int LinesContaining(const std::string& part) const {
        return static_cast<int>(
            std::count_if(log->lines.begin(), log->lines.end(),
                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }

  private:
    decltype(TSceneScriptHooks::callLoad) saved_ = SceneScriptHooks().callLoad;
};

} // namespace vantor::test
