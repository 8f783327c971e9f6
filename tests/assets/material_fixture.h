/*
 * Test fixture that starts the engine and swaps the standard output for a writer that gathers
 * every line into one string, then writes material files into a temporary folder and loads them.
 * SetUp installs the capture and keeps the previous writer. TearDown puts that writer back and
 * clears the registered abstract paths, so no test passes its paths on to the next.
 */
#pragma once
// A folder of material files, the engine started, and the log captured.

#include "assets/material_api.h"
#include "assets/material_loader.h"
#include "runtime/abstract_path.h"
#include "runtime/log.h"
#include "startup/engine_startup.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vantor::test {

struct TMaterialLog : TTextLineWriter {
    // Each line gets a trailing newline, so expected logs are written as newline-terminated text.
    void WriteLine(const std::string& line) override { lines += line + "\n"; }
    std::string lines;
};

class MaterialTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitializeEngine();
        auto capture = std::make_unique<TMaterialLog>();
        log_ = capture.get();
        old_ = SetStandardOutput(std::move(capture));
    }
    void TearDown() override {
        SetStandardOutput(std::move(old_));
        ClearAbstractPaths();
    }

    // Writes a material file and loads it.
    Ref<TMaterial> Load(const std::string& text, const std::string& file = "test.mat") {
        return LoadMaterial(dir_.Write(file, text));
    }
    std::string Log() const { return log_->lines; }
    void ClearLog() { log_->lines.clear(); }

    TempDir dir_;
    TMaterialLog* log_ = nullptr;
    std::unique_ptr<TTextLineWriter> old_;
};

} // namespace vantor::test
