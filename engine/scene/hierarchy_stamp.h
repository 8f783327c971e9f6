#pragma once
// Counts changes to the entity hierarchy anywhere: parents and children,
// hide state, freeing. Data laid out from a hierarchy (posed skeletons)
// checks the layout against the entities only after the count moved.

namespace vantor {

unsigned HierarchyStamp();
void NoteHierarchyChange();

} // namespace vantor
