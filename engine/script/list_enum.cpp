/*
 * SkipFreed moves next_ past entities whose valid flag is false, so HasNext and NextObject agree;
 * objects that are not entities are never skipped.
 */
#include "script/list_enum.h"

namespace vantor {

void TListEnumWrapper::SkipFreed() {
    while (next_ < _enum.size()) {
        const auto* entity = dynamic_cast<const TEntity*>(_enum[next_].get());
        if (!entity || entity->valid) return;
        ++next_;
    }
}

TObject* TListEnumWrapper::NextObject() {
    SkipFreed();
    return next_ < _enum.size() ? _enum[next_++].get() : nullptr;
}

int TListEnumWrapper::HasNext() {
    SkipFreed();
    return next_ < _enum.size() ? 1 : 0;
}

} // namespace vantor
