#pragma once
// Walks an engine list from a script (exposed as TListEnum). The walk takes
// the list's elements when it starts, so freeing elements on the way is
// safe; entities freed meanwhile are skipped.

#include "core/object.h"
#include "scene/entity.h"
#include "scene/list.h"

#include <cstddef>
#include <vector>

namespace vantor {

class TListEnumWrapper : public TObject {
  public:
    template <class T> TListEnumWrapper* Init(TList<T>& list) {
        _enum.clear();
        next_ = 0;
        list.ForEach([this](T* value) { _enum.emplace_back(value); });
        return this;
    }
    // The next live element, or null at the end.
    TObject* NextObject();
    int HasNext();
    TListEnumWrapper* ObjectEnumerator() { return this; }

    std::vector<Ref<TObject>> _enum;

  private:
    void SkipFreed();
    size_t next_ = 0;
};

// A new walk over list.
template <class T> Ref<TListEnumWrapper> ListEnum(TList<T>& list) {
    Ref<TListEnumWrapper> wrapper = MakeRef<TListEnumWrapper>();
    wrapper->Init(list);
    return wrapper;
}

} // namespace vantor
