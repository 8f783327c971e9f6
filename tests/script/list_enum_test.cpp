/*
 * Checks that a script list enumerator built over a linked list of entities keeps walking when an
 * element it has not reached yet is freed, skipping to the next live one.
 */
#include "script/list_enum.h"
#include "script_fixture.h"

#include "scene/entity_api.h"
#include "scene/pivot.h"
#include "scene/world.h"
#include "scene/world_api.h"

namespace vantor::test {
namespace {

using ListEnumTest = ScriptTest;

TEST_F(ListEnumTest, WalksAListWhileItsElementsAreFreed) {
    TWorld* world = CreateWorld();
    ASSERT_NE(world, nullptr);
    TPivot* a = CreatePivot();
    TPivot* b = CreatePivot();
    TPivot* c = CreatePivot();
    TList<TEntity> list;
    TLink<TEntity> links[3];
    list.AddLast(links[0], a);
    list.AddLast(links[1], b);
    list.AddLast(links[2], c);

    Ref<TListEnumWrapper> walk = ListEnum(list);
    EXPECT_EQ(walk->ObjectEnumerator(), walk.get());
    ASSERT_EQ(walk->HasNext(), 1);
    EXPECT_EQ(walk->NextObject(), a);
    // b is freed after a was returned but before b is reached, so the next call must give c and
    // then report the end with nullptr.
    FreeEntity(b);
    EXPECT_EQ(walk->NextObject(), c);
    EXPECT_EQ(walk->HasNext(), 0);
    EXPECT_EQ(walk->NextObject(), nullptr);
    FreeWorld(world);
}

} // namespace
} // namespace vantor::test
