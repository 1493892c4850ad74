#pragma once
#include <functional>
#include <string>

class CFile;
class CTextioFile;

// Helpers shared by the readers of measure lists and reference tables.
namespace table_file {

constexpr int kEndOfFileError = 3;  // CTextioException code of a read past the end

// What a read raised: a CTextioException (its code and message) or the
// stream's CFileException (code -1).
struct ReadError {
    bool raised = false;
    int code = 0;
    std::string message;
};

// Runs read and catches the errors of text record files, so that none
// escapes a reader: the controller constructs its readers without catching.
ReadError CatchReadErrors(const std::function<void()>& read);

// Opens path to read; shows "Error opening file: <path>" when that fails.
bool OpenToRead(CTextioFile& file, const std::string& path);

// Values of a file read as a stream: each value, then every blank and comma
// after it, so that empty cells and line ends carry no meaning.
class ValueStream {
public:
    explicit ValueStream(CTextioFile& file) : m_file(file) {}
    int Integer();
    std::string Text();

private:
    CTextioFile& m_file;
};

// Takes the rest of the current line, its line feed included, so that the
// next read starts on the next line.
void SkipRestOfLine(CTextioFile& file);

// heading, "From File: ", path, "\r\n", "\r\n\t", message, "\r\n\r\n": the
// report of a read error that the table readers log and show.
std::string ReadErrorText(const std::string& heading, const std::string& path, const std::string& message);

// Appends text to the caller's open log as it is (no stamp); a null log
// takes nothing, and a failed write is dropped.
void WriteToLog(CFile* log, const std::string& text);

// A warning box without owner and with the system's default caption.
void ShowWarning(const std::string& text);

}  // namespace table_file
