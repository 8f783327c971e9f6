#include "script_fixture.h"

#include <cstdlib>

namespace vantor::test {
namespace {

using StockLuaTest = ScriptTest;

// The engine's interpreter is plain Lua 5.1: a file gives the same output,
// error positions included, as under the stock interpreter.
TEST_F(StockLuaTest, FileRunsAsUnderTheStockInterpreter) {
    const std::string script =
        std::string(std::getenv("VANTOR_SOURCE_DIR")) + "/tests/script/fixtures/plain_lua.lua";
    const std::string stock = dir.str() + "/stock.txt", ours = dir.str() + "/ours.txt";
    ASSERT_EQ(RunProgram({"lua5.1", "-e", "OUT = '" + stock + "'", script}), 0);
    lua->SetString("OUT", ours);
    ASSERT_EQ(lua->DoFile(script), 1);
    // Lua shortens long chunk names in messages ("...tail:17:"), so the
    // stock output is the only judge of the whole text; the path can be
    // anything.
    const std::string expected = ReadFile(stock);
    ASSERT_NE(expected.find(":17: attempt to index local 'n'"), std::string::npos) << expected;
    EXPECT_EQ(ReadFile(ours), expected);
}

} // namespace
} // namespace vantor::test
