#pragma once
// The engine's stream protocols: "abstract", "zip"/"zip?" and "buf", plus the
// platform's "incbin".

#include "platform/stream.h"

namespace vantor {

// Registers the handlers once; later calls do nothing.
void InitializeStreamProtocols();

// "abstract::" + bare name: opens the indexed location for reading.
class TAbstractStreamFactory : public TStreamFactory {
  public:
    Ref<TStream> CreateStream(const std::string& url, const std::string& protocol,
                              const std::string& path, bool readable, bool writeable) override;
};

// "zip::" + package + "//" + entry, read-only and buffered. "zip?" falls back
// to the entry path as an ordinary name when the entry cannot be opened.
class TZipStreamFactory : public TStreamFactory {
  public:
    Ref<TStream> CreateStream(const std::string& url, const std::string& protocol,
                              const std::string& path, bool readable, bool writeable) override;
};

// "buf::" + url: the stream of `url` behind a 4096-byte read buffer.
class TBufferedStreamFactory : public TStreamFactory {
  public:
    Ref<TStream> CreateStream(const std::string& url, const std::string& protocol,
                              const std::string& path, bool readable, bool writeable) override;
};

} // namespace vantor
