#pragma once
#include <string>

#include "platform/Messages.h"

// Shared by every test executable: its main() gives the process fresh
// per-user data and settings folders (XDG_DATA_HOME, XDG_CONFIG_HOME) and
// installs a recording message sink.
namespace testing_support {

// A temporary folder removed with everything in it when the object goes.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "tresk");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// The per-process per-user data folder that main() set up.
const std::string& UserDataRoot();
// The sink main() installed; tests Clear() it before they look.
plat::RecordingMessageSink& Messages();

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

}  // namespace testing_support
