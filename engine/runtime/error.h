#pragma once
// The engine's one exception type: a run-time error that, unless a caller
// catches it, ends the program with exit status -1.

#include <stdexcept>
#include <string>

namespace vantor {

class TRuntimeError : public std::runtime_error {
public:
    explicit TRuntimeError(const std::string& text) : std::runtime_error(text) {}
};

// Raises the engine's run-time error with the given text.
[[noreturn]] void RuntimeError(const std::string& text);

// Runs an application entry: an uncaught run-time error is written to
// standard error and the process exits with -1 (seen as 255).
int RunGuarded(int (*entry)());

} // namespace vantor
