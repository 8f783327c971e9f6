#pragma once
// The engine's one exception type: a run-time error that, unless a caller
// catches it, ends the program with exit status -1.

#include <stdexcept>
#include <string>

namespace vantor {

class TRuntimeError : public std::runtime_error {
  public:
    explicit TRuntimeError(const std::string& text, std::string hint = "")
        : std::runtime_error(text), hint_(std::move(hint)) {}
    // What the user can do about it, or "": shown before the text.
    const std::string& Hint() const { return hint_; }

  private:
    std::string hint_;
};

// Raises the engine's run-time error with the given text (and hint).
[[noreturn]] void RuntimeError(const std::string& text, const std::string& hint = "");

// Runs an application entry: an uncaught run-time error is written to
// standard error (its hint first, as a warning line) and the process exits
// with -1 (seen as 255). The hint is shown even with the log switched off.
int RunGuarded(int (*entry)());

} // namespace vantor
