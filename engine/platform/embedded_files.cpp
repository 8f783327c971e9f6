/*
 * Keeps a process-wide table of byte blocks compiled into the program, sorted by name. Callers can
 * look blocks up by exact name or by name prefix, or open them as read-only streams through the
 * "incbin" protocol. The table is a function-local static, so registrations made from static
 * initialisers in other files find it already built.
 */
#include "platform/embedded_files.h"

#include <map>

namespace vantor {

namespace {

std::map<std::string, TEmbeddedFile>& Registry() {
    static std::map<std::string, TEmbeddedFile> registry;
    return registry;
}

} // namespace

void RegisterEmbeddedFile(const std::string& name, const void* data, size_t length) {
    // try_emplace leaves an existing entry and its pointer untouched, so earlier FindEmbeddedFile
    // results stay valid.
    Registry().try_emplace(name, TEmbeddedFile{name, data, length});
}

const TEmbeddedFile* FindEmbeddedFile(const std::string& name) {
    const auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : &it->second;
}

std::vector<std::string> EmbeddedFileNames(const std::string& prefix) {
    std::vector<std::string> names;
    // The map is sorted, so the names with the prefix form one run starting at lower_bound, and
    // the loop stops at the first name outside it. An empty prefix lists every name.
    for (auto it = Registry().lower_bound(prefix);
         it != Registry().end() && it->first.starts_with(prefix); ++it)
        names.push_back(it->first);
    return names;
}

Ref<TStream> TIncbinStreamFactory::CreateStream(const std::string&, const std::string& protocol,
                                                const std::string& path, bool, bool writeable) {
    // The readable flag is not consulted; any request to write gets null.
    if (protocol != "incbin" || writeable) return nullptr;
    const TEmbeddedFile* file = FindEmbeddedFile(path);
    if (!file) return nullptr;
    return MakeRef<TMemoryStream>(file->data, int64_t(file->length));
}

} // namespace vantor
