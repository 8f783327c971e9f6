/*
 * Holds one counter that every hierarchy change bumps and readers compare against.
 */
#include "scene/hierarchy_stamp.h"

namespace vantor {

namespace {
unsigned stamp = 0;
} // namespace

unsigned HierarchyStamp() {
    return stamp;
}

void NoteHierarchyChange() {
    // Unsigned, so after its maximum it wraps to zero instead of overflowing.
    ++stamp;
}

} // namespace vantor
