#pragma once
#include <memory>
#include <string>

#include "outside/norvik/Store.h"

namespace norvik {

// Reads a fixture building into a new store; on an error the answer is null
// and error names the file and line. The text form (path given only to name
// it in errors and to place INCLUDE files) serves the tests.
std::unique_ptr<Store> LoadFixtureFile(const PropertyTable& table, const std::string& path, std::string& error);
std::unique_ptr<Store> LoadFixtureText(const PropertyTable& table, const std::string& text, const std::string& path,
                                       std::string& error);

// Seconds since 1970 of a date "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM:SS" (UTC);
// false when the text is no such date.
bool ParseDate(const std::string& text, long& seconds);

}  // namespace norvik
