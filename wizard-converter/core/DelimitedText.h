#pragma once
#include <string>
#include <string_view>

// The one cleaning rule of a text written between delimiters (a quoted name
// or value, a *...* text): a control character becomes a blank and the
// delimiter its stand-in, so that no text can end early or split its command.
// The same text always cleans the same way: a reference matches its
// definition.
constexpr char kQuoteStandIn = '\'';    // for " in a quoted text
constexpr char kAsteriskStandIn = '+';  // for * in a *...* text
struct TextMends {
    bool control = false;
    bool delimiter = false;
};
std::string CleanDelimitedText(std::string_view text, char delimiter, TextMends* mends = nullptr);
// Says what the cleaning did: "Warning:  <subject> holds a double quote,
// written as a single quote (')." and the like.
void ReportTextMends(int appendMessages, std::string& messageText, const std::string& subject, const TextMends& mends,
                     char delimiter);
