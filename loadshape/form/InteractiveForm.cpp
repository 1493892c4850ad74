#include "loadshape/form/InteractiveForm.h"

#include <QApplication>
#include <QScreen>
#include <clocale>
#include <memory>

#include "loadshape/core/Frame.h"
#include "loadshape/core/Messages.h"
#include "loadshape/form/Form1.h"
#include "platform/Paths.h"
#include "platform/qt/Choosers.h"
#include "platform/qt/QtMessageSink.h"

namespace curvato {

int RunInteractiveForm(const std::vector<std::string>& arguments, const std::string& iniPath) {
    // Qt sees only the program's name: the processor's arguments are its own.
    std::string program = arguments.empty() ? std::string("Curvato") : arguments.front();
    int argc = 1;
    char* argv[] = {program.data(), nullptr};
    QApplication application(argc, argv);
    // Qt takes the process locale from the environment; numbers stay in C.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(kProgramTitle);
    plat::SetAppCaption(kProgramTitle);
    plat::QtMessageSink sink;
    plat::ScopedMessageSink dialogs(&sink);

    auto state = std::make_unique<ProcessorState>();
    state->ProgramFolder = plat::ExecutableFolder();
    StartProcessor(*state, arguments, iniPath);
    // Abort in a message of the start-up ends the program before the form runs.
    if (state->EndRequested) return 0;

    plat::QtChoosers choosers;
    TForm1 form(*state, iniPath, choosers);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        form.move(screen->availableGeometry().center() - form.rect().center());
    form.show();
    form.ShowStartInformation();
    if (state->EndRequested) return 0;
    QApplication::exec();
    return 0;
}

}  // namespace curvato
