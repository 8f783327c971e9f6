#pragma once
// Loaders by lower-case file extension, one registry per kind of asset
// (meshes, textures, materials). Loaders live for the whole program.

#include "platform/filesystem.h"

#include <map>
#include <memory>
#include <string>

namespace vantor {

template <class TLoader> class TLoaderRegistry {
  public:
    // Registers loader under ext (lower-cased); a later registration replaces
    // an earlier one for the same extension. Several extensions may share one
    // loader.
    static void Register(const std::string& ext, std::shared_ptr<TLoader> loader) {
        Loaders()[LowerAscii(ext)] = std::move(loader);
    }
    static TLoader* Find(const std::string& ext) {
        auto it = Loaders().find(LowerAscii(ext));
        return it == Loaders().end() ? nullptr : it->second.get();
    }
    // The loader for a path's extension.
    static TLoader* ForPath(const std::string& path) { return Find(ExtractExt(path)); }

  private:
    static std::map<std::string, std::shared_ptr<TLoader>>& Loaders() {
        static std::map<std::string, std::shared_ptr<TLoader>> loaders;
        return loaders;
    }
};

} // namespace vantor
