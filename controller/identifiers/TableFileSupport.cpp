/*
 * Supports the reading of table files by turning file exceptions into a returned error record,
 * stepping through the values of a line, and reporting problems to a log or the user.
 */
#include "controller/identifiers/TableFileSupport.h"

#include "controller/identifiers/TextioFile.h"
#include "platform/File.h"
#include "platform/Messages.h"

namespace table_file {

// Exceptions of other types pass through to the caller. The details are copied before Delete,
// because the exception object must not be used afterwards.
ReadError CatchReadErrors(const std::function<void()>& read) {
    ReadError error;
    try {
        read();
    } catch (CTextioException* e) {
        error = {true, e->m_nErrorCode, e->m_strMessage};
        e->Delete();
    } catch (CFileException* e) {
        error = {true, -1, e->GetErrorMessage()};
        e->Delete();
    }
    return error;
}

// The user has already been warned when this returns false, so a caller need not show a second
// message.
bool OpenToRead(CTextioFile& file, const std::string& path) {
    CFileException error;
    if (file.Open(path.c_str(), CTextioFile::modeRead, &error)) return true;
    ShowWarning("Error opening file: " + path);
    return false;
}

// Each read also steps to the next field, so calls must follow the column order of the line.
int ValueStream::Integer() {
    int value = static_cast<int>(m_file.ReadInteger(false, false));
    m_file.SkipToNextField(false);
    return value;
}

std::string ValueStream::Text() {
    std::string value = m_file.ReadString(true, true);
    m_file.SkipToNextField(false);
    return value;
}

void SkipRestOfLine(CTextioFile& file) {
    while (!file.IsEndOfLine()) file.GetChar();
}

std::string ReadErrorText(const std::string& heading, const std::string& path, const std::string& message) {
    return heading + "From File: " + path + "\r\n" + "\r\n\t" + message + "\r\n" + "\r\n";
}

void WriteToLog(CFile* log, const std::string& text) {
    // A null log means that nothing is logged, so callers may pass one without testing it.
    if (log == nullptr || text.empty()) return;
    // A log that cannot take the line must not abort the read it reports on.
    try {
        log->Write(text.data(), static_cast<unsigned>(text.size()));
    } catch (CFileException* e) {
        e->Delete();
    }
}

void ShowWarning(const std::string& text) {
    // An ownerless box without a caption of its own is captioned "Error".
    MessageBox(text, "Error", MB_ICONWARNING);
}

}  // namespace table_file
