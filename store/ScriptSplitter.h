#pragma once
#include <string>
#include <vector>

namespace halvern {

// The statements of a script: split at ";" outside quotes and comments,
// line comments dropped, blank statements skipped. A quote or comment left
// open at the end makes *error describe it.
std::vector<std::string> SplitScript(const std::string& text, std::string* error);

}  // namespace halvern
