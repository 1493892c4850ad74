#pragma once
#include <cstdint>
#include <string>

// The line-field readers every text input of the processor goes through.
// Positions are 1-based and move along the line; 0 (or less) counts as 1. A
// field is read only while the position lies before the line's last
// character; at the last character or beyond the result is empty.
namespace curvato {

// Skips one blank at the position, then takes characters up to the next
// blank or the end; the position is left on that blank.
std::string NextBlankField(const std::string& line, int& position);
// The same with the comma as separator; blanks belong to the field.
std::string NextCommaField(const std::string& line, int& position);
// The next comma field as a number. status: 0 read, 1 no field left (0
// returned), 2 not a number (-999 returned).
double NextCommaReal(const std::string& line, int& position, std::uint8_t& status);
// Skips tabs, form feeds, CR, blanks and commas; then takes a double-quoted
// text (the position then moves on to the next comma) or characters up to
// the next of those five.
std::string NextQuotedField(const std::string& line, int& position);

// A whole text (blanks around it allowed) read as a decimal integer.
bool ParseIntegerText(const std::string& text, int& value);

// The text after the first occurrence of tag up to the next "-" (or the
// end); empty when tag does not occur.
std::string GetDashField(const std::string& text, const std::string& tag);

}  // namespace curvato
