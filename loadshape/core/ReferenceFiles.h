#pragma once
#include <string>
#include <vector>

// Output files of an earlier impact read back: its load shape or annual
// results, as a ".csv" file or, when only that exists, from its ".zip".
namespace curvato {

enum class ReferenceStatus { Loaded, Missing, Unreadable };

// stem is the path without ".csv" / ".zip" (for example ".../R.hourly"). The
// zip's entry named like the ".csv" file is read in memory, so nothing is
// extracted beside the archive.
ReferenceStatus LoadReferenceText(const std::string& stem, std::string& text);

// The lines of a text without their "\r\n" or "\n".
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace curvato
