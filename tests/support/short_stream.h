#pragma once
// A stream that ends long before the size it states, as a damaged package
// entry does, opened by name ("incbin::short/<name>") so that readers which
// take a path meet it.

#include "platform/stream.h"
#include "runtime/stream_protocols.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace vantor::test {

class TShortStream : public TStream {
  public:
    TShortStream(std::string bytes, int64_t stated) : bytes_(std::move(bytes)), stated_(stated) {}

    int64_t Read(void* buffer, int64_t count) override {
        largestRead = std::max(largestRead, count);
        const int64_t n = std::clamp<int64_t>(int64_t(bytes_.size()) - pos_, 0, count);
        std::memcpy(buffer, bytes_.data() + pos_, size_t(n));
        pos_ += n;
        if (n < count) ++shortReads;
        return n;
    }
    int64_t Write(const void*, int64_t) override { return 0; }
    // A reader that ignored failed reads would loop for ever; after a few
    // the stream claims its end, so that such a reader fails its test
    // instead of hanging it.
    int64_t Pos() override { return shortReads > kPatience ? stated_ : pos_; }
    int64_t Size() override { return stated_; }
    int64_t Seek(int64_t pos) override {
        pos_ = std::clamp<int64_t>(pos, 0, int64_t(bytes_.size()));
        return pos_;
    }

    int shortReads = 0;
    // What readers asked for at once: a reader that sized its buffer by the
    // stated size asks for all of it.
    int64_t largestRead = 0;

  private:
    static constexpr int kPatience = 100;
    std::string bytes_;
    int64_t pos_ = 0;
    int64_t stated_;
};

// Hands out the streams registered under their names, each from its start.
class TShortStreamFactory : public TStreamFactory {
  public:
    Ref<TStream> CreateStream(const std::string&, const std::string& protocol,
                              const std::string& path, bool, bool writeable) override {
        const auto it = streams.find(path);
        if (protocol != "incbin" || writeable || it == streams.end()) return nullptr;
        it->second->Seek(0);
        return it->second;
    }
    std::map<std::string, Ref<TShortStream>> streams;
};

// Serves `bytes` as "incbin::short/<name>" with the stated size; returns the
// stream so that a test can count the reads past its end.
inline Ref<TShortStream> ServeShortStream(const std::string& name, std::string bytes,
                                          int64_t stated) {
    static Ref<TShortStreamFactory> factory = [] {
        InitializeStreamProtocols();
        auto made = MakeRef<TShortStreamFactory>();
        RegisterStreamFactory(made);
        return made;
    }();
    auto stream = MakeRef<TShortStream>(std::move(bytes), stated);
    factory->streams["short/" + name] = stream;
    return stream;
}

} // namespace vantor::test
