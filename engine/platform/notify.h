#pragma once
// A modal message box that waits for the user.

#include <string>

namespace vantor {

// Shows text in a message box (an error box when serious != 0) and waits
// until it is dismissed. With VANTOR_NO_MSGBOX=1 in the environment the
// text goes to standard error instead and the call returns at once.
void Notify(const std::string& text, int serious = 0);

} // namespace vantor
