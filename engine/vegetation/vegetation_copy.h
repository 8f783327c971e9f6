#pragma once
// A terrain copy's vegetation: the layers' models and settings, every
// instance, and a body of its own per layer with collision.

namespace vantor {

class TQuadTree;

// `to` is a fresh tree of the same size.
void CopyVegetation(TQuadTree& from, TQuadTree& to);

} // namespace vantor
