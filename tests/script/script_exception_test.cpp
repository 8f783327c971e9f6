#include "script_fixture.h"

#include "runtime/error.h"

namespace vantor::test {
namespace {

// An engine function that fails: the line "raise" makes the log throw the
// engine's run-time error, as an error-level AppLog does.
class TRaisingLog : public TTextLineWriter {
  public:
    void WriteLine(const std::string& line) override {
        if (line == "raise") RuntimeError("engine failure inside a script");
    }
};

using ScriptExceptionDeathTest = ScriptTest;

TEST_F(ScriptExceptionDeathTest, EngineErrorInAScriptEndsTheProgramWithMinusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SetStandardOutput(std::make_unique<TRaisingLog>());
            lua->DoString("function Inner() Print('raise') end\nInner()");
            std::exit(0);
        },
        ::testing::ExitedWithCode(255),
        "engine failure inside a script(.|\n)*stack traceback:(.|\n)*Inner");
}

} // namespace
} // namespace vantor::test
