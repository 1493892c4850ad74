#pragma once
#include <array>
#include <optional>
#include <string>

// Rules of the form's handlers that need no widget.
namespace curvato {

// "guess": the ImpactID composed from the base and measure hourly file
// names, when both hold "-c" before their first "-m"; nothing otherwise.
std::optional<std::string> GuessImpactID(const std::string& baseFile, const std::string& measureFile);

// A hourly file chosen in the open dialog as the form stores it: without the
// data root when the path begins with it, at most 255 characters.
std::string StoredHourlyPath(const std::string& chosenPath, const std::string& dataRoot);

// The five weights of a preset of "Running Average weight options".
std::array<std::string, 5> WeightPreset(int item);

// The text of "info".
std::string InformationText();

}  // namespace curvato
