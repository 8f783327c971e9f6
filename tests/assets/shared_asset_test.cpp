/*
 * Checks the generic shared-asset loader with a test-only note type. A loader registered for the
 * "NOTE" extension builds references, and LoadSharedAsset caches them under their AbstractPath
 * key. Each call returns a new handle on the cached reference and logs "Loading note" once per
 * actual read. Freeing removes the reference from the cache, and failures leave it empty, each
 * with its own warning.
 */
#include "assets/shared_asset.h"

#include "startup/engine_startup.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

// A kind of asset made only for the test: notes read from ".note" files.
class TNoteReference;
class TNote : public TSharedHandle<TNoteReference> {
  public:
    using TSharedHandle::TSharedHandle;
};
class TNoteReference : public TSharedReference {
  public:
    // Both counters are static and shared by all tests, so tests compare against their value at
    // the start.
    ~TNoteReference() override { ++destroyed; }
    Ref<TNote> Instance() { return MakeRef<TNote>(this, 0); }
    // The reference leaves the cache under its own name before the name is cleared, so a later
    // load of that path reads the file again.
    void Free() override {
        TReferenceCache<TNoteReference>::Remove(name, this);
        ++freed;
        name.clear();
    }
    static inline int freed = 0, destroyed = 0;
};
struct TNoteLoader {
    Ref<TNoteReference> Load(const std::string& path) {
        ++loads;
        // Anything that is not a regular file, or that ends in "bad.note", fails so that the
        // failure paths can be driven.
        if (FileType(path) != FILETYPE_FILE || path.ends_with("bad.note")) return nullptr;
        return MakeRef<TNoteReference>();
    }
    int loads = 0;
};

Ref<TNote> LoadNote(const std::string& path, int flags = 0) {
    // "note" is the word the loader puts into its log and warning lines.
    return LoadSharedAsset<TNoteReference, TNote, TNoteLoader>(path, flags, "note");
}

// Captures the printed lines.
struct TCapture : TTextLineWriter {
    void WriteLine(const std::string& line) override { lines += line + "\n"; }
    std::string lines;
};

class SharedAssetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitializeEngine();
        // Registered in upper case while the files use ".note", so extension matching must ignore
        // case.
        TLoaderRegistry<TNoteLoader>::Register("NOTE", loader_);
        auto capture = std::make_unique<TCapture>();
        log_ = capture.get();
        // The previous writer is kept and put back in TearDown, so the capture lasts only for one
        // test.
        old_ = SetStandardOutput(std::move(capture));
        dir_.Write("a.note", "x");
        dir_.Write("bad.note", "x");
        dir_.Write("a.unknown", "x");
    }
    void TearDown() override { SetStandardOutput(std::move(old_)); }

    std::shared_ptr<TNoteLoader> loader_ = std::make_shared<TNoteLoader>();
    test::TempDir dir_;
    // Declared after dir_, so relative names resolve inside the temporary folder, and the working
    // directory is restored before the folder goes.
    test::ScopedWorkingDir cwd_{dir_.str()};
    TCapture* log_ = nullptr;
    std::unique_ptr<TTextLineWriter> old_;
};

TEST_F(SharedAssetTest, SecondLoadSharesTheReferenceUntilTheLastUserGoes) {
    const int freedBefore = TNoteReference::freed;
    Ref<TNote> a = LoadNote("A.note");
    // Both spellings resolve to the key of "a.note", so the loader runs once.
    Ref<TNote> b = LoadNote("a.NOTE");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->reference.get(), b->reference.get());
    // The refcount counts handles, here a and b.
    EXPECT_EQ(a->reference->refcount, 2);
    EXPECT_EQ(loader_->loads, 1);
    const std::string key = AbstractPath("a.note");
    EXPECT_EQ(a->reference->name, key);
    EXPECT_EQ(log_->lines, "Loading note \"" + key + "\"...\n");

    a = nullptr;
    // Dropping one of two handles leaves the reference cached.
    EXPECT_NE(TReferenceCache<TNoteReference>::Find(key), nullptr);
    b->Release(); // an explicit free, then destruction: one release only
    EXPECT_EQ(TNoteReference::freed, freedBefore + 1);
    EXPECT_EQ(TReferenceCache<TNoteReference>::Find(key), nullptr);
    b = nullptr;
    EXPECT_EQ(TNoteReference::freed, freedBefore + 1);

    // Read again once nobody holds it.
    Ref<TNote> c = LoadNote("a.note");
    // The second read shows that the cache had truly let go.
    EXPECT_EQ(loader_->loads, 2);
}

TEST_F(SharedAssetTest, FailuresLogTheirMessagesAndCacheNothing) {
    struct Case {
        std::string path;
        int flags;
        std::string log;
    };
    const std::string bad = AbstractPath("bad.note"), unknown = AbstractPath("a.unknown");
    // A missing path is quoted as passed, and LOAD_QUIET silences it. An unknown extension is
    // reported even when quiet. For a file that fails to parse, quiet drops only the warning and
    // not the loading line.
    const Case cases[] = {
        {"missing.note", 0, "Warning: Failed to load note \"missing.note\": Path not found.\n"},
        {"missing.note", LOAD_QUIET, ""},
        {"a.unknown", LOAD_QUIET,
         "Warning: Failed to load note \"" + unknown + "\": No loader available for extension.\n"},
        {"bad.note", 0,
         "Loading note \"" + bad + "\"...\nWarning: Failed to load note \"" + bad + "\".\n"},
        {"bad.note", LOAD_QUIET, "Loading note \"" + bad + "\"...\n"},
    };
    for (const Case& c : cases) {
        log_->lines.clear();
        EXPECT_FALSE(LoadNote(c.path, c.flags)) << c.path;
        EXPECT_EQ(log_->lines, c.log) << c.path << " flags " << c.flags;
    }
    EXPECT_EQ(TReferenceCache<TNoteReference>::Find(bad), nullptr);
}

} // namespace
} // namespace vantor
