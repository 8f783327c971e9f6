/*
 * Gives each script test an initialized engine, a new Lua state and a capture of the log lines.
 * SetUp swaps the standard output for a TScriptLog and keeps the writer it replaced. TearDown
 * destroys the state before it puts that writer back. LinesStarting filters the captured lines.
 */
#pragma once
// A fresh interpreter per test, a folder for script files, and the log
// lines written meanwhile.

#include "runtime/log.h"
#include "startup/engine_startup.h"
#include "script/script_host.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vantor::test {

class TScriptLog : public TTextLineWriter {
  public:
    void WriteLine(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

class ScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitializeEngine();
        ClearLastScriptError();
        auto capture = std::make_unique<TScriptLog>();
        log = capture.get();
        // SetStandardOutput takes ownership of the capture and returns the writer it replaces.
        // old_ keeps that writer for TearDown, while log keeps only a raw pointer to the capture.
        old_ = SetStandardOutput(std::move(capture));
        lua = std::make_unique<TLuaState>();
    }
    void TearDown() override {
        lua.reset();
        SetStandardOutput(std::move(old_));
        ClearLastScriptError();
    }

    // Lines that begin with prefix.
    std::vector<std::string> LinesStarting(const std::string& prefix) const {
        std::vector<std::string> found;
        std::copy_if(log->lines.begin(), log->lines.end(), std::back_inserter(found),
                     [&](const std::string& l) { return l.starts_with(prefix); });
        return found;
    }

    std::unique_ptr<TLuaState> lua;
    TScriptLog* log = nullptr;
    TempDir dir;

  private:
    std::unique_ptr<TTextLineWriter> old_;
};

} // namespace vantor::test
