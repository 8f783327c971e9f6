/*
 * Starts the engine and builds a fresh world for each geometry test, and swaps standard output for
 * a writer that keeps every line so tests can count warnings by exact text. SetUp creates the
 * world first and then installs the capture, keeping the previous writer in old_. TearDown puts
 * that writer back before the world is freed. FaceNormal and Centroid give tests a triangle's
 * winding direction and its middle point.
 */
#pragma once
// A fresh current world per test and the log lines written meanwhile.

#include "geometry/mesh_api.h"
#include "runtime/log.h"
#include "startup/engine_startup.h"
#include "scene/world.h"
#include "scene/world_api.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vantor::test {

// Stores each written line whole and in order, so Logged can match full warning texts.
class TGeometryLog : public TTextLineWriter {
  public:
    void WriteLine(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

class GeometryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitializeEngine();
        world = CreateWorld();
        ASSERT_NE(world, nullptr);
        auto capture = std::make_unique<TGeometryLog>();
        // The raw pointer is taken before ownership moves into SetStandardOutput, so log is only
        // meaningful while this writer is the installed output.
        log = capture.get();
        old_ = SetStandardOutput(std::move(capture));
    }
    void TearDown() override {
        SetStandardOutput(std::move(old_));
        FreeWorld(world);
    }
    // Counts exact whole-line matches, and gives 0 when the line was never written.
    int Logged(const std::string& line) const {
        return static_cast<int>(std::count(log->lines.begin(), log->lines.end(), line));
    }

    TWorld* world = nullptr;
    TGeometryLog* log = nullptr;

  private:
    std::unique_ptr<TTextLineWriter> old_;
};

// (b − a) × (c − b) of triangle t.
inline TVec3 FaceNormal(const TSurface& s, int t) {
    const TVec3 a = s.GetVertexPosition(s.TriangleVertex(t, 0));
    const TVec3 b = s.GetVertexPosition(s.TriangleVertex(t, 1));
    const TVec3 c = s.GetVertexPosition(s.TriangleVertex(t, 2));
    // Because (c − b) = (c − a) − (b − a), this equals (b − a) × (c − a): its length is twice the
    // triangle's area, so zero marks a degenerate triangle, and its direction follows the corner
    // order 0, 1, 2.
    return b.Minus(a).Cross(c.Minus(b));
}

// Mean of the three corner positions, added up from a default-built vector.
inline TVec3 Centroid(const TSurface& s, int t) {
    TVec3 sum;
    for (int k = 0; k < 3; ++k)
        sum = sum.Plus(s.GetVertexPosition(s.TriangleVertex(t, k)));
    return sum.Scale(1.f / 3);
}

} // namespace vantor::test
