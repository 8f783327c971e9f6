// The fast rotation blend against TQuat::Slerp over pairs that stress it:
// equal, nearly equal, a right angle, nearly opposite (the shorter arc flips
// the second one), and a few general turns.

#include "animation/rotation_blend.h"

#include "skeleton_fixture.h"

#include <gtest/gtest.h>

namespace vantor::test {
namespace {

TEST(RotationBlend, StaysWithinATenThousandthOfSlerp) {
    const TQuat id{};
    const TQuat pairs[][2] = {
        {id, id},
        {id, Turn(0.001f)},
        {id, Turn(0.5f, {1, 0, 0})},
        {id, Turn(90, {0, 0, 1})},
        {id, Turn(179.9f)},
        {id, Turn(180.1f)}, // the shorter arc goes the other way round
        {id, Turn(270, {1, 0, 0})},
        {id, Turn(359.99f, {0, 0, 1})},
        {Turn(30, {1, 0, 0}), Turn(-150, {0, 1, 0})},
        {Turn(10, {0.6f, 0.8f, 0}), Turn(200, {0, 0.6f, 0.8f})},
        {Turn(45), TQuat{-Turn(45).x, -Turn(45).y, -Turn(45).z, -Turn(45).w}},
    };
    for (const auto& pair : pairs)
        for (float t : {0.0f, 1e-4f, 0.1f, 0.25f, 0.5f, 0.6666f, 0.9f, 0.9999f, 1.0f}) {
            const TQuat fast = BlendRotation(pair[0], pair[1], t);
            const TQuat exact = pair[0].Slerp(pair[1], t);
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(fast.Pointer()[c], exact.Pointer()[c], 1e-4f)
                    << pair[1].ToString() << " t=" << t << " component " << c;
        }
}

} // namespace
} // namespace vantor::test
