/*
 * Checks how TLuaError::Create splits a Lua error message into file, line number and text, keeping
 * the whole message in fulltext; each table row gives a message and its expected parts.
 */
#include "script/lua_error.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

struct TErrorCase {
    const char* name;
    const char* message;
    const char* file;
    int line;
    const char* text;
};

// Without a "file:line:" prefix the line is 0. "no_line" and "c_function" keep the whole message
// as text with an empty file, while "words_only" puts it in both file and text. In "quoted_colon"
// the quoted colon comes back as '|'.
const TErrorCase kErrorCases[] = {
    // A drive letter keeps its colon; backslashes become slashes.
    {"drive_letter", "C:\\game\\scripts\\door.lua:12: attempt to call a nil value",
     "C:/game/scripts/door.lua", 12, " attempt to call a nil value"},
    {"plain_path", "/data/Scripts/start/init.lua:3: boom", "/data/Scripts/start/init.lua", 3,
     " boom"},
    // Lua's name for a chunk run from a string.
    {"string_chunk", "[string \"x = 1 +\"]:1: unexpected symbol near '<eof>'", "x = 1 +", 1,
     " unexpected symbol near '<eof>'"},
    // A colon inside quotes is not a separator.
    {"quoted_colon", "/a/b.lua:7: bad key 'x:y' here", "/a/b.lua", 7, " bad key 'x|y' here"},
    {"no_line", "cannot open /nowhere.lua", "", 0, "cannot open /nowhere.lua"},
    {"c_function", "[C]: in function 'error'", "", 0, "[C]: in function 'error'"},
    {"words_only", "plain words", "plain words", 0, "plain words"},
    {"empty", "", "", 0, ""},
};

class LuaErrorParse : public ::testing::TestWithParam<TErrorCase> {};

TEST_P(LuaErrorParse, SplitsFileLineAndWords) {
    const TErrorCase& c = GetParam();
    const TLuaError e = TLuaError::Create(c.message);
    EXPECT_EQ(e.fulltext, c.message);
    EXPECT_EQ(e.file, c.file);
    EXPECT_EQ(e.linenumber, c.line);
    EXPECT_EQ(e.text, c.text);
}

INSTANTIATE_TEST_SUITE_P(Messages, LuaErrorParse, ::testing::ValuesIn(kErrorCases),
                         test::CaseName());

} // namespace
} // namespace vantor
