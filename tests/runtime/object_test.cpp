/*
 * Checks Ref's reference counting on TObject. Tracked bumps a shared counter on construction and
 * drops it on destruction, so tests can see exactly when the last Ref frees an object.
 */
#include "core/object.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

struct Tracked : TObject {
    explicit Tracked(int* alive) : alive(alive) { ++*alive; }
    ~Tracked() override { --*alive; }
    int* alive;
};

TEST(Ref, CountsUsersAndFreesWithTheLast) {
    int alive = 0;
    Ref<Tracked> a = MakeRef<Tracked>(&alive);
    EXPECT_EQ(a->RefCount(), 1);
    {
        Ref<Tracked> b = a;
        // Converting to Ref<TObject> shares the same count, giving 3.
        Ref<TObject> base = b;
        EXPECT_EQ(a->RefCount(), 3);
    }
    EXPECT_EQ(a->RefCount(), 1);
    a = nullptr;
    EXPECT_EQ(alive, 0);
}

TEST(Ref, AssigningReleasesTheOldAndSurvivesSelfAssignment) {
    int alive = 0;
    Ref<Tracked> a = MakeRef<Tracked>(&alive);
    Ref<Tracked> b = MakeRef<Tracked>(&alive);
    EXPECT_EQ(alive, 2);
    a = b;
    EXPECT_EQ(alive, 1);
    a = a;
    // Assigning the raw pointer an object already holds leaves the count unchanged.
    a = a.get();
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(a->RefCount(), 2);
    // Moving transfers the reference, so the count stays 2 and a becomes empty.
    Ref<Tracked> moved = std::move(a);
    EXPECT_FALSE(a);
    EXPECT_EQ(moved->RefCount(), 2);
}

} // namespace
} // namespace vantor
