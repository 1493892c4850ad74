#pragma once
#include <string>

class CFile;

// Helpers shared by the readers of measure lists and reference tables.
namespace table_file {

// heading, "From File: ", path, "\r\n", "\r\n\t", message, "\r\n\r\n": the
// report of a read error that the table readers log and show.
std::string ReadErrorText(const std::string& heading, const std::string& path, const std::string& message);

// Appends text to the caller's open log as it is (no stamp); a null log
// takes nothing, and a failed write is dropped.
void WriteToLog(CFile* log, const std::string& text);

// A warning box without owner and with the system's default caption.
void ShowWarning(const std::string& text);

}  // namespace table_file
