#pragma once
// Files carried inside the program, opened as "incbin::" + name.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/stream.h"

namespace vantor {

struct TEmbeddedFile {
    std::string name;
    const void* data = nullptr;
    size_t length = 0;
};

// The first registration of a name wins; the bytes must live as long as the
// program.
void RegisterEmbeddedFile(const std::string& name, const void* data, size_t length);
// Exact, case-sensitive; null when absent.
const TEmbeddedFile* FindEmbeddedFile(const std::string& name);
// The registered names that begin with prefix, sorted.
std::vector<std::string> EmbeddedFileNames(const std::string& prefix);

// "incbin": a read-only memory stream over the registered bytes.
class TIncbinStreamFactory : public TStreamFactory {
  public:
    Ref<TStream> CreateStream(const std::string& url, const std::string& protocol,
                              const std::string& path, bool readable, bool writeable) override;
};

} // namespace vantor
