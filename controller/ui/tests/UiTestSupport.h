#pragma once
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "controller/runs/SimvraCOM.h"
#include "controller/ui/KestrunDlg.h"
#include "outside/engine/SimvraStandIn.h"
#include "controller/ui/SelectionsPage.h"
#include "controller/ui/SimOpsPage.h"
#include "platform/qt/Choosers.h"
#include "platform/qt/testing/QtTestSupport.h"
#include "platform/testing/TestSupport.h"
#include "tools/sample-workspace/SampleWorkspace.h"

namespace ui_test {

// Keeps the arguments of every main run the pages ask for; runs nothing
// unless told to pass the call on to the controller.
class RecordingRunner : public CAnalysisRunner {
public:
    struct Call {
        RunMeasureAnalysisArgs args;
        int missingFileWaitMs;     // the controller's wait during the call
        bool searchesDirectories;  // the controller's search target during the call
        bool mainWindowEnabled;
    };
    bool RunMeasureAnalysis(CAnalysisController& c, const RunMeasureAnalysisArgs& a) override {
        calls.push_back({a, c.m_iMissingFileWaitMs, c.m_bSelectFromDirectoryStructure,
                         a.window ? static_cast<CQtParentWnd*>(a.window)->Window()->isEnabled() : true});
        if (during) during(c, a);
        results.push_back(passOn ? CAnalysisRunner::RunMeasureAnalysis(c, a) : true);
        return results.back();
    }
    std::vector<Call> calls;
    std::vector<bool> results;
    std::function<void(CAnalysisController&, const RunMeasureAnalysisArgs&)> during;
    bool passOn = false;
};

// The true step flags of a call: argument numbers among 3 to 12 and 18 to 21.
inline std::set<int> TrueFlags(const RunMeasureAnalysisArgs& a) {
    const bool flags[] = {a.listRuns,       a.writeBatch,          a.runBatch,       a.checkWeighted,
                          a.reweight,       a.includeCompleteRuns, a.checkImpactIDs, a.callCurvato,
                          a.copyOutputDirs, a.reweightAllExisting};
    std::set<int> set;
    for (int i = 0; i < 10; ++i)
        if (flags[i]) set.insert(i + 3);
    const bool late[] = {a.showCancelDialog, a.loadDatabase, a.deleteImpacts, a.interactiveLoadShapes};
    for (int i = 0; i < 4; ++i)
        if (late[i]) set.insert(i + 18);
    return set;
}

// A sample workspace with its INI in this process's per-user folder, a
// selection file beside the program when given, and the main window over it
// with scripted choosers and a recording run seam.
class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        qt_testing::Application();
        testing_support::Messages().Clear();
        options.userDataDir = testing_support::UserDataRoot();
        options.ini[{"preferences", "ExpertInterface"}] = "TRUE";
        SetSimvraCOMCreator([] { return std::unique_ptr<ISimvraCOM>(new CSimvraStandIn); });
    }
    void TearDown() override {
        dialog.reset();
        SetSimvraCOMCreator({});
        testing_support::Messages().Clear();
    }

    // Writes the workspace (and selectionFile as "QltSel.ini" unless it is
    // null) and opens the main window on it.
    void Open(const char* selectionFile = "") {
        std::filesystem::remove(testing_support::UserDataRoot() + "/Tresk_v3_0/Kestrun.ini");
        ASSERT_TRUE(sample_workspace::WriteWorkspace(dir.Path(), options, w));
        if (selectionFile) testing_support::WriteFile(w.programDir + "/QltSel.ini", selectionFile);
        KestrunSetup setup;
        setup.programPath = w.programPath;
        setup.choosers = &choosers;
        setup.runner = &runner;
        dialog = std::make_unique<CKestrunDlg>(setup);
        dialog->OnInitDialog();
        dialog->show();
    }

    CKestrunPropSht& Sheet() { return dialog->m_propSheet; }
    CAnalysisController& Controller() { return *Sheet().m_analysisController; }
    CSelectionsPage& Selections() { return *Sheet().m_selectionsPage; }
    CSimOpsPage& SimOps() {
        Sheet().setCurrentWidget(Sheet().m_simOpsPage);
        return *Sheet().m_simOpsPage;
    }
    template <class W = QWidget>
    W* Control(QWidget& page, int id) {
        auto* w = page.findChild<W*>(QString::number(id));
        EXPECT_NE(w, nullptr) << id;
        return w;
    }
    void Click(QWidget& page, int id) { Control<QAbstractButton>(page, id)->click(); }

    static std::vector<std::string> Selected(QListWidget* list) {
        std::vector<std::string> out;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected()) out.push_back(list->item(i)->text().toStdString());
        return out;
    }
    static std::vector<std::string> Flagged(const CNameField& field) {
        std::vector<std::string> out;
        for (size_t i = 0; i < field.m_saValues.size(); ++i)
            if (field.m_abSelected[i]) out.push_back(field.m_saValues[i]);
        return out;
    }

    testing_support::TempDir dir{"kestrun-ui"};
    sample_workspace::WorkspaceOptions options;
    sample_workspace::Workspace w;
    plat::ScriptedChoosers choosers;
    RecordingRunner runner;
    std::unique_ptr<CKestrunDlg> dialog;
};

}  // namespace ui_test
