#pragma once
// Named values that scripts and engine code hand to each other. A name's
// record disappears again once its number is 0, its string "" and its
// object null.

#include "core/object.h"

#include <cstddef>
#include <string>

namespace vantor {

void SetGlobalNumber(const std::string& name, float value);
// 0 when unset.
float GetGlobalNumber(const std::string& name);
void SetGlobalString(const std::string& name, const std::string& value);
// "" when unset.
std::string GetGlobalString(const std::string& name);
// The store keeps a counted reference to the object.
void SetGlobalObject(const std::string& name, TObject* value);
// Null when unset.
TObject* GetGlobalObject(const std::string& name);
// How many names hold a value.
size_t CountGlobalVariables();

} // namespace vantor
