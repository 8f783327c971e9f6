// Hierarchy, hiding, keys, targets, callbacks, messages, copying and freeing,
// and what bad input does to them.

#include "scene_fixture.h"

#include "assets/material.h"
#include "geometry/entity_material.h"
#include "runtime/clock.h"

#include <cmath>
#include <string>
#include <vector>

namespace vantor::test {
namespace {

// Raw pointer so that plain function callbacks, which take no user data, can reach the running
// test's log; SetUp points it at that log before any callback is attached.
std::vector<std::string>* events = nullptr;

// Callback used for hide, show, update, update-matrix and free events: it logs the entity's "name"
// key, so the log shows which entity fired and in what order.
void Record(TEntity* e) {
    events->push_back(e->GetKey("name"));
}

// Message callback that treats extra as a C string, so a message "now" with extra "x" on entity
// "e" logs "e:now:x".
void RecordMessage(TEntity* e, const char* message, void* extra) {
    events->push_back(e->GetKey("name") + ":" + message + ":" + static_cast<const char*>(extra));
}

class EntityLifecycleTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        // log is a member, so each test gets a new one, and the global has to be re-pointed every
        // time.
        events = &log;
    }
    // The "name" key set here is what Record logs and what FindChild searches for.
    TPivot* Named(const std::string& name, TEntity* parent = nullptr) {
        TPivot* p = CreatePivot(parent);
        SetEntityKey(p, "name", name);
        return p;
    }
    std::vector<std::string> log;
};

TEST_F(EntityLifecycleTest, ChildrenAreCountedFromOneAndFoundDepthFirst) {
    TPivot* root = Named("root");
    TPivot* a = Named("a", root);
    Named("a1", a);
    TPivot* b = Named("b", root);
    TPivot* target = Named("x", b);
    Named("x", a); // found first: depth first, a before b
    // Indices run from 1 to CountChildren, so with two children both 0 and 3 are out of range and
    // give null.
    EXPECT_EQ(CountChildren(root), 2);
    EXPECT_EQ(GetChild(root, 1), a);
    EXPECT_EQ(GetChild(root, 2), b);
    EXPECT_EQ(GetChild(root, 0), nullptr);
    EXPECT_EQ(GetChild(root, 3), nullptr);
    // FindChild also tests the entity it starts from, not just its descendants.
    EXPECT_EQ(FindChild(root, "root"), root);
    // a's children are a1 then x, so the depth-first search reaches a's x as child 2 of a before
    // it reaches b.
    EXPECT_EQ(FindChild(root, "x"), GetChild(a, 2));
    EXPECT_EQ(FindChild(b, "x"), target);
    EXPECT_EQ(FindChild(root, "none"), nullptr);
}

TEST_F(EntityLifecycleTest, HiddenParentHidesChildUntilShown) {
    TPivot* parent = Named("p");
    TPivot* child = Named("c", parent);
    TPivot* hiddenChild = Named("h", parent);
    HideEntity(hiddenChild);
    AttachEntityCallback(child, Record, 0); // unknown kind: ignored
    // Hide and show callbacks are set here as fields, not through AttachEntityCallback.
    child->HideCallback = Record;
    child->ShowCallback = Record;
    HideEntity(parent);
    // Hiding the parent hides the child through the hierarchy state only; the child's own _hidden
    // flag stays 0, so showing the parent can undo it.
    EXPECT_EQ(EntityHidden(child), 1);
    EXPECT_EQ(child->_hidden, 0);
    EXPECT_EQ(child->hierarchalhidestate, 1);
    ShowEntity(parent);
    EXPECT_EQ(EntityHidden(child), 0);
    // A child hidden on its own stays hidden when its parent is shown again.
    EXPECT_EQ(EntityHidden(hiddenChild), 1);
    // One "c" comes from the hide and one from the show; the attach with kind 0 adds nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"c", "c"}));
}

TEST_F(EntityLifecycleTest, KeysAreCaseInsensitiveAndEmptyRemoves) {
    TPivot* e = CreatePivot();
    SetEntityKey(e, "Name", "Value");
    EXPECT_EQ(GetEntityKey(e, "NAME"), "Value");
    // "class" answers "Pivot" although no test code set it.
    EXPECT_EQ(GetEntityKey(e, "class"), "Pivot");
    // An empty value erases the entry rather than storing an empty string.
    SetEntityKey(e, "name", "");
    EXPECT_EQ(e->keys.count("name"), 0u);
    EXPECT_EQ(GetEntityKey(e, "missing", "d"), "d");

    TPivot* other = CreatePivot();
    // other's "class" entry is cleared first so the check below can show whether copying brings
    // one across.
    SetEntityKey(other, "class", "");
    SetEntityKey(e, "k", "v");
    CopyEntityKeys(e, other);
    EXPECT_EQ(GetEntityKey(other, "k"), "v");
    // CopyEntityKeys brought "k" but no stored "class" entry.
    EXPECT_EQ(other->keys.count("class"), 0u);
}

TEST_F(EntityLifecycleTest, TargetsHaveSixteenSlotsAndFollowFreeing) {
    TPivot* e = CreatePivot();
    TPivot* t = CreatePivot();
    EXPECT_EQ(GetEntityTarget(e, 0), nullptr);
    SetEntityTarget(e, t, 15);
    // Slot 16 and slot -1 are outside the 16 slots 0..15, so both calls are ignored.
    SetEntityTarget(e, t, 16);
    SetEntityTarget(e, t, -1);
    EXPECT_EQ(GetEntityTarget(e, 15), t);
    EXPECT_EQ(GetEntityTarget(e, 16), nullptr);
    // t is counted once by e, through slot 15; the refused calls added nothing.
    EXPECT_EQ(t->targetingentities.Count(), 1);
    FreeEntity(t);
    // Freeing a target clears every slot that pointed at it.
    EXPECT_EQ(GetEntityTarget(e, 15), nullptr);
}

TEST_F(EntityLifecycleTest, MessagesImmediateDelayedAndDropped) {
    TPivot* e = Named("e");
    TPivot* gone = Named("gone");
    char extra[] = "x";
    AttachEntityCallback(e, RecordMessage, CALLBACK_MESSAGERECEIVE);
    AttachEntityCallback(gone, RecordMessage, CALLBACK_MESSAGERECEIVE);
    // A delay of 0 delivers the message at once, inside the send call.
    SendEntityMessage(e, "now", extra, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"e:now:x"}));

    SetAppTime(10000);
    // Sent at app time 10000 with delay 500, so this message falls due at 10500.
    SendEntityMessage(e, "later", extra, 500);
    SendEntityMessage(gone, "never", extra, 500);
    // The queued message for a freed entity is dropped, never delivered.
    FreeEntity(gone);
    SetAppTime(10499);
    // UpdateWorld delivers due messages, but at 10499 nothing is due yet.
    UpdateWorld(1);
    EXPECT_EQ(log.size(), 1u);
    SetAppTime(10500);
    // The message is delivered when app time equals its due time.
    UpdateWorld(1);
    EXPECT_EQ(log, (std::vector<std::string>{"e:now:x", "e:later:x"}));
    // Both the delivered message and the dropped one have left the queue.
    EXPECT_TRUE(world->queuedmessages.Empty());
}

TEST_F(EntityLifecycleTest, FreeTakesTheSubtreeOutOfEveryList) {
    // Freed entities are only safe to ask about through a handle that holds them.
    const Ref<TPivot> root = Named("root");
    const Ref<TPivot> child = Named("child", root);
    TPivot* grandchild = Named("grandchild", child);
    // A fourth entity in the subtree, so the world's count below drops by exactly 4.
    TBlock* block = new TBlock();
    EntityParent(block, child);
    const Ref<TEntity> held = grandchild;
    // Each entity gets a different callback kind; only CALLBACK_FREE fires while freeing, so only
    // "child" is logged.
    AttachEntityCallback(grandchild, Record, CALLBACK_UPDATE);
    AttachEntityCallback(child, Record, CALLBACK_FREE);
    AttachEntityCallback(root, Record, CALLBACK_UPDATEPHYSICS);
    // Puts root into the octree so the test can show that freeing takes it out again.
    world->UpdateOctree();
    ASSERT_NE(root->octreenode, nullptr);
    const int before = world->entities.Count();

    FreeEntity(root);
    for (TEntity* e :
         {static_cast<TEntity*>(root.get()), static_cast<TEntity*>(child.get()), held.get()})
        EXPECT_EQ(EntityExists(e), 0);
    EXPECT_EQ(world->entities.Count(), before - 4);
    EXPECT_TRUE(world->updateentities.Empty());
    EXPECT_TRUE(world->updatephysicsentities.Empty());
    EXPECT_EQ(world->octree->totalentities, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"child"}));
    // A freed entity is detached from its parent, even while a handle still holds it.
    EXPECT_EQ(held->parent, nullptr);
    EXPECT_EQ(held->RefCount(), 1); // only this test's handle keeps it
    EXPECT_EQ(root->RefCount(), 1);
}

TEST_F(EntityLifecycleTest, CopySharesMaterialAndOwnsKeys) {
    TPivot* src = Named("src");
    Named("kid", src);
    const Ref<TMaterial> material = new TMaterial(new TMaterialReference());
    PaintEntity(src, material);
    PositionEntity(src, {1, 2, 3});
    // Flag 1 copies the children; flag 0 at the end of the test copies none.
    TEntity* copy = CopyEntity(src, 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(GetEntityClass(copy), CLASS_PIVOT);
    EXPECT_EQ(CountChildren(copy), 1);
    EXPECT_EQ(GetEntityKey(GetChild(copy, 1), "name"), "kid");
    // The copy points at the same material object as src.
    EXPECT_EQ(GetEntityMaterial(copy), material.get());
    EXPECT_EQ(EntityPosition(copy), (TVec3{1, 2, 3}));
    SetEntityKey(copy, "name", "copy");
    // Keys belong to each entity, so renaming the copy leaves src's name as it was.
    EXPECT_EQ(GetEntityKey(src, "name"), "src");
    EXPECT_EQ(CountChildren(CopyEntity(src, 0)), 0);
}

TEST_F(EntityLifecycleTest, UpdateMatrixCallbackFollowsEveryChange) {
    TPivot* parent = Named("p");
    TPivot* child = Named("c", parent);
    AttachEntityCallback(child, Record, CALLBACK_UPDATEMATRIX);
    TurnEntity(parent, {0, 10, 0});
    MoveEntity(parent, {0, 0, 1});
    // The child's matrix follows its parent, so the turn and the move each fire the child's
    // callback once.
    EXPECT_EQ(log, (std::vector<std::string>{"c", "c"}));
}

TEST_F(EntityLifecycleTest, ParentingIntoOwnSubtreeIsRefused) {
    TPivot* a = Named("a");
    TPivot* b = Named("b", a);
    TPivot* c = Named("c", b);
    EntityParent(a, a);
    // c is a's grandchild, so this would make a cycle; it is refused like the self-parenting
    // above.
    EntityParent(a, c, 1);
    EXPECT_EQ(GetParent(a), nullptr);
    EXPECT_EQ(GetParent(c), b);
    EXPECT_EQ(CountChildren(c), 0);
    PositionEntity(a, {1, 0, 0});
    // The chain a-b-c is unchanged and b and c sit at local origin, so moving a to (1,0,0) puts c
    // at global (1,0,0).
    EXPECT_EQ(EntityPosition(c, 1), (TVec3{1, 0, 0}));
}

TEST_F(EntityLifecycleTest, FreedEntitiesAreHarmless) {
    const Ref<TPivot> e = CreatePivot();
    TPivot* live = CreatePivot();
    FreeEntity(e);
    // Freeing twice, and then calling Free directly, must do nothing more.
    FreeEntity(e);
    e->Free();
    PositionEntity(e, {1, 2, 3});
    EntityParent(e, live);
    EntityParent(live, e);
    SetEntityTarget(live, e, 0);
    SendEntityMessage(e, "m", nullptr, 100);
    AttachEntityCallback(e, Record, CALLBACK_UPDATE);
    HideEntity(e);
    // The position call on the freed entity was ignored, so it still reads as zero.
    EXPECT_EQ(EntityPosition(e), TVec3());
    EXPECT_EQ(CountChildren(live), 0);
    EXPECT_EQ(GetParent(live), nullptr);
    EXPECT_EQ(GetEntityTarget(live, 0), nullptr);
    // Copying a freed entity gives null.
    EXPECT_EQ(CopyEntity(e, 1), nullptr);
    EXPECT_TRUE(world->queuedmessages.Empty());
    EXPECT_TRUE(world->updateentities.Empty());
    FreeEntity(nullptr);
    EXPECT_EQ(EntityExists(nullptr), 0);
}

TEST_F(EntityLifecycleTest, FreeCallbackThatFreesAgainRunsOnce) {
    TPivot* e = Named("e");
    Named("kid", e);
    // The lambda captures nothing, so it converts to the plain callback pointer and has to log
    // through the global.
    AttachEntityCallback(
        e,
        [](TEntity* self) {
            events->push_back("free");
            FreeEntity(self);
            ClearWorld();
        },
        CALLBACK_FREE);
    FreeEntity(e);
    // The FreeEntity inside the callback does not run the callback a second time.
    EXPECT_EQ(log, (std::vector<std::string>{"free"}));
    // ClearWorld inside the callback also frees kid, so no entity is left.
    EXPECT_TRUE(world->entities.Empty());
}

TEST_F(EntityLifecycleTest, FreeWorldFreesItsEntitiesAndLeavesNoCurrentWorld) {
    const Ref<TPivot> e = CreatePivot();
    const Ref<TWorld> other = CreateWorld();
    // CreateWorld makes the new world current.
    ASSERT_EQ(CurrentWorld(), other.get());
    // Making the fixture's world current again means other is not current when it is freed.
    SetWorld(world);
    SetEntityWorld(e, other);
    EXPECT_EQ(e->world, other);
    FreeWorld(other);
    // A second FreeWorld on the same world does nothing.
    FreeWorld(other);
    EXPECT_EQ(EntityExists(e), 0);
    // Freeing a world that is not current leaves the current world alone.
    EXPECT_EQ(CurrentWorld(), world);
    FreeWorld(world);
    EXPECT_EQ(CurrentWorld(), nullptr);
    // UpdateWorld with no current world must do nothing.
    UpdateWorld(1);
    world = CreateWorld(); // for the fixture's tear-down
}

} // namespace
} // namespace vantor::test
