#pragma once
// The cache of loaded assets of one kind: resolved path -> reference. The
// cache does not own its references; a reference removes itself when its
// last user releases it.

#include <string>
#include <unordered_map>

namespace vantor {

template <class TReference> class TReferenceCache {
  public:
    static TReference* Find(const std::string& key) {
        auto it = Map().find(key);
        return it == Map().end() ? nullptr : it->second;
    }
    static void Insert(const std::string& key, TReference* ref) { Map()[key] = ref; }
    // Removes the entry only when it is this reference: a newer load of the
    // same path may have replaced it.
    static void Remove(const std::string& key, const TReference* ref) {
        auto it = Map().find(key);
        if (it != Map().end() && it->second == ref) Map().erase(it);
    }
    static size_t Count() { return Map().size(); }

  private:
    static std::unordered_map<std::string, TReference*>& Map() {
        static std::unordered_map<std::string, TReference*> map;
        return map;
    }
};

} // namespace vantor
