#pragma once
#include <string>

// The message channel of one conversion. The output file carries it; the
// loading of the records reports through it before any file is written.
struct ConversionMessages {
    int m_nAppendMessages;
    std::string& m_strMessageText;
};

// Appended to messageText (append nonzero) under the conversion heading, each
// message and each of its lines on a new line indented 23 blanks; with append
// 0 shown at once in a message box.
void ReportConversionMessage(int appendMessages, std::string& messageText, const std::string& message);
// The same through a channel (an output file is one).
inline void ReportConversionMessage(const ConversionMessages& channel, const std::string& message) {
    ReportConversionMessage(channel.m_nAppendMessages, channel.m_strMessageText, message);
}
