// Fluids: a body floats where its weight meets the weight of the fluid it
// pushes away, on the world's plane or on one the script hook gives.
#include "physics/body_fixture.h"
#include "runtime/clock.h"

#include <algorithm>

namespace vantor::test {
namespace {

void PlaneAtOne(const TVec3*, TPlane* plane) {
    *plane = {0, 1, 0, -1};
}

TEST_F(BodyTest, BoxOfHalfTheFluidsDensityFloatsHalfUnder) {
    struct Case {
        const char* name;
        bool hook;
        float surface;
    };
    for (const Case c : {Case{"world plane", false, 0}, Case{"script hook", true, 1}}) {
        SCOPED_TRACE(c.name);
        const TPlane plane{0, 1, 0, 0};
        SetWorldFluidPlane(c.hook ? nullptr : &plane);
        world->SetBuoyancyHeight = c.hook ? PlaneAtOne : nullptr;
        SetFluidDensity(50);
        SetFluidViscosity(3, 3);
        // Volume 2: half the fluid's density is a mass of 50.
        TBody* box = Dynamic(CreateBodyBox(1, 2, 1), {0, c.surface + 2, 0}, 1, 50);
        Run(900);
        // Half under: the centre sits on the surface (±5 % of the height).
        EXPECT_NEAR(box->GetPosition(1).y, c.surface, 0.1f);
        EXPECT_NEAR(box->GetVelocity(1).y, 0, 0.05f);
        box->Free();
    }
}

TEST_F(BodyTest, TreesAndBodiesWithoutBuoyancySink) {
    const TPlane plane{0, 1, 0, 0};
    SetWorldFluidPlane(&plane);
    TBody* box = Dynamic(CreateBodyBox(1, 1, 1), {0, 0, 0}, 1, 1);
    SetBodyBuoyancyMode(box, 0);
    Run(30);
    EXPECT_LT(box->GetPosition(1).y, -1);
}

TEST_F(BodyTest, WavesLiftEachBodyWithinHalfTheAmplitude) {
    const TPlane plane{0, 1, 0, 0};
    SetWorldFluidPlane(&plane, 2);
    SetFluidDensity(50);
    SetFluidViscosity(20, 20);
    TBody* box = Dynamic(CreateBodyBox(1, 2, 1), {0, 0, 0}, 1, 50);
    float lo = 100, hi = -100;
    for (int i = 0; i < 400; ++i) {
        SetAppTime(float(i) * 1000 / 60);
        UpdateWorld(1);
        if (i > 120) {
            lo = std::min(lo, box->GetPosition(1).y);
            hi = std::max(hi, box->GetPosition(1).y);
        }
    }
    EXPECT_GT(hi - lo, 0.5f);
    EXPECT_LT(hi, 1.1f);
    EXPECT_GT(lo, -1.1f);
}

} // namespace
} // namespace vantor::test
