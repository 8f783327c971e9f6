#pragma once
// Model files written with the engine's GMF writer into a fresh folder, a
// current world and the log lines written meanwhile.

#include "assets/gmf_writer.h"
#include "assets/model_api.h"
#include "geometry/geometry_fixture.h"
#include "physics/body.h"
#include "platform/filesystem.h"
#include "scene/entity_api.h"
#include "script/script_host.h"
#include "support/test_support.h"

#include <string>

namespace vantor::test {

// A tetrahedron of the given size: one surface, four triangles.
inline TGmfEntity TetraModel(float size = 1) {
    TGmfEntity m;
    TGmfSurface s;
    s.arrays.push_back({1, {0, 0, 0, size, 0, 0, 0, size, 0, 0, 0, size}, {}});
    s.indices = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
    m.surfaces.push_back(s);
    return m;
}

class ModelTest : public GeometryTest {
  protected:
    // Other suites clear the world's hooks; the models' tests need them all.
    void SetUp() override {
        GeometryTest::SetUp();
        RegisterBodies();
        RegisterScriptHooks();
        RegisterModelHooks();
    }
    // Writes name (e.g. "tree.gmf" or "Models/treelod1.gmf") in the folder.
    std::string Gmf(const std::string& name, float size = 1) {
        const std::string path = dir.Write(name, "");
        EXPECT_TRUE(SaveGMF(TetraModel(size), path));
        return path;
    }
    int LinesStarting(const std::string& prefix) const {
        return static_cast<int>(
            std::count_if(log->lines.begin(), log->lines.end(),
                          [&](const std::string& l) { return l.starts_with(prefix); }));
    }
    TempDir dir;
};

} // namespace vantor::test
