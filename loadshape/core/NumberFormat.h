#pragma once
#include <string>
#include <string_view>

// Number texts of the load-shape processor. Always the C locale.
namespace curvato {

// Shortest text with at most 15 significant digits: fixed notation for
// magnitudes in [0.0001, 1e15), otherwise "1.5E-5" / "1E15" style.
std::string GeneralNumberFormat(double value);
// The same text appended to out.
void AppendGeneralNumber(std::string& out, double value);

// Fixed notation with the given number of decimals after rounding to 15
// significant digits; no minus sign on a value that shows as zero.
std::string FixedNumberFormat(double value, int decimals);

// A whole text (blanks around it allowed) read as a decimal number with an
// optional exponent. False for anything else, including "inf", "nan" and hex.
bool ParseNumberText(std::string_view text, double& value);

}  // namespace curvato
