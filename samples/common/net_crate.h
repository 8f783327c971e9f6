#pragma once
// What the network samples share: the crate model both sides load by name
// (a unit box with its box-shaped .phy, written at start into a folder of
// this process's own and indexed), the port, and the chat lines printed.

#include "vantor.h"

#include <string>

namespace vantor::sample {

inline constexpr int kNetPort = 7777;
inline const std::string kCrateModel = "crate.gmf";

// Writes crate.gmf and crate.phy and registers their folder; false on failure.
bool RegisterCrateModel();

} // namespace vantor::sample
