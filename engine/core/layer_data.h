#pragma once
// State a higher layer keeps on a lower layer's object: the GL buffer of a
// vertex array, a camera's pass queues. The lower layer only owns and frees
// it; the higher one subclasses it and casts back.

namespace vantor {

class TLayerData {
  public:
    virtual ~TLayerData() = default;
};

} // namespace vantor
