/*
 * Tests the download of energy impacts into CSV files, for a group of measures and for the current
 * one, against a running database server. Most tests build the same list of three measures, queue
 * a file name in the scripted chooser, run the download and compare the file line by line. Others
 * end the server session or cancel between two measures, then check the messages, the file and the
 * state the window is left in. The last one compares prepared statements with unprepared ones on
 * the browser's connection. File names must be queued before the action that asks for them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <QStandardPaths>
#include <QTest>
#include <filesystem>

#include "browser/tests/BrowserTestSupport.h"
#include "browser/core/UserSettings.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/StringUtil.h"
#include "platform/TextFile.h"

using namespace browser_test;

namespace {

// The result of the read is dropped, so a file that cannot be read shows up in a test only as
// content that does not match.
std::string Bytes(const std::string& path) {
    std::string b;
    plat::ReadFileBytes(path, b);
    return b;
}

// Two local measures: an interactive-effects one and one without an impact ID.
const char* kLocalMeasures =
    "901,LOC-IE,Local IE measure,x,Src,x,SD,RET,,IMP-AC-01,,x,DirectIE,,,,,,,yes,ie_hvac,no,Com,PGE,"
    "HVAC,Cool,HVAC,AC,,,,,,,,,,Standard,,a,b,c,d\r\n"
    "902,LOC-NONE,No impacts,x,Src,x,SD,RET,,,,x,Standard,,,,,,,no,,no,Res,PGE,"
    "Ltg,IntLtg,ILtg,LED,,,,,,,,,,Standard,,a,b,c,d\r\n";

// A measure list of measure 1 and the two local measures, IOU PGE.
std::unique_ptr<TForm1> GroupOfThree(Harness& h, testing_support::TempDir& dir) {
    // The harness must outlive the returned form, so the tests declare it first. The import below
    // uses up one chooser request, which a test has to count before its own.
    auto form = h.Start();
    form->UserLevel = 4;
    form->PageControl1->setCurrentWidget(form->TabMeasures);
    const std::string file = dir / "local.csv";
    plat::WriteFileBytesAtomic(file, kLocalMeasures);
    h.choosers.Choose(file);
    std::string name, report;
    form->ImportMeasuresCsv(form->MeasuresPage->PgQ_MeasDefn, name, report);
    // A check that does not stop the test, since the ASSERT macros of GoogleTest need a function
    // that returns void.
    EXPECT_EQ(report, "2 measures added to the list.");
    // The group is measures 1, 2 and 902, in that order. The other imported measure, 901, stays in
    // the list behind the filter until a test names it in a filter of its own.
    form->MeasuresPage->PgQ_MeasDefn.SetFilter({{"Index", {"1", "2", "902"}}});
    // Filtering stays on from here, so tests that want another group call SetFilter alone.
    form->MeasuresPage->PgQ_MeasDefn.SetFiltered(true);
    // Limits each measure to its PGE rows. Measure 1 has three impacts, of which one is for PGE,
    // so it gives a single line in the file.
    form->ImpactsPage->cbDefIOU->setCurrentText("PGE");
    return form;
}

// The lines of a file without their CR LF.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find("\r\n", at);
        // Without a further CR LF, end is npos, and npos minus at is still larger than what is
        // left, so substr stops at the end of the text. A CR LF at the very end adds no empty
        // line: "a\r\n\r\nb\r\n" gives a, an empty line and b.
        out.push_back(bytes.substr(at, end - at));
        at = end == std::string::npos ? bytes.size() : end + 2;
    }
    return out;
}

}  // namespace

const char* kHeader =
    "\"MeasureID\",\"Index\",\"EnergyImpactID\",\"Version\",\"VersionSrc\",\"LastMod\",\"IOU\",\"BldgType\","
    "\"BldgVint\",\"BldgHVAC\",\"BldgLoc\",\"NormUnit\",\"NumUnits\",\"MeasArea\",\"ScalBasis\",\"ACustWBkWh\","
    "\"ACustWBkW\",\"ACustWBtherm\",\"AStdWBkWh\",\"AStdWBkW\",\"AStdWBtherm\",\"ACustEUkWh\",\"ACustEUkW\","
    "\"ACustEUtherm\",\"AStdEUkWh\",\"AStdEUkW\",\"AStdEUtherm\",\"ElecImpProfileID\",\"GasImpProfileID\","
    "\"BldgType_desc\",\"BldgVint_desc\",\"BldgLoc_desc\",\"IOUname\",";
const char* kMeasure1 =
    "\"LTG-LED-01\",\"1\",\"IMP-LED-01\",\"2024\",\"SRC-A\",\"2024-01-15\",\"PGE\",\"SFm\",\"v1\",\"hvA\",\"CZ1\","
    "\"Lamp\",\"1\",\"0\",\"Lamp\",\"10\",\"0.002\",\"-0.1\",\"8\",\"0.0016\",\"-0.08\",\"12\",\"0.003\",\"-0.2\","
    "\"9\",\"0.002\",\"-0.15\",\"E1\",\"G1\",\"Single Family\",\"Existing\",\"Climate zone 1\",\"Northern Gas and "
    "Electric\",";
const char* kMeasure2 =
    "\"LTG-LED-02\",\"5\",\"IMP-LED-02\",\"2024\",\"SRC-A\",\"2024-01-15\",\"PGE\",\"SFm\",\"v1\",\"hvA\",\"CZ1\","
    "\"Lamp\",\"1\",\"0\",\"Lamp\",\"30.0\",\"0.0075\",\"-0.50\",\"25.0\",\"0.0050\",\"-0.25\",\"13.5\",\"0.0030\","
    "\"-0.225\",\"12.0\",\"0.00240\",\"-0.120\",\"E1\",\"G1\",\"Single Family\",\"Existing\",\"Climate zone 1\","
    "\"Northern Gas and Electric\",";

TEST(GroupDownload, AGroupFileHoldsEveryMeasureAndAppendsRowsOnly) {
    Harness h;
    testing_support::TempDir dir("group");
    auto form = GroupOfThree(h, dir);
    const std::string file = dir / "group.csv";

    // Prepared on the measures tab: the options panel in group mode.
    testing_support::Messages().QueueAnswer(IDOK);
    // A click on a disabled Qt button does nothing, so the button is enabled by hand before it is
    // pressed.
    form->MeasuresPage->btnDownGroupImp->setEnabled(true);
    form->MeasuresPage->btnDownGroupImp->click();
    EXPECT_EQ(form->ImpactsPage->lblMeasSelected->text(), "number of measures selected: 3");
    EXPECT_TRUE(form->ImpactsPage->btnSaveGroupImpacts->isEnabled());
    EXPECT_FALSE(form->ImpactsPage->btnSaveCurrentImpacts->isEnabled());
    EXPECT_FALSE(form->ImpactsPage->panEnFilt->isHidden());

    h.choosers.Choose(file);
    form->ImpactsPage->btnSaveGroupImpacts->click();
    ASSERT_EQ(h.choosers.Requests().size(), 2u);  // the import, then the download
    EXPECT_EQ(h.choosers.Requests()[1].request.fileName, "Mirvane_EnergyImpacts_ILtg.csv");
    // The chooser opens where the user's documents are, then where the last file went.
    EXPECT_EQ(QString::fromStdString(h.choosers.Requests()[1].request.folder),
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // The folder of the chosen file is kept for the next chooser.
    EXPECT_EQ(form->CsvFolder(), dir.Path());
    EXPECT_EQ(form->StatusBar1->currentMessage().toStdString(), "Saved " + file);
    // Measure 902 has no impact ID: counted, no rows.
    const std::vector<std::string> waits(form->WaitHistory.end() - 2, form->WaitHistory.end());
    EXPECT_EQ(waits, (std::vector<std::string>{"1/3 (ESC to quit): Loading Energy Impact data ...",
                                               "2/3 (ESC to quit): Loading and Scaling Energy Impact data ..."}));
    const std::vector<std::string> lines = Lines(Bytes(file));
    // Two title lines, the IOU line, an empty line, the header and one row each for measures 1 and
    // 2.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "Tresk_Mirvane Database tables: Energy Impacts");
    // A result of 0 from rfind with start 0 means the line begins with this text. The time that
    // follows changes with each run, so only both ends of the line are compared.
    EXPECT_EQ(lines[1].rfind("This file created on ", 0), 0u);
    EXPECT_TRUE(plat::EndsWithNoCase(lines[1], " while connected to 127.0.0.1 as mirvaneviewer by Pelinor (v0.99.3)."));
    const std::vector<std::string> rest(lines.begin() + 2, lines.end());
    EXPECT_EQ(rest, (std::vector<std::string>{"Results for Energy Impact records with IOU = PGE", "", kHeader,
                                              kMeasure1, kMeasure2}));
    // Back in single-measure mode, on the first measure.
    EXPECT_FALSE(form->ImpactsPage->btnSaveGroupImpacts->isEnabled());
    // The group run has to hand the buttons back: saving a group goes off and saving the current
    // measure goes on. The second run below therefore enables the group button again before it
    // clicks.
    EXPECT_TRUE(form->ImpactsPage->btnSaveCurrentImpacts->isEnabled());
    EXPECT_EQ(form->ImpactsPage->lblMeasSelected->text(), "number of measures selected: 1");
    EXPECT_EQ(form->MeasuresPage->PgQ_MeasDefn.RecNo(), 0);
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabMeasures);

    // Appending: an empty line and the rows; Esc before the third measure stops there.
    form->ImpactsPage->cbAppendCsv->setChecked(true);
    h.cancel.cancelAt = 3;
    h.choosers.Choose(file);
    form->ImpactsPage->btnSaveGroupImpacts->setEnabled(true);
    form->ImpactsPage->btnSaveGroupImpacts->click();
    // In append mode the chooser must not ask about overwriting, because the old content is kept.
    EXPECT_FALSE(h.choosers.Requests().back().request.confirmOverwrite);
    std::string expected;
    // The first file again, byte for byte, followed by the appended part, which has neither titles
    // nor header.
    for (const auto& l : lines) expected += l + "\r\n";
    expected += std::string("\r\n") + kMeasure1 + "\r\n" + kMeasure2 + "\r\n";
    EXPECT_EQ(Bytes(file), expected);

    // Esc after the first measure: a closed file with that measure alone.
    h.cancel.cancelAt = 2;
    const std::string fresh = dir / "fresh.csv";
    h.choosers.Choose(fresh);
    // Called directly, so the state of the button does not matter. Append mode is still on from
    // the run before.
    form->DownloadGroupImpacts();
    const std::vector<std::string> freshLines = Lines(Bytes(fresh));
    // The four lines before the header, the header and one row. A cancelled run keeps the measures
    // it had finished.
    ASSERT_EQ(freshLines.size(), 6u);  // appending to a missing file writes it new
    EXPECT_EQ(freshLines[4], kHeader);
    EXPECT_EQ(freshLines[5], kMeasure1);
}

// Takes the filtered-out measure 901 into the group in place of 1 and 2. It exists only in the
// local list, so its impacts come without a MeasureID column and the header starts at Index. Of
// the rows that the interactive-effects table yields for this impact ID, eight belong to PGE,
// which with the five lines above them makes 13.
TEST(GroupDownload, ALocalInteractiveEffectsMeasureDownloadsItsRows) {
    Harness h;
    testing_support::TempDir dir("group-ie");
    auto form = GroupOfThree(h, dir);
    form->MeasuresPage->PgQ_MeasDefn.SetFilter({{"Index", {"902", "901"}}});
    const std::string file = dir / "ie.csv";
    h.choosers.Choose(file);
    testing_support::Messages().Clear();
    form->DownloadGroupImpacts();
    EXPECT_TRUE(MessageTexts().empty()) << ::testing::PrintToString(MessageTexts());
    const std::vector<std::string> lines = Lines(Bytes(file));
    // Titles, empty line, the header of the first measure that loaded, eight IE rows.
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[4].rfind("\"Index\",\"EnergyImpactID\",", 0), 0u);
    for (size_t i = 5; i < lines.size(); ++i)
        EXPECT_NE(lines[i].find("\"IMP-AC-01\",\"2024\",\"SRC-B\""), std::string::npos) << lines[i];
}

TEST(GroupDownload, AFileThatCannotBeWrittenIsLeftAlone) {
    Harness h;
    testing_support::TempDir dir("group-locked");
    auto form = GroupOfThree(h, dir);
    const std::string locked = dir / "locked.csv";
    // A directory under the chosen name makes opening it for writing fail on any account, even one
    // that may write everywhere.
    std::filesystem::create_directory(locked);
    h.choosers.Choose(locked);
    testing_support::Messages().Clear();
    form->DownloadGroupImpacts();
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_EQ(MessageTexts()[0].rfind("Cannot write to the file: " + locked, 0), 0u);
    EXPECT_TRUE(std::filesystem::is_directory(locked));
    // No wait text with the ESC hint means that no measure was loaded before the file was found
    // unusable. The test for empty has to come first, as back() needs an element.
    EXPECT_TRUE(form->WaitHistory.empty() || form->WaitHistory.back().find("ESC") == std::string::npos);
}

TEST(GroupDownload, TheCurrentMeasureButtonSavesItsImpactsWhateverGridHadTheMenu) {
    Harness h;
    auto form = h.Start();
    form->UserLevel = 4;
    form->PageControl1->setCurrentWidget(form->TabMeasures);
    ASSERT_TRUE(form->MeasuresPage->PgQ_MeasDefn.Locate({"Index"}, {"1"}));
    form->MeasuresPage->sbGetEnImpacts->click();
    ASSERT_TRUE(form->ImpactsPage->PgQ_EnImp.Active());
    // Points the menu's grid at another table, so a save that went by PopupGrid would write
    // sectors instead of impacts.
    form->PopupGrid = form->ClassPage->dbgSector;
    testing_support::TempDir dir("current");
    const std::string file = dir / "current.csv";
    h.choosers.Choose(file);
    form->ImpactsPage->btnSaveCurrentImpacts->click();
    ASSERT_EQ(h.choosers.Requests().size(), 1u);
    // The name suggested for a single measure is built from its MeasureID, and no extension is
    // given here, unlike for a group.
    EXPECT_EQ(h.choosers.Requests()[0].request.fileName, "EnergyImpacts_LTG-LED-01");
    const std::vector<std::string> lines = Lines(Bytes(file));
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Tresk_Mirvane Database tables: EnImpact");
    // Five lines stand before the data, then one line for each record.
    EXPECT_EQ(lines.size(), 5u + static_cast<size_t>(form->ImpactsPage->PgQ_EnImp.RecordCount()));

    // Extended measure info: the impacts come again with the measure's columns, unfiltered.
    form->ImpactsPage->PgQ_EnImp.SetFilter({{"IOU", {"none"}}});
    form->ImpactsPage->PgQ_EnImp.SetFiltered(true);
    form->ImpactsPage->cbExtendedInfo->click();
    EXPECT_GE(form->ImpactsPage->PgQ_EnImp.FieldIndex("Description"), 0);
    EXPECT_FALSE(form->ImpactsPage->PgQ_EnImp.Filtered());
    EXPECT_GT(form->ImpactsPage->PgQ_EnImp.RecordCount(), 0);
}

namespace {

// Ends the browser's server session at the cancel poll before measure `at`.
void EndSessionBefore(Harness& h, TForm1& form, int at) {
    // The callback keeps a reference to the form and runs later, inside the download, so the form
    // must still be there. It acts on one poll number only, which leaves the session opened after
    // the log-in alone.
    h.cancel.onPoll = [&form, at](int poll) {
        if (poll != at) return;
        // The process ID is asked for over the browser's own connection, so it names exactly the
        // session to end. The order to end it goes over a separate connection and waits up to 5000
        // milliseconds for the process to go, so the browser's next statement is sure to find its
        // session gone.
        const std::string pid = form.AWS_treskmirvane.Exec("SELECT pg_backend_pid()").Value(0, 0);
        Server().Value("postgres", "SELECT pg_terminate_backend(" + pid + ", 5000)");
    };
}

// The lines after the two title lines.
std::vector<std::string> AfterTitles(const std::string& file) {
    const std::vector<std::string> lines = Lines(Bytes(file));
    // A file with fewer than two lines gives an empty list instead of an iterator past the end.
    return std::vector<std::string>(lines.begin() + std::min<size_t>(2, lines.size()), lines.end());
}

// What the group of three leaves after the titles. Measure 902 has no impact ID and adds no row,
// so two rows are the whole group.
const std::vector<std::string> kWholeGroup = {"Results for Energy Impact records with IOU = PGE", "", kHeader,
                                              kMeasure1, kMeasure2};

}  // namespace

// The session ends after measure 1 is done and before measure 2 is loaded. The user sees one
// message, and the file must hold each row once, with neither a gap nor a repeat from the second
// log-in.
TEST(GroupDownload, ASessionEndedMidGroupIsLoggedInAgainAndTheFileIsWhole) {
    Harness h;
    testing_support::TempDir dir("group-relogin");
    auto form = GroupOfThree(h, dir);
    const std::string file = dir / "group.csv";
    h.choosers.Choose(file);
    EndSessionBefore(h, *form, 2);
    testing_support::Messages().Clear();
    form->DownloadGroupImpacts();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"connection lost"});
    EXPECT_EQ(AfterTitles(file), kWholeGroup);
}

TEST(GroupDownload, AServerLostMidGroupSaysSoOnceAndLeavesTheFileAsItWas) {
    // The silent log-in that follows a lost session is refused.
    mirvane::ProgramSettings s = DirectSettings();
    s.DefaultUserPassword = "wrong";
    Harness h(s);
    // The saved password is wrong from the start, so the first log-in has to come from the
    // scripted dialog. The check for a connection below makes sure that the failure seen later
    // belongs to the second log-in.
    h.dialog.scripts.push_back(LogInAs("mirvaneviewer", kViewPassword, Server().Port()));
    testing_support::TempDir dir("group-lost");
    auto form = GroupOfThree(h, dir);
    ASSERT_TRUE(form->AWS_treskmirvane.Connected());
    const std::string file = dir / "group.csv";
    // Earlier content and append mode together show that rows loaded before the loss do not reach
    // the file: measure 1 was already done when the session ended.
    plat::WriteFileBytesAtomic(file, "earlier\r\n");
    form->ImpactsPage->cbAppendCsv->setChecked(true);
    h.choosers.Choose(file);
    EndSessionBefore(h, *form, 2);
    testing_support::Messages().Clear();
    form->DownloadGroupImpacts();

    const std::vector<std::string> texts = MessageTexts();
    ASSERT_EQ(texts.size(), 2u) << ::testing::PrintToString(texts);
    EXPECT_EQ(texts[0], "connection lost");
    EXPECT_NE(texts[1].find("password authentication failed"), std::string::npos) << texts[1];
    EXPECT_EQ(Bytes(file), "earlier\r\n");
    // Lists the whole folder to show that no partly written file stays beside the target. The
    // names are sorted because a directory iterator promises no order.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"group.csv", "local.csv"}));
    // A failed run has to clean up like a finished one: the wait window is gone, the form paints
    // again and the list stands on its first measure.
    EXPECT_EQ(form->WaitWindow, nullptr);
    EXPECT_TRUE(form->updatesEnabled());
    EXPECT_EQ(form->MeasuresPage->PgQ_MeasDefn.RecNo(), 0);
}

TEST(GroupDownload, AFilterLeftOnTheImpactsGridDropsNoRows) {
    Harness h;
    testing_support::TempDir dir("group-filter");
    auto form = GroupOfThree(h, dir);
    // The filter is set before anything is loaded and matches no impact. If the download read its
    // rows through it, the file would end at the header.
    form->ImpactsPage->PgQ_EnImp.SetFilter({{"IOU", {"none"}}});
    form->ImpactsPage->PgQ_EnImp.SetFiltered(true);
    const std::string file = dir / "group.csv";
    h.choosers.Choose(file);
    form->DownloadGroupImpacts();
    EXPECT_EQ(AfterTitles(file), kWholeGroup);
}

TEST(GroupDownload, TheImpactsViewEndsOnTheLastMeasureAsAfterSingleLoads) {
    Harness h;
    testing_support::TempDir dir("group-view");
    auto form = GroupOfThree(h, dir);
    h.choosers.Choose(dir / "group.csv");
    form->DownloadGroupImpacts();
    // Measure 902, which has no impacts, was the last one taken: header and
    // rows both belong to it. The SQL panel keeps the last statement run.
    EXPECT_EQ(form->EnDefn("edEnMeasID")->text(), "  LOC-NONE");
    EXPECT_EQ(form->EnDefn("edEnImpactID")->text(), "");
    EXPECT_EQ(form->EnDefn("edResultType")->text(), "");
    EXPECT_EQ(form->EnDefn("edEnImpID")->text(), "");
    EXPECT_EQ(form->EnDefn("edACustWBkWh")->text(), "");
    EXPECT_EQ(form->ImpactsPage->lblPerNorm->text(), "");
    // The bound values are those of measure 2, since no impact statement is run for a measure
    // without an impact ID.
    EXPECT_TRUE(form->memSQL->toPlainText().endsWith("-- $1 = IMP-LED-02\n-- $2 = PGE\n-- $3 = 2"))
        << form->memSQL->toPlainText().toStdString();
    EXPECT_FALSE(form->ImpactsPage->PgQ_EnImp.Active());
}

TEST(GroupDownload, TheIouBoxStartsAtTheSavedDefaultAndKeepsTheChoice) {
    Harness h;
    // Written before the form starts, because the box takes its first value from the settings at
    // start-up.
    plat::WriteProfileString(mirvane::PelinorIniPath(), "User", "DefaultIOU", "SCE");
    testing_support::TempDir dir("group-iou");
    auto form = h.Start();
    ShowAt(form.get(), 1280, 720);
    // The box of the options panel is the default utility of the settings.
    EXPECT_TRUE(form->ImpactsPage->panEnFilt->isAncestorOf(form->ImpactsPage->cbDefIOU));
    EXPECT_EQ(form->ImpactsPage->cbDefIOU->currentText(), "SCE");
    form->PageControl1->setCurrentWidget(form->TabMeasures);
    QTest::mouseClick(form->MeasuresPage->sbGetEnImpacts, Qt::LeftButton);
    QTest::mouseClick(form->ImpactsPage->imgShowEnOptions, Qt::LeftButton);
    ASSERT_FALSE(form->ImpactsPage->panEnFilt->isHidden());
    QTest::keyClick(form->ImpactsPage->cbDefIOU, Qt::Key_Down);  // the next item, SCG
    ASSERT_EQ(form->ImpactsPage->cbDefIOU->currentText(), "SCG");
    Screenshot(form.get(), "browser-group-iou-box");
    const std::string file = dir / "group.csv";
    h.choosers.Choose(file);
    form->DownloadGroupImpacts();
    EXPECT_NE(Bytes(file).find("Results for Energy Impact records with IOU = SCG\r\n"), std::string::npos);
    // The choice made in the box has to be in the settings once the window is closed. The file was
    // already written with SCG, so the download goes by the box and not by the saved SCE.
    form->close();
    EXPECT_EQ(mirvane::pelinor_ini::DefaultIOU(mirvane::PelinorIniPath()), "SCG");
}

TEST(GroupDownload, TheImpactsGridEndsAsTheLastMeasureLoadedAloneLeavesIt) {
    // The group measures the grid's columns once, at the end.
    Harness h;
    testing_support::TempDir dir("group-widths");
    auto group = GroupOfThree(h, dir);
    group->MeasuresPage->PgQ_MeasDefn.SetFilter({{"Index", {"1", "2"}}});
    h.choosers.Choose(dir / "widths.csv");
    group->DownloadGroupImpacts();
    // A reference to the live grid, so the comparison with the real column widths further down
    // still sees the first form.
    const TDBGrid& held = *group->ImpactsPage->dbG_EnImp;
    std::vector<int> groupWidths;
    for (const auto& col : held.Columns) groupWidths.push_back(col.Width);
    ASSERT_FALSE(groupWidths.empty());

    // A second browser loads measure 2 alone. It is the last measure of the group above, so both
    // grids should end with the same rows and widths.
    Harness alone;
    auto form = alone.Start();
    form->UserLevel = 4;
    form->PageControl1->setCurrentWidget(form->TabMeasures);
    form->MeasuresPage->PgQ_MeasDefn.SetFilter({{"Index", {"2"}}});
    form->MeasuresPage->PgQ_MeasDefn.SetFiltered(true);
    form->MeasuresPage->PgQ_MeasDefn.First();
    ASSERT_EQ(form->LoadShownMeasureImpacts(false, "PGE", "", true), TForm1::ImpactLoad::Loaded);
    std::vector<int> aloneWidths;
    for (const auto& col : form->ImpactsPage->dbG_EnImp->Columns) aloneWidths.push_back(col.Width);
    EXPECT_EQ(groupWidths, aloneWidths);
    // The widths kept in Columns and those the grid shows must agree as well, or the end of the
    // group would have set one without the other.
    for (int c = 0; c < held.ColumnCount(); ++c) EXPECT_EQ(held.columnWidth(c), groupWidths[static_cast<size_t>(c)]);
    // At least one column must have a width other than 80. Two grids with 80 throughout would pass
    // the comparisons above without having been measured.
    EXPECT_NE(std::count(groupWidths.begin(), groupWidths.end(), 80), static_cast<long>(groupWidths.size()));

    // A group that ends on a measure without impacts leaves no columns.
    group->MeasuresPage->PgQ_MeasDefn.SetFilter({{"Index", {"1", "902"}}});
    h.choosers.Choose(dir / "cleared.csv");
    group->DownloadGroupImpacts();
    EXPECT_EQ(group->ImpactsPage->dbG_EnImp->ColumnCount(), 0);
}

TEST(GroupDownload, APreparedStatementReturnsWhatTheUnpreparedOneDoes) {
    Harness h;
    auto form = h.Start();
    mirvane::PgConnection& c = form->AWS_treskmirvane;
    // Gives one row for each number up to the limit, the number and as many x: a limit of 3 gives
    // "1,x", "2,xx" and "3,xxx". The cast gives the parameter, which is passed as text, its type.
    // A limit of 0 gives no rows.
    const std::string sql = "SELECT g, repeat('x', g) FROM generate_series(1, CAST($1 AS integer)) AS g ORDER BY g";
    auto rows = [](const mirvane::PgResult& r) {
        std::vector<std::string> out;
        for (int i = 0; i < r.Rows(); ++i) out.push_back(r.Value(i, 0) + "," + r.Value(i, 1));
        return out;
    };
    // Kept and run again with new values; a new session prepares it anew.
    for (const char* limit : {"1", "5", "5", "0"})
        EXPECT_EQ(rows(c.ExecPrepared(sql, {limit})), rows(c.Exec(sql, {limit}))) << limit;
    // Prepared statements belong to a session in PostgreSQL, so after a new Open the kept one is
    // unknown to the server and must be prepared again.
    c.Open();
    EXPECT_EQ(rows(c.ExecPrepared(sql, {"5"})), rows(c.Exec(sql, {"5"})));
    // A statement the server refuses fails as it does unprepared, and the session goes on.
    std::string unprepared, prepared;
    try {
        c.Exec("SELECT nothing FROM generate_series(1, 2)");
    } catch (const mirvane::PgError& e) {
        unprepared = e.what();
    }
    try {
        c.ExecPrepared("SELECT nothing FROM generate_series(1, 2)", {});
    } catch (const mirvane::PgError& e) {
        prepared = e.what();
    }
    // Without this check, two calls that both failed to throw would compare as equal empty texts.
    EXPECT_FALSE(unprepared.empty());
    EXPECT_EQ(prepared, unprepared);
    EXPECT_EQ(rows(c.ExecPrepared(sql, {"1"})), rows(c.Exec(sql, {"1"})));
}
