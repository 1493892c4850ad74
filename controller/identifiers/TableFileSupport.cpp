#include "controller/identifiers/TableFileSupport.h"

#include "platform/File.h"
#include "platform/Messages.h"

namespace table_file {

std::string ReadErrorText(const std::string& heading, const std::string& path, const std::string& message)
{
    return heading + "From File: " + path + "\r\n" + "\r\n\t" + message + "\r\n" + "\r\n";
}

void WriteToLog(CFile* log, const std::string& text)
{
    if (log == nullptr || text.empty())
        return;
    // A log that cannot take the line must not abort the read it reports on.
    try {
        log->Write(text.data(), static_cast<unsigned>(text.size()));
    } catch (CFileException* e) {
        e->Delete();
    }
}

void ShowWarning(const std::string& text)
{
    // An ownerless box without a caption of its own is captioned "Error".
    MessageBox(text, "Error", MB_ICONWARNING);
}

}  // namespace table_file
