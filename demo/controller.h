#pragma once
// Reserved for the demo's input controller; it holds nothing yet.

namespace tamblor {

class TController {
  public:
    TController() = default;
    ~TController() = default;
};

} // namespace tamblor
