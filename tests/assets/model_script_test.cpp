/*
 * Tests the Lua scripts loaded with models: a "<name>.lua" beside "<name>.gmf" defines
 * "<name>_CreateClass", which fills the class table for the model's reference. The class's
 * CreateObject fills the object table for each instance. The test script counts every hook call in
 * a global table that Calls reads back. A class is created once per reference, an object for each
 * instance, and the class is freed only with the last instance.
 */
#include "assets/model_fixture.h"

#include "physics/body_api.h"
#include "physics/collisions.h"
#include "scene/world_hooks.h"
#include "script/script_host.h"

namespace vantor::test {
namespace {

// A class that counts the calls of each hook in the global table "calls".
constexpr const char* kTreeClass = R"(
calls = {}
local function count(name) calls[name] = (calls[name] or 0) + 1 end
function tree_CreateClass(reference)
    local class = {}
    classtable[reference] = class
    function class:CreateObject(model)
        local object = {}
        objecttable[model] = object
        count("create")
        function object:Update() count("update") end
        function object:LockKeys() count("lock") end
        function object:UnlockKeys() count("unlock") end
        function object:Collision(entity, position, normal, force, speed)
            count("collision")
            calls.x, calls.speed = position.x, speed
        end
        function object:SetKey(key, value) return key ~= "locked" end
        function object:GetKey(key, value) if key == "answer" then return "42" end end
        function object:Free() count("free"); objecttable[model] = nil end
    end
    function class:Free() count("classfree"); classtable[reference] = nil end
end
)";

class ModelScriptTest : public ModelTest {
  protected:
    // Copies the counter into the global "n" and reads it, giving 0 when the hook never ran; the
    // chunk is expected to return 1.
    int Calls(const std::string& name) {
        TLuaState* state = ScriptState();
        EXPECT_EQ(state->DoString("n = calls and calls." + name + " or 0"), 1);
        return state->GetInt("n");
    }
};

TEST_F(ModelScriptTest, ClassFunctionsRunOnCreateUpdateCollisionAndFree) {
    ASSERT_NE(ScriptState(), nullptr);
    const std::string path = Gmf("tree.gmf");
    dir.Write("tree.lua", kTreeClass);
    TModel* m = LoadModel(path);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Logged("Loading script \"" + LowerAscii(dir.str()) + "/tree.lua\"..."), 1);
    EXPECT_EQ(m->reference->scriptsource, kTreeClass);
    EXPECT_EQ(Calls("create"), 1);

    UpdateWorld(1);
    UpdateWorld(1);
    EXPECT_EQ(Calls("update"), 2);

    // The record puts the contact at x = 7 with speed 2.5; the script stores the x, which
    // Calls("x") then reads.
    TCollisionRecord record{m, nullptr, {7, 0, 0}, {0, 1, 0}, {}, 2.5f};
    ASSERT_TRUE(m->UseCollisionScript());
    // Calls the world's collision hook directly, without running physics.
    WorldUpdateHooks().collisionScript(record);
    EXPECT_EQ(Calls("collision"), 1);
    EXPECT_EQ(Calls("x"), 7);

    // The object's key hooks decide what is stored and what is read.
    m->LockKeys();
    m->SetKey("locked", "1");
    m->SetKey("open", "1");
    EXPECT_EQ(m->GetKey("locked"), "");
    EXPECT_EQ(m->GetKey("open"), "1");
    EXPECT_EQ(m->GetKey("answer"), "42");
    m->UnlockKeys();
    EXPECT_EQ(Calls("lock"), 1);
    EXPECT_EQ(Calls("unlock"), 1);

    // A second instance runs CreateObject again; the class is freed only when this last instance
    // goes.
    TModel* second = LoadModel(path);
    EXPECT_EQ(Calls("create"), 2);
    FreeEntity(m);
    EXPECT_EQ(Calls("free"), 1);
    EXPECT_EQ(Calls("classfree"), 0);
    FreeEntity(second);
    EXPECT_EQ(Calls("free"), 2);
    EXPECT_EQ(Calls("classfree"), 1);
}

TEST_F(ModelScriptTest, ContactsOfTheBodyReachTheCollisionFunction) {
    const std::string path = Gmf("tree.gmf");
    dir.Write("tree.lua", kTreeClass);
    // A sphere shape of radius 1 beside the model is expected to be used as its body.
    ASSERT_TRUE(CreateSphereShape(1)->Save(dir.str() + "/tree.phy"));
    TModel* m = LoadModel(path);
    ASSERT_NE(m, nullptr);
    TBody* floor = CreateBodyBox(10, 1, 10);
    floor->SetPositionf(0, -0.5f, 0);
    m->SetPositionf(0, 3, 0);
    SetBodyMass(m, 1);
    for (TEntity* e : {static_cast<TEntity*>(floor), static_cast<TEntity*>(m)})
        e->SetCollisionType(1);
    Collisions(1, 1, 1);
    for (int i = 0; i < 120; ++i)
        UpdateWorld(1);
    EXPECT_GT(Calls("collision"), 0);
    // After 120 updates the sphere rests on the floor top at y = 0, so its centre sits near y = 1.
    EXPECT_NEAR(m->GetPosition(1).y, 1, 0.05f); // the sphere's radius
    ClearCollisions();
    FreeEntity(m);
    FreeEntity(floor);
}

// Without the object's SetKey the key is stored normally and the flag is cleared, so the lookup is
// not repeated. Without a Collision function, one run turns the collision script off.
TEST_F(ModelScriptTest, MissingHooksAreLookedUpOnce) {
    const std::string path = Gmf("bush.gmf");
    dir.Write("bush.lua", "function bush_CreateClass(r) classtable[r] = {CreateObject = "
                          "function(c, m) objecttable[m] = {} end} end");
    TModel* m = LoadModel(path);
    ASSERT_NE(m, nullptr);
    // Without the object's SetKey the key is stored and the lookup not repeated.
    m->SetKey("x", "1");
    EXPECT_EQ(m->GetKey("x"), "1");
    EXPECT_FALSE(m->reference->scriptflags & SCRIPT_SETKEY);
    EXPECT_TRUE(m->UseCollisionScript());
    m->RunCollisionScript(nullptr, {}, {}, {}, 0);
    EXPECT_FALSE(m->UseCollisionScript());
    FreeEntity(m);
}

// The three sources are a syntax error, an error while the file runs and an error inside
// CreateClass; each is expected to log exactly one "Lua error: " line while the model still loads.
TEST_F(ModelScriptTest, AScriptWithAnErrorIsReportedAndTheModelStillLoads) {
    for (const char* source : {"function (", "error('broken class')",
                               "function oak_CreateClass(r) error('no class') end"}) {
        // A fresh folder for each case keeps the shared model from being reused.
        TempDir folder;
        SaveGMF(TetraModel(), folder.Write("oak.gmf", ""));
        folder.Write("oak.lua", source);
        log->lines.clear();
        TModel* m = LoadModel(folder.str() + "/oak.gmf");
        EXPECT_NE(m, nullptr) << source;
        EXPECT_EQ(LinesStarting("Lua error: "), 1) << source;
        FreeEntity(m);
    }
}

} // namespace
} // namespace vantor::test
