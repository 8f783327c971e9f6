/*
 * Checks the global variable store that the engine and scripts share. A name counts as one
 * variable while any of its number, string or object slots is non-empty, and object slots hold a
 * reference. Values written through the Lua bindings are the ones the engine reads back. Each test
 * clears its names again so that the count returns to where it was.
 */
#include "script_fixture.h"

namespace vantor::test {
namespace {

using GlobalVarsTest = ScriptTest;

TEST_F(GlobalVarsTest, RecordsLiveWhileTheyHoldSomething) {
    // Counts are compared against this value, so the test does not depend on what the store
    // already held.
    const size_t before = CountGlobalVariables();
    Ref<TObject> object = MakeRef<TObject>();
    SetGlobalNumber("gv_all", 2.5f);
    SetGlobalString("gv_all", "text");
    SetGlobalObject("gv_all", object);
    EXPECT_EQ(CountGlobalVariables(), before + 1);
    EXPECT_FLOAT_EQ(GetGlobalNumber("gv_all"), 2.5f);
    EXPECT_EQ(GetGlobalString("gv_all"), "text");
    EXPECT_EQ(GetGlobalObject("gv_all"), object.get());
    // There are two references: the local Ref and the one the store took.
    EXPECT_EQ(object->RefCount(), 2);

    // Zero and the empty string clear those slots, but the name stays counted until the object
    // slot is cleared too.
    SetGlobalNumber("gv_all", 0);
    SetGlobalString("gv_all", "");
    EXPECT_EQ(CountGlobalVariables(), before + 1);
    SetGlobalObject("gv_all", nullptr);
    EXPECT_EQ(CountGlobalVariables(), before);
    EXPECT_EQ(object->RefCount(), 1);

    // Setting zero on an unknown name adds no record. Reading an absent name yields 0, an empty
    // string and null.
    SetGlobalNumber("gv_zero", 0);
    EXPECT_EQ(CountGlobalVariables(), before);
    EXPECT_EQ(GetGlobalNumber("gv_zero"), 0);
    EXPECT_EQ(GetGlobalString("gv_zero"), "");
    EXPECT_EQ(GetGlobalObject("gv_zero"), nullptr);
}

TEST_F(GlobalVarsTest, ScriptsShareTheStoreWithTheEngine) {
    Ref<TObject> object = MakeRef<TObject>();
    SetGlobalObject("gv_shared", object);
    ASSERT_EQ(lua->DoString("SetGlobalNumber('gv_n', 3)\n"
                            "SetGlobalString('gv_s', 'from script')\n"
                            "same = GetGlobalObject('gv_shared') == GetGlobalObject('gv_shared')\n"
                            "SetGlobalObject('gv_copy', GetGlobalObject('gv_shared'))\n"
                            "n = GetGlobalNumber('gv_n')"),
              1);
    EXPECT_FLOAT_EQ(GetGlobalNumber("gv_n"), 3);
    EXPECT_EQ(GetGlobalString("gv_s"), "from script");
    EXPECT_EQ(GetGlobalObject("gv_copy"), object.get());
    EXPECT_EQ(lua->GetInt("n"), 3);
    // A number passed where an object is expected makes the chunk fail with 0 and records the
    // argument error.
    EXPECT_EQ(lua->DoString("SetGlobalObject('gv_bad', 5)"), 0);
    ASSERT_NE(LastScriptError(), nullptr);
    EXPECT_TRUE(LastScriptError()->fulltext.ends_with("Value at index (2) is not an object."));
    // Clearing all three slots removes each record, including gv_shared, which the engine set.
    for (const char* name : {"gv_n", "gv_s", "gv_shared", "gv_copy"}) {
        SetGlobalNumber(name, 0);
        SetGlobalString(name, "");
        SetGlobalObject(name, nullptr);
    }
}

} // namespace
} // namespace vantor::test
