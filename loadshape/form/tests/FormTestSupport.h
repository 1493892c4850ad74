#pragma once
#include <QApplication>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "loadshape/core/Frame.h"
#include "loadshape/core/ProcessorState.h"
#include "loadshape/form/Form1.h"
#include "platform/qt/Choosers.h"
#include "platform/qt/testing/QtTestSupport.h"
#include "platform/testing/TestSupport.h"
#include "tools/loadshape-inputs/LoadShapeInputs.h"

namespace form_test {

// One application for the whole test program, on the offscreen platform
// unless the caller chose another.
inline QApplication& Application() { return qt_testing::Application(); }

inline std::vector<std::string> CommandLine(const std::vector<std::string>& values) {
    std::vector<std::string> arguments{"Curvato"};
    arguments.insert(arguments.end(), values.begin(), values.end());
    return arguments;
}

using Values = std::function<std::vector<std::string>(const loadshape_inputs::Workspace&)>;

// The workspace's eleven values and "/LOADONLY".
inline std::vector<std::string> LoadOnly(const loadshape_inputs::Workspace& workspace) {
    auto values = workspace.values;
    values.push_back("/LOADONLY");
    return values;
}

// The processor started on a generated workspace as the program starts it
// in its interactive mode, and its form.
struct FormRun {
    explicit FormRun(const Values& values = LoadOnly, const loadshape_inputs::WorkspaceOptions& options = {}) {
        Application();
        testing_support::Messages().Clear();
        workspace = loadshape_inputs::WriteWorkspace(dir.Path(), options);
        state = std::make_unique<curvato::ProcessorState>();
        curvato::StartProcessor(*state, CommandLine(values(workspace)), workspace.iniPath);
        form = std::make_unique<curvato::TForm1>(*state, workspace.iniPath, choosers);
    }

    testing_support::TempDir dir{"curvato-form"};
    // Answers the form's "..." buttons; no real dialog opens.
    plat::ScriptedChoosers choosers;
    loadshape_inputs::Workspace workspace;
    std::unique_ptr<curvato::ProcessorState> state;
    std::unique_ptr<curvato::TForm1> form;
};

// Lets the events of a running program happen: pending ones, and the
// deferred deletions (of chart items) that only an event loop performs.
inline void LetEventsHappen() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// Where screenshots of the form are kept for a person to look at.
inline std::string ScreenshotFolder() { return qt_testing::ScreenshotFolder(); }

}  // namespace form_test
