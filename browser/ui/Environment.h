#pragma once
#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "browser/core/ProgramSettings.h"
#include "browser/core/UserSettings.h"

class TServerDiag;
namespace plat {
class Choosers;
}
class QDialog;

// What the main window is given from outside: program settings, folders and
// the small interfaces that tests replace with scripted recorders.
namespace mirvane {

// Lines of the splash window.
class StartupLog {
public:
    virtual ~StartupLog() = default;
    virtual void AddLine(const std::string& line) = 0;
};

// Shows the log-in dialog modally; true when it was confirmed with "Okay".
class ServerDialogRunner {
public:
    virtual ~ServerDialogRunner() = default;
    virtual bool Run(TServerDiag& dialog) = 0;
};

// The colour dialog; colours in the 0x00BBGGRR form. Empty when cancelled.
class ColorChooser {
public:
    virtual ~ColorChooser() = default;
    virtual std::optional<std::uint32_t> Choose(std::uint32_t initial) = 0;
};

// Hands a web address to the desktop.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void Open(const std::string& url) = 0;
};

// Shows a selection popup modally; true when it closed with "Okay".
class PopupRunner {
public:
    virtual ~PopupRunner() = default;
    virtual bool Run(QDialog& popup) = 0;
};

// Asked before each step of a long download whether the user asked to stop.
class CancelPoll {
public:
    virtual ~CancelPoll() = default;
    // A download starts: earlier requests no longer count.
    virtual void Begin() {}
    virtual bool Cancelled() = 0;
};

struct BrowserEnvironment {
    ProgramSettings program;
    std::string programFolder;  // where the key files are
    SecretStore* secrets = nullptr;
    ServerDialogRunner* serverDialog = nullptr;
    ColorChooser* colors = nullptr;
    UrlOpener* urls = nullptr;
    StartupLog* splash = nullptr;  // may be null
    PopupRunner* popups = nullptr;
    plat::Choosers* choosers = nullptr;  // file choosers
    CancelPoll* cancel = nullptr;        // Esc during the group download
};

// The desktop's own implementations.
class ModalServerDialog : public ServerDialogRunner {
public:
    bool Run(TServerDiag& dialog) override;
};
class DialogColorChooser : public ColorChooser {
public:
    std::optional<std::uint32_t> Choose(std::uint32_t initial) override;
};
class ModalPopup : public PopupRunner {
public:
    bool Run(QDialog& popup) override;
};
// Esc pressed in any window of the program; pending events run at each poll.
class EscapeKeyPoll : public QObject, public CancelPoll {
public:
    EscapeKeyPoll();
    void Begin() override;
    bool Cancelled() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool pressed_ = false;
};
class DesktopUrlOpener : public UrlOpener {
public:
    void Open(const std::string& url) override;
};

// Waits while the windows keep painting.
void WaitMs(int ms);

}  // namespace mirvane
