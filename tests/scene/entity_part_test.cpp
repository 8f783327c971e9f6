// Entity parts: made once on first use, told when their entity is copied,
// changes world or is freed, and gone with the entity.

#include "scene_fixture.h"

#include <string>
#include <vector>

namespace vantor::test {
namespace {

std::vector<std::string> events;
TWorld* movedTo = nullptr;

// Records every hook with the name of the entity it came from.
struct TLogPart : TEntityPart {
    int value = 0;
    ~TLogPart() override { events.push_back("gone"); }
    void Free(TEntity& e) override { events.push_back("free " + e.GetKey("name")); }
    void CopyTo(const TEntity& src, TEntity& dst) const override {
        events.push_back("copy " + src.GetKey("name"));
        dst.MakePart<TLogPart>().value = value;
    }
    void SetWorld(TEntity& e, TWorld* w) override {
        events.push_back("world " + e.GetKey("name"));
        movedTo = w;
    }
};

struct TOtherPart : TEntityPart {};

class EntityPartTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        events.clear();
    }
    TPivot* Named(const std::string& name) {
        TPivot* p = CreatePivot();
        SetEntityKey(p, "name", name);
        return p;
    }
};

TEST_F(EntityPartTest, MadeOnceOnFirstUseAndSeparatePerKind) {
    TPivot* e = Named("e");
    EXPECT_EQ(e->FindPart<TLogPart>(), nullptr);
    TLogPart& made = e->MakePart<TLogPart>();
    made.value = 7;
    EXPECT_EQ(&e->MakePart<TLogPart>(), &made);
    EXPECT_EQ(e->FindPart<TLogPart>(), &made);
    EXPECT_EQ(e->FindPart<TOtherPart>(), nullptr);
    e->MakePart<TOtherPart>();
    EXPECT_EQ(e->FindPart<TLogPart>()->value, 7);
    EXPECT_EQ(Named("other")->FindPart<TLogPart>(), nullptr);
}

TEST_F(EntityPartTest, FollowsCopyWorldAndFreeThenGoesWithTheEntity) {
    Ref<TEntity> e = Named("e");
    e->MakePart<TLogPart>().value = 3;
    Ref<TEntity> copy = CopyEntity(e, 0);
    SetEntityKey(copy, "name", "c");
    ASSERT_NE(copy->FindPart<TLogPart>(), nullptr);
    EXPECT_EQ(copy->FindPart<TLogPart>()->value, 3);
    TWorld* second = CreateWorld();
    SetEntityWorld(e, second);
    FreeEntity(e);
    FreeEntity(e); // a second free tells the part nothing
    EXPECT_EQ(movedTo, second);
    EXPECT_EQ(events, (std::vector<std::string>{"copy e", "world e", "free e"}));
    events.clear();
    e = nullptr;
    EXPECT_EQ(events, (std::vector<std::string>{"gone"}));
    FreeEntity(copy);
    FreeWorld(second);
    SetWorld(world);
}

} // namespace
} // namespace vantor::test
