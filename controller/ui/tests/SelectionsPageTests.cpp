/*
 * Opens the program's window on a preselection text and checks that eight lists and the name
 * fields behind them stay in step. Open takes the text, the page turns it into selections and
 * messages, and the tests read the lists, the controller's fields and the message texts back.
 * Later changes come from mouse clicks, check boxes or the search target, and
 * ExpectListsMirrorFields then compares both sides again. Tests that open a window per loop pass
 * reset the dialog at the end of the pass.
 */
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include "controller/ui/tests/UiTestSupport.h"

namespace ui_test {
namespace {

using Strings = std::vector<std::string>;
using testing_support::Messages;

class SelectionsPageTest : public WindowFixture {
protected:
    // Returns a reference into the controller, so a test sees the fields as they are now and not
    // as they were when the window opened.
    CRunID& Ids() { return Controller().m_RunID; }
    // Every list shows its field's values and selection.
    void ExpectListsMirrorFields() {
        CSelectionsPage& p = Selections();
        // Pairs each list with the field it edits. A list added to the page is checked by the
        // tests here only once it has a pair in this table.
        const std::pair<QListWidget*, CNameField*> pairs[] = {
            {p.m_bldgTypes, &Ids().m_cBldgType}, {p.m_climateZones, &Ids().m_cClimateZone},
            {p.m_vintages, &Ids().m_cVintage},   {p.m_hvac, &Ids().m_cHVAC},
            {p.m_tstats, &Ids().m_cTstat},       {p.m_schedules, &Ids().m_cSchedule},
            {p.m_cases, &Ids().m_cCase},         {p.m_techIDs, &Ids().m_cTechID}};
        for (const auto& [list, field] : pairs) {
            // The counts must agree before the loop below indexes m_saValues by list row. A failed
            // ASSERT leaves just this helper, so the calling test carries on after it.
            ASSERT_EQ(list->count(), static_cast<int>(field->m_saValues.size())) << list->objectName().toStdString();
            for (int i = 0; i < list->count(); ++i)
                EXPECT_EQ(list->item(i)->text().toStdString(), field->m_saValues[i]);
            // Compares the selected texts with the flagged values in order, so a right count with
            // a wrong entry still fails.
            EXPECT_EQ(Selected(list), Flagged(*field)) << list->objectName().toStdString();
        }
    }
};

TEST_F(SelectionsPageTest, ASelectionFilePreselectsTheListsAndTheirFields) {
    // "all" then one entry keeps all; a one-letter value is looked up from
    // the second entry ("AGH" before "Asm"); "none" picks the empty entry;
    // case keys past the first are never read.
    Open(
        "[selection]\n"
        "BuildingTypeSel1=all\nBuildingTypeSel2=SFM\n"
        "ClimateZoneSel1=03\nClimateZoneSel2=12\n"
        "VintageSel1=m\n"
        "HVACSel1=ac\n"
        "TstatSel1=none\n"
        "SchedSel1=NONE\n"
        "CaseSel1=Msr\nCaseSel2=CAv\n"
        "TechIDSel1=T08-RE\n");
    EXPECT_EQ(Messages().Texts(), Strings{});
    CSelectionsPage& p = Selections();
    // 27 is the whole list: "all" selected everything, and the SFM that follows neither narrowed
    // nor replaced it.
    EXPECT_EQ(Selected(p.m_bldgTypes).size(), 27u);
    EXPECT_EQ(Selected(p.m_climateZones), (Strings{"03", "12"}));
    // The lower-case "m" finds "M72", and "ac" below finds "AC", so the lookup ignores case.
    EXPECT_EQ(Selected(p.m_vintages), Strings{"M72"});
    EXPECT_EQ(Selected(p.m_hvac), Strings{"AC"});
    EXPECT_EQ(Selected(p.m_tstats), Strings{""});
    EXPECT_EQ(Selected(p.m_schedules), Strings{""});
    // CaseSel2=CAv leaves no trace, while ClimateZoneSel2=12 above was taken: further keys count
    // for some lists and not for others.
    EXPECT_EQ(Selected(p.m_cases), Strings{"Msr"});
    ExpectListsMirrorFields();
}

TEST_F(SelectionsPageTest, AOneLetterValueIsLookedUpFromTheSecondEntryOn) {
    Open(
        "[selection]\nBuildingTypeSel1=a\nClimateZoneSel1=1\nVintageSel1=7\nHVACSel1=a\nTstatSel1=1\n"
        "SchedSel1=1\nCaseSel1=c\nTechIDSel1=t\n");
    EXPECT_EQ(Messages().Texts(), Strings{});
    CSelectionsPage& p = Selections();
    EXPECT_EQ(Selected(p.m_bldgTypes), Strings{"AGH"});    // not the first entry "Asm"
    EXPECT_EQ(Selected(p.m_climateZones), Strings{"10"});  // "01" does not begin with "1"
    EXPECT_EQ(Selected(p.m_cases), Strings{"C05"});        // after "CAv"
    const auto techIDs = Selected(p.m_techIDs);
    ASSERT_EQ(techIDs.size(), 1u);
    // The length of this list is not fixed by the test, so the expected entry is worked out: the
    // second one where it exists, otherwise the only one.
    EXPECT_EQ(techIDs[0], p.m_techIDs->item(p.m_techIDs->count() > 1 ? 1 : 0)->text().toStdString());
}

TEST_F(SelectionsPageTest, AnUnknownValueIsReportedAndTheDefaultsGoOnTop) {
    Open(
        "[selection]\nBuildingTypeSel1=SFM\nClimateZoneSel1=12\nVintageSel1=75\nHVACSel1=XYZ\n"
        "TstatSel1=1\nSchedSel1=1\nCaseSel1=Msr\nTechIDSel1=T08\n");
    const std::string path = w.programDir + "/QltSel.ini";
    // Asked after Open, so the size covers the defaults that were added and matches the numbers in
    // the last message.
    CSelectionsPage& p = Selections();
    // The key and the value not understood; the file is not called missing,
    // and what the defaults widened the selection to is said.
    const CAnalysisController::SelectionSize size = Controller().SelectedRunCount();
    EXPECT_EQ(Messages().Texts(),
              (Strings{" Failed to find string HVACSel1=XYZ for TypeListBox, cannot preselect ",
                       "Loaded ini file = " + path +
                           " , but not every selection above was understood: the default selections were added to "
                           "it, and the selection now makes " +
                           std::to_string(size.runIDs) + " RunIDs in " + std::to_string(size.folders) +
                           " result folders"}));
    // One value that is not understood widens the other lists too: the file's SFM is joined by the
    // default Asm, and zone 12 by 01, although both keys were valid.
    EXPECT_EQ(Selected(p.m_bldgTypes), (Strings{"Asm", "SFM"}));
    EXPECT_EQ(Selected(p.m_climateZones), (Strings{"01", "12"}));
    EXPECT_EQ(Selected(p.m_vintages).size(), static_cast<size_t>(p.m_vintages->count()));
    EXPECT_EQ(Selected(p.m_hvac).size(), static_cast<size_t>(p.m_hvac->count()));
    EXPECT_EQ(Selected(p.m_cases).size(), 5u);
    ExpectListsMirrorFields();
}

// Before anything starts, Simulation Operations shows how many RunIDs the
// selection makes, and follows a user's change of the lists.
TEST_F(SelectionsPageTest, TheRunsASelectionMakesShowBeforeAStart) {
    Open(
        "[selection]\nBuildingTypeSel1=SFM\nClimateZoneSel1=12\nVintageSel1=75\nHVACSel1=ACX\n"
        "TstatSel1=1\nSchedSel1=none\nCaseSel1=Msr\nTechIDSel1=T08\n");
    CSelectionsPage& p = Selections();
    // Works the label out from the lists at each call, so it can be used before and after a
    // change. Types, zones and vintages multiply to the folders, and the other five lists multiply
    // that to the runs: 1 type, 2 zones and 2 vintages give 4 folders, and 7 thermostat options
    // with one entry in each remaining list give 28 runs. An empty list makes the product 0.
    auto expected = [&] {
        long long folders = Selected(p.m_bldgTypes).size() * Selected(p.m_climateZones).size() *
                            Selected(p.m_vintages).size();
        long long runs = folders;
        for (QListWidget* list : {p.m_hvac, p.m_tstats, p.m_schedules, p.m_cases, p.m_techIDs})
            runs *= static_cast<long long>(Selected(list).size());
        return "Total Number Of RunIDs = " + std::to_string(runs) + " \n(the selection, in " +
               std::to_string(folders) + " result folders; not run yet) \n";
    };
    const std::string widened = expected();
    EXPECT_EQ(SimOps().m_runTotals->text().toStdString(), widened);
    // No results exist yet, so the total shown above comes from the selection and not from a
    // finished run.
    EXPECT_TRUE(runner.results.empty());

    // A Ctrl+click on a selected building type takes it out.
    Sheet().setCurrentWidget(&p);
    QListWidgetItem* sfm = p.m_bldgTypes->findItems("SFM", Qt::MatchExactly).front();
    // The item has to be scrolled into view first, because visualItemRect gives viewport
    // coordinates and the click is sent to that point.
    p.m_bldgTypes->scrollToItem(sfm);
    QTest::mouseClick(p.m_bldgTypes->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      p.m_bldgTypes->visualItemRect(sfm).center());
    ASSERT_FALSE(sfm->isSelected());
    // Guards the next check: if the click had left the total as it was, a label that is not
    // updated would pass unnoticed.
    EXPECT_NE(expected(), widened);
    EXPECT_EQ(SimOps().m_runTotals->text().toStdString(), expected());
}

TEST_F(SelectionsPageTest, AMissingOrEmptyFileGivesTheDefaults) {
    // A null file stands for no file at all, an empty string for a file without content. Nine
    // messages match one for each of the eight lists plus the closing line about the file.
    struct Case {
        const char* file;
        size_t messages;
    } const cases[] = {{nullptr, 1}, {"", 9}, {"[selection]\n", 9}};
    for (const auto& c : cases) {
        Messages().Clear();
        // Removes the file a previous pass left, so each pass starts without one. A file that is
        // not there is no error for remove.
        std::filesystem::remove(dir / "program/QltSel.ini");
        Open(c.file);
        const auto texts = Messages().Texts();
        ASSERT_EQ(texts.size(), c.messages) << (c.file ? c.file : "no file");
        if (c.messages > 1) {
            EXPECT_EQ(
                texts[0],
                "ini file preselection string for TypeListBox BuildingTypeSel1 was empty, cannot preselect BldgType");
        }
        // rfind with position 0 tests just the start of the text, so the result is 0 when the
        // message begins with the prefix.
        EXPECT_EQ(texts.back().rfind(c.file ? "Loaded ini file = " : "Failed To Find and Load ini file = ", 0), 0u);
        CSelectionsPage& p = Selections();
        EXPECT_EQ(Selected(p.m_bldgTypes), Strings{"Asm"});
        EXPECT_EQ(Selected(p.m_techIDs), Strings{p.m_techIDs->item(0)->text().toStdString()});
        EXPECT_EQ(Selected(p.m_tstats).size(), 7u);
        ExpectListsMirrorFields();
        // Drops this pass's window before the next pass opens its own.
        dialog.reset();
    }
}

TEST_F(SelectionsPageTest, BoxesSelectAllOrNoneAndAUserSelectionClearsThem) {
    Open(
        "[selection]\nBuildingTypeSel1=SFM\nClimateZoneSel1=12\nVintageSel1=75\nHVACSel1=AC\n"
        "TstatSel1=1\nSchedSel1=1\nCaseSel1=Msr\nTechIDSel1=T08\n");
    CSelectionsPage& p = Selections();
    // One row is one box, the list it acts on and the box it must clear, null where the test
    // expects none. An empty selected means every entry, while {""} means exactly the one empty
    // entry.
    struct Case {
        QCheckBox* box;
        QListWidget* list;
        Strings selected;  // empty: every entry
        QCheckBox* cleared;
    } const cases[] = {
        {p.m_selAllBldgTypes, p.m_bldgTypes, {}, nullptr},  {p.m_selAllZones, p.m_climateZones, {}, nullptr},
        {p.m_selAllTechIDs, p.m_techIDs, {}, nullptr},      {p.m_noTstat, p.m_tstats, {""}, p.m_selAllTstats},
        {p.m_selAllTstats, p.m_tstats, {}, p.m_noTstat},    {p.m_noSched, p.m_schedules, {""}, p.m_selAllScheds},
        {p.m_selAllScheds, p.m_schedules, {}, p.m_noSched}, {p.m_noHVAC, p.m_hvac, {""}, nullptr},
    };
    for (const auto& c : cases) {
        const std::string name = c.box->text().toStdString();
        // The partner box is checked first so that the click has something to clear. setChecked
        // does not emit clicked, so this is not the same as a click on it.
        if (c.cleared) c.cleared->setChecked(true);
        c.box->click();
        // The list's own change from code must not clear the box just clicked.
        EXPECT_TRUE(c.box->isChecked()) << name;
        if (c.selected.empty()) {
            EXPECT_EQ(Selected(c.list).size(), static_cast<size_t>(c.list->count())) << name;
        } else {
            EXPECT_EQ(Selected(c.list), c.selected) << name;
        }
        if (c.cleared) {
            EXPECT_FALSE(c.cleared->isChecked()) << name;
        }
        ExpectListsMirrorFields();
    }
    // A select-all box acts on a click that clears it too.
    p.m_bldgTypes->clearSelection();
    // Set after clearSelection, because a selection change clears the list's boxes and would undo
    // it. The click then unchecks the box, and the 27 entries can come only from that click.
    p.m_selAllBldgTypes->setChecked(true);
    p.m_selAllBldgTypes->click();
    EXPECT_FALSE(p.m_selAllBldgTypes->isChecked());
    EXPECT_EQ(Selected(p.m_bldgTypes).size(), 27u);

    // A user's selection goes into the field and clears the list's boxes.
    p.m_selAllTstats->setChecked(true);
    // Both boxes are set from code although a click on one clears the other, so one selection
    // change has to clear the two together.
    p.m_noTstat->setChecked(true);
    p.m_tstats->clearSelection();
    p.m_tstats->item(2)->setSelected(true);
    EXPECT_EQ(Flagged(Ids().m_cTstat), Strings{"3"});
    EXPECT_FALSE(p.m_selAllTstats->isChecked());
    EXPECT_FALSE(p.m_noTstat->isChecked());
}

TEST_F(SelectionsPageTest, TheSearchTargetAddsAndRemovesTheDatabaseCodes) {
    Open(
        "[selection]\nBuildingTypeSel1=SFM\nClimateZoneSel1=all\nVintageSel1=all\nHVACSel1=AC\n"
        "TstatSel1=1\nSchedSel1=1\nCaseSel1=Msr\nTechIDSel1=T08\n");
    CSelectionsPage& p = Selections();
    EXPECT_TRUE(p.m_searchDirs->isChecked());
    // Counted before the switch, so the checks below measure what the database target adds to the
    // lists and that it is taken out again.
    const int vintages = p.m_vintages->count(), zones = p.m_climateZones->count();

    p.m_searchDatabase->click();
    EXPECT_FALSE(Controller().m_bSelectFromDirectoryStructure);
    EXPECT_GT(p.m_vintages->count(), vintages);
    EXPECT_EQ(p.m_vintages->findItems("PGx", Qt::MatchExactly).size(), 1);
    EXPECT_EQ(p.m_climateZones->count(), zones + 4);
    // The old count is the index of the first added row, so this shows that the extra zones go
    // after the existing ones.
    EXPECT_EQ(p.m_climateZones->item(zones)->text(), "PGE");
    // The file selected all vintages and all zones, but the switch leaves one default entry in
    // each.
    EXPECT_EQ(Selected(p.m_vintages), Strings{"75"});
    EXPECT_EQ(Selected(p.m_climateZones), Strings{"01"});
    ExpectListsMirrorFields();

    p.m_searchDirs->click();
    EXPECT_TRUE(Controller().m_bSelectFromDirectoryStructure);
    EXPECT_EQ(p.m_vintages->count(), vintages);
    EXPECT_EQ(p.m_climateZones->count(), zones);
    // Switching back does not bring the file's "all" back; the zones stay at the default entry.
    EXPECT_EQ(Selected(p.m_climateZones), Strings{"01"});
    ExpectListsMirrorFields();
}

TEST_F(SelectionsPageTest, ExpertControlsShowOnlyForExperts) {
    const int expert[] = {1007, 1021, 1022, 1027, 1029, 1030};
    for (const char* setting : {"FALSE", "TRUE"}) {
        // The option is set before Open, so each value gets a window of its own.
        options.ini[{"preferences", "ExpertInterface"}] = setting;
        Open(
            "[selection]\nBuildingTypeSel1=SFM\nClimateZoneSel1=12\nVintageSel1=75\nHVACSel1=AC\n"
            "TstatSel1=1\nSchedSel1=1\nCaseSel1=Msr\nTechIDSel1=T08\n");
        for (int id : expert)
            EXPECT_EQ(Control(Selections(), id)->isVisible(), std::string(setting) == "TRUE") << id << setting;
        EXPECT_FALSE(Control(Selections(), 1015)->isVisible());
        // isVisible is true only while the parents are shown as well. This control is visible in
        // both passes, which proves that a false above comes from the control itself and not from
        // a hidden page.
        EXPECT_TRUE(Control(Selections(), 1002)->isVisible());
        qt_testing::Screenshot(dialog.get(), std::string("selections-page-expert-") + setting);
        dialog.reset();
    }
}

}  // namespace
}  // namespace ui_test
