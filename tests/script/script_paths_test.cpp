/*
 * Checks how TLuaState::DeterminePath resolves a script name to a single canonical file. Case,
 * backslashes, a missing or different extension and the abstract:: protocol all lead to the same
 * path. A .lua file wins over a .luac file, and an absent file gives an empty string. SetUp writes
 * the files and registers the folder for abstract lookups before each test.
 */
#include "script_fixture.h"

#include "platform/filesystem.h"
#include "runtime/abstract_path.h"

namespace vantor::test {
namespace {

class ScriptPathTest : public ScriptTest {
  protected:
    void SetUp() override {
        ScriptTest::SetUp();
        // Names of their own: the abstract index outlives the test.
        lua_ = dir.Write("sp_mod.lua", "");
        both_ = dir.Write("sp_both.lua", "");
        dir.Write("sp_both.luac", "");
        onlyc_ = dir.Write("sp_only.luac", "");
        RegisterAbstractPath(dir.str());
    }
    // AbstractPath gives the spelling that DeterminePath returns, so results are compared against
    // it rather than against the written path.
    std::string Canonical(const std::string& path) const { return AbstractPath(path); }
    std::string lua_, both_, onlyc_;
};

TEST_F(ScriptPathTest, FindsOneFileForEverySpelling) {
    const std::string mod = Canonical(lua_);
    const std::string base = dir.str() + "/sp_mod";
    for (const std::string& name : {base, base + ".lua", base + ".LUA", base + ".txt",
                                    dir.str() + "/SP_Mod", dir.str() + "\\sp_mod"})
        EXPECT_EQ(lua->DeterminePath(name), mod) << name;
    EXPECT_EQ(lua->DeterminePath("abstract::sp_mod"), mod);
    EXPECT_EQ(lua->DeterminePath("Abstract::SP_MOD.lua"), mod);
}

TEST_F(ScriptPathTest, PrefersSourceToBytecode) {
    EXPECT_EQ(lua->DeterminePath("abstract::sp_both"), Canonical(both_));
    EXPECT_EQ(lua->DeterminePath("abstract::sp_only"), Canonical(onlyc_));
    // When no file exists under either extension, the result is an empty path.
    EXPECT_EQ(lua->DeterminePath("abstract::sp_none"), "");
    EXPECT_EQ(lua->DeterminePath(dir.str() + "/sp_none"), "");
}

TEST_F(ScriptPathTest, SplitsProtocols) {
    EXPECT_EQ(TLuaState::ExtractProtocol("ZIP::a.pak//b.lua"), "zip");
    EXPECT_EQ(TLuaState::StripProtocol("ZIP::a.pak//b.lua"), "a.pak//b.lua");
    EXPECT_EQ(TLuaState::ExtractProtocol("plain/file.lua"), "");
    EXPECT_EQ(TLuaState::StripProtocol("plain/file.lua"), "plain/file.lua");
}

} // namespace
} // namespace vantor::test
