// MirvaneViewer: one copy per program file, the splash window while the main
// window starts, then the message loop.
#include <QApplication>
#include <QDir>

#include "browser/ui/Form1.h"
#include "browser/ui/KeychainSecretStore.h"
#include "browser/ui/SingleInstance.h"
#include "browser/ui/SplashScreen.h"
#include "platform/Paths.h"
#include "platform/qt/Choosers.h"
#include "platform/qt/QtMessageSink.h"

// QApplication is built first because the widgets and the event loop depend on it; the result of
// exec() becomes the exit code.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    plat::QtMessageSink messageBoxes;
    plat::ScopedMessageSink sink(&messageBoxes);
    const std::string folder = plat::ExecutableFolder();
    SingleInstance instance(QApplication::applicationFilePath(), QString::fromStdString(mirvane::PelinorFolder()));
    // Ends with code 0 before the splash is shown or the settings are loaded.
    if (instance.CheckPreviousInstance()) return 0;

    TSplashScreen splash;
    splash.show();
    // The message loop starts only at exec(), so waiting events are handled by hand here;
    // otherwise the splash could stay unpainted while the form is built.
    app.processEvents();
    splash.repaint();
    QApplication::setApplicationName("Pelinor");

    auto secrets = mirvane::MakeSecretStore();
    mirvane::ModalServerDialog serverDialog;
    mirvane::DialogColorChooser colors;
    mirvane::DesktopUrlOpener urls;
    mirvane::ModalPopup popups;
    mirvane::BrowserEnvironment env;
    env.program = mirvane::LoadProgramSettings(plat::JoinPath(folder, mirvane::kProgramSettingsFile));
    env.programFolder = folder;
    env.secrets = secrets.get();
    env.serverDialog = &serverDialog;
    env.colors = &colors;
    env.urls = &urls;
    env.splash = &splash;
    env.popups = &popups;
    plat::QtChoosers choosers;
    env.choosers = &choosers;
    mirvane::EscapeKeyPoll escape;
    env.cancel = &escape;
    // env holds plain pointers to the locals above. They are declared before the form, so they are
    // destroyed after it; keep that order when adding a service.
    TForm1 form(env);
    splash.hide();
    instance.SetMainWindow(&form);
    form.show();
    return app.exec();
}
