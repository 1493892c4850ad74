/*
 * Drives the real form on generated workspaces and checks widgets, processor state and written
 * files against each other. A FormRun clears the recorded messages, starts the processor and
 * builds the form; a test then clicks or types and looks at both the widget and the state, since
 * an edit has to reach both. File choosers are scripted, and message boxes are recorded except
 * where a test installs the real sink. Several tests also save screenshots, which no check
 * compares with a reference.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QChart>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>

#include "loadshape/core/Messages.h"
#include "platform/zip/Zip.h"
#include "loadshape/form/ChartView.h"
#include "loadshape/form/FormRules.h"
#include "loadshape/form/RadioGroup.h"
#include "loadshape/form/tests/FormTestSupport.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/qt/QtMessageSink.h"

namespace {

using curvato::TForm1;
using form_test::FormRun;
using testing_support::Messages;
using testing_support::ReadFile;

std::string Text(QLineEdit* edit) { return edit->text().toStdString(); }

// Every file of a folder (not its sub-folders) with its bytes.
std::map<std::string, std::string> FilesIn(const std::string& folder) {
    // The map sorts by name, so two folders compare equal whatever order the directory iterator
    // returns their files in.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadFile(entry.path().string());
    return files;
}

// The one entry of a load-shape zip.
std::string ZipEntry(const std::string& path, const std::string& name) {
    std::string text, error;
    // The entry name must match the one in the archive; a failed read is reported with the
    // reader's own error text, and the test goes on.
    EXPECT_TRUE(plat::ReadZipEntry(path, name, text, &error)) << error;
    return text;
}

// Starts with the eleven values plus /LOADONLY, the default of FormRun, and checks that each lands
// in its field while no result file appears.
TEST(FormStart, LoadOnlyFillsTheFieldsAndWaitsForProcess) {
    FormRun run;
    TForm1& form = *run.form;
    const auto& values = run.workspace.values;
    EXPECT_EQ(run.state->Mode, curvato::RunModeKind::Interactive);
    EXPECT_EQ(form.rgCalcType->itemIndex(), 0);
    EXPECT_TRUE(form.cbDirectEU->isChecked());
    // The definition files are given by bare name and show up with their folder, while the data
    // root and the hourly names below stay as they were passed.
    EXPECT_EQ(Text(form.edDayDef), run.dir / "DayTypeDefs/" + values[2]);
    // The definition file's path shows in two fields, and both have to follow a change.
    EXPECT_EQ(Text(form.edDayDef2), Text(form.edDayDef));
    EXPECT_EQ(Text(form.edHrlyRep), run.dir / "ReportDefs/" + values[3]);
    EXPECT_EQ(Text(form.edDataRootDir), values[4]);
    EXPECT_EQ(Text(form.edBaseHourly), values[5]);
    EXPECT_EQ(Text(form.edMeasHourly), values[6]);
    EXPECT_EQ(Text(form.edImpactID), values[7]);
    EXPECT_EQ(Text(form.edLoadShapeID), values[8]);
    EXPECT_EQ(Text(form.edReferenceFN), values[9]);
    EXPECT_EQ(Text(form.edScaleBasis), "1.0000");
    // The day type file was read into the table.
    EXPECT_EQ(form.LSIgrid->item(2, 2)->text(), "Weekday");
    EXPECT_EQ(form.LSIgrid->item(2, 7)->text(), "Demand");
    EXPECT_EQ(form.LSIgrid->item(1, 10)->text(), "Number");
    EXPECT_EQ(form.LSIgrid->item(12, 1)->text(), "       Total");

    EXPECT_TRUE(form.btnProcess->isEnabled());
    EXPECT_FALSE(form.sbGraphics->isEnabled());
    EXPECT_EQ(form.pages->currentIndex(), TForm1::kInputPage);
    EXPECT_EQ(form.size(), QSize(812, 764));
    // With the eleven values given, the call has to stay silent; the next test covers the shorter
    // argument lists.
    form.ShowStartInformation();
    EXPECT_TRUE(Messages().Texts().empty());
    // Nothing is processed until the button is pressed.
    EXPECT_FALSE(plat::FileExists(run.workspace.dataRoot + values[7] + ".annual.csv"));
}

// The information text helps a user who gave an incomplete command line. No values at all is a
// plain start of the form, and a full set needs no help, so both stay silent.
TEST(FormStart, InformationTextOnlyWhenSomeValuesButNotElevenAreGiven) {
    struct Case {
        int values;
        bool loadOnly;
        bool information;
    } const cases[] = {{0, false, false}, {1, false, true}, {10, false, true}, {11, true, false}, {5, true, true}};
    for (const auto& c : cases) {
        loadshape_inputs::WorkspaceOptions options;
        // Asks for the interactive mode in the settings file, so that the mode does not hang on
        // /LOADONLY, which three of the cases leave out.
        options.ini[{"general", "RunMode"}] = "Interactive";
        FormRun run(
            [&](const loadshape_inputs::Workspace& ws) {
                // Takes the first values of a complete workspace, so the count alone varies
                // between the cases and not the quality of the values.
                std::vector<std::string> values(ws.values.begin(), ws.values.begin() + c.values);
                if (c.loadOnly) values.push_back("/LOADONLY");
                return values;
            },
            options);
        ASSERT_EQ(run.state->Mode, curvato::RunModeKind::Interactive) << c.values;
        run.form->ShowStartInformation();
        const auto texts = Messages().Texts();
        EXPECT_EQ(texts.size(), c.information ? 1u : 0u) << c.values << (c.loadOnly ? " /LOADONLY" : "");
        if (c.information && !texts.empty()) {
            // The box is recognised by one option that InformationText lists; rewording the rest
            // of the text does not break this check.
            EXPECT_NE(texts[0].find("/loadonly"), std::string::npos);
        }
    }
}

TEST(FormStart, WithoutArgumentsTheFormOpensEmpty) {
    FormRun run([](const loadshape_inputs::Workspace&) { return std::vector<std::string>{}; });
    TForm1& form = *run.form;
    EXPECT_EQ(form.windowTitle(), "Tresk Ruvi Zezov Azeredavu");
    for (QLineEdit* edit : {form.edDayDef, form.edHrlyRep, form.edDataRootDir, form.edBaseHourly, form.edMeasHourly,
                            form.edImpactID, form.edLoadShapeID})
        EXPECT_TRUE(edit->text().isEmpty());
    // "na" is what the result field shows before a calculation; the process test relies on it to
    // tell a computed result from the start value.
    EXPECT_EQ(Text(form.ledAnnualkWh), "na");
    EXPECT_EQ(form.LSIgrid->item(2, 1)->text(), "Day Type 1");
    EXPECT_EQ(form.LSIgrid->item(2, 2)->text(), "");
    // Row 0 of the weights table holds headings and row 1 the five weights, so column 2 is the
    // centre hour.
    EXPECT_EQ(form.WtGrid->item(0, 0)->text(), "Hr-2");
    EXPECT_EQ(form.WtGrid->item(1, 2)->text(), "0.50");
    EXPECT_FALSE(form.btnProcess->isEnabled());
    EXPECT_FALSE(form.sbGraphics->isEnabled());
    // The form is never shown here, so isVisible would be false for every child; isHidden tells
    // whether the label itself was hidden.
    EXPECT_TRUE(form.lblTotAssigned->isHidden());
    EXPECT_TRUE(Messages().Texts().empty());
}

TEST(FormProcess, ProcessWritesWhatTheQuietRunWrites) {
    // The quiet road on one copy of the inputs ...
    testing_support::TempDir quietDir("curvato-quiet");
    // Two separate workspaces keep the outputs of the two runs apart; in a shared folder the
    // second run could hide a file that it failed to write.
    const auto quiet = loadshape_inputs::WriteWorkspace(quietDir.Path());
    curvato::ProcessorState quietState;
    curvato::StartProcessor(quietState, form_test::CommandLine(quiet.values), quiet.iniPath);
    ASSERT_EQ(curvato::ProcessorExitCode(quietState), 0);

    // ... and the form's button on another.
    FormRun run;
    TForm1& form = *run.form;
    QTest::mouseClick(form.btnProcess, Qt::LeftButton);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Messages().Texts().empty()) << Messages().Texts().front();

    const auto expected = FilesIn(quiet.dataRoot);
    const auto written = FilesIn(run.workspace.dataRoot);
    std::vector<std::string> expectedNames, writtenNames;
    for (const auto& [name, bytes] : expected) expectedNames.push_back(name);
    for (const auto& [name, bytes] : written) writtenNames.push_back(name);
    // Stops the test when the names differ, because the lookups with at() below would throw on a
    // file that is missing from one side.
    ASSERT_EQ(writtenNames, expectedNames);
    const std::string id = run.workspace.values[7];
    // Guards against two equally empty folders, which would pass the comparison of names above.
    for (const std::string& name : {id + ".annual.csv", id + ".hourly.zip"})
        EXPECT_NE(written.find(name), written.end()) << name;
    // The two runs may straddle a second: their time stamps need not match.
    const std::regex stamp("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}");
    // Only the stamps are replaced; the remaining text has to agree byte for byte.
    EXPECT_EQ(std::regex_replace(written.at(id + ".annual.csv"), stamp, "<stamp>"),
              std::regex_replace(expected.at(id + ".annual.csv"), stamp, "<stamp>"));
    for (const std::string& stem : {id + ".hourly", id + "_EU.hourly"}) {
        const std::string entry = ZipEntry(run.workspace.dataRoot + stem + ".zip", stem + ".csv");
        // The zips are compared through the entry they hold, not by their own bytes, and here
        // without replacing any stamp.
        EXPECT_EQ(entry, ZipEntry(quiet.dataRoot + stem + ".zip", stem + ".csv")) << stem;
        EXPECT_EQ(std::count(entry.begin(), entry.end(), '\n'), 8770);
    }

    // The results show, and the graphics page comes up with the year.
    EXPECT_EQ(Text(form.ledAnnualkWh), run.state->results.ledAnnualkWh);
    // Comparing with the state alone would also pass if both still held the value from before the
    // run.
    EXPECT_NE(Text(form.ledAnnualkWh), "na");
    EXPECT_FALSE(form.LSIgrid->item(12, 10)->text().isEmpty());
    EXPECT_TRUE(form.sbGraphics->isEnabled());
    EXPECT_EQ(form.pages->currentIndex(), TForm1::kGraphicsPage);
    // This is the title AnnualGraph returns for item 0, so the page opens on the raw and smoothed
    // savings.
    EXPECT_EQ(form.Chart1->title(), "Hourly Impacts: Raw and Smoothed data");
    // A point for every hour of the year shows that the chart was filled, not just titled.
    EXPECT_EQ(form.Series[1]->count(), curvato::kHours);

    // A picture of each page for a person to look at; the graphics page at
    // a larger size, which it allows.
    form.show();
    // The graphics page comes last because only it may exceed 812 by 764; the other two are
    // pictured before the window is enlarged.
    const std::pair<int, const char*> shots[] = {{TForm1::kInputPage, "input-files-config"},
                                                 {TForm1::kDayDefPage, "day-type-definition"},
                                                 {TForm1::kGraphicsPage, "graphics"}};
    for (const auto& [page, name] : shots) {
        form.sbDayDefClick(page);
        if (page == TForm1::kGraphicsPage) form.resize(1100, 820);
        // Lets the page change and the deferred deletion of old chart items take effect before the
        // picture is taken.
        form_test::LetEventsHappen();
        const std::string path = form_test::ScreenshotFolder() + "/" + name + ".png";
        EXPECT_TRUE(form.grab().save(QString::fromStdString(path))) << path;
    }
}

// Day type rows of the generated definition file as the editor loads them.
TEST(DayTypeEditor, SelectingARowLoadsItIntoTheEditor) {
    FormRun run;
    TForm1& form = *run.form;
    // Row is where the selection must end up, which differs from clicked for the heading and total
    // rows. The other values are what the editor should show; an endUse of -1 means that the item
    // is not checked, while a rankType of -1 means that no item may be selected.
    struct Case {
        int clicked, row;
        int days, endUse;
        bool dayRemainder;
        int from, to, minimum, rankType;
        QDate start, stop;
    } const cases[] = {
        // "Weekday,Cooling,0,10,10,Demand,6/1/1991,9/30/1991"
        {2, 2, 0, 0, false, 0, 10, 10, 1, QDate(1991, 6, 1), QDate(1991, 9, 30)},
        // "Weekday,Heating,0,20,15,Energy,..": the second end use loads as item 1
        {4, 4, 0, 1, false, 0, 20, 15, 0, QDate(1991, 1, 1), QDate(1991, 12, 31)},
        // "Weekday,Remainder,...": rank fields reset
        {5, 5, 0, -1, true, 0, 30, 30, -1, QDate(1991, 1, 1), QDate(1991, 12, 31)},
        // "Weekend,Cooling,0,20,10,Energy,6/1/1991,9/30/1991"
        {6, 6, 1, 0, false, 0, 20, 10, 0, QDate(1991, 6, 1), QDate(1991, 9, 30)},
        // "All Days,Remainder"
        {9, 9, 2, -1, true, 0, 30, 30, -1, QDate(1991, 1, 1), QDate(1991, 12, 31)},
        // The total row and the heading row move into the day types.
        {12, 11, 2, 0, false, 0, 30, 30, 0, QDate(1991, 1, 1), QDate(1991, 12, 31)},
        {1, 2, 0, 0, false, 0, 10, 10, 1, QDate(1991, 6, 1), QDate(1991, 9, 30)},
    };
    for (const auto& c : cases) {
        // Rows are visited one after another on the same form, so values left over from the
        // previous row would show up in the next one, as after the remainder row 5.
        form.LSIgrid->setCurrentCell(c.clicked, 3);
        EXPECT_EQ(form.LSIgrid->currentRow(), c.row) << c.clicked;
        // The title is built from the state's label for the row actually selected, so it also
        // covers the moves from 12 to 11 and from 1 to 2.
        EXPECT_EQ(form.gbDayTypeEditor->title().toStdString(),
                  run.state->inputs.LSIgrid[static_cast<size_t>(c.row)][1] + " Definition ");
        EXPECT_EQ(form.rgWkDayWkEnd->itemIndex(), c.days) << c.clicked;
        EXPECT_EQ(form.cbDayRemainder->isChecked(), c.dayRemainder) << c.clicked;
        // A day remainder takes no end use, so the choice has to be disabled exactly when the box
        // is checked.
        EXPECT_EQ(form.rgEUopt->isEnabled(), !c.dayRemainder) << c.clicked;
        if (c.endUse >= 0) {
            EXPECT_EQ(form.rgEUopt->itemIndex(), c.endUse) << c.clicked;
        }
        EXPECT_EQ(form.seRankFrom->value(), c.from) << c.clicked;
        EXPECT_EQ(form.seRankTo->value(), c.to) << c.clicked;
        EXPECT_EQ(form.seRankMin->value(), c.minimum) << c.clicked;
        EXPECT_EQ(form.rgRankType->itemIndex(), c.rankType) << c.clicked;
        EXPECT_EQ(form.dtpStart->date(), c.start) << c.clicked;
        EXPECT_EQ(form.dtpStop->date(), c.stop) << c.clicked;
    }
}

TEST(DayTypeEditor, AGridEditFollowedBySetChangesTheDefinitionTheCoreUses) {
    FormRun run;
    TForm1& form = *run.form;
    auto& rows = run.state->inputs.LSIgrid;
    form.LSIgrid->setCurrentCell(2, 2);  // day type 1: weekdays by cooling demand
    // The demand hours matter only while some row ranks by demand, as day type 1 does here.
    EXPECT_FALSE(form.gbDemandPeriod->isHidden());

    // The buttons are clicked because RadioGroup reports only clicks; setItemIndex would change
    // the picture without telling the form.
    form.rgWkDayWkEnd->button(1)->click();
    form.rgEUopt->button(1)->click();
    // The caption follows the chosen end use at once, before Set is pressed.
    EXPECT_EQ(form.gbRank->title(), "% of Top-Ranked Days with Heating");
    form.seRankFrom->setValue(5);
    form.seRankTo->setValue(50);
    form.seRankMin->setValue(7);
    form.rgRankType->button(0)->click();
    form.dtpStart->setDate(QDate(1991, 7, 1));
    form.dtpStop->setDate(QDate(1991, 8, 31));
    QTest::mouseClick(form.btnSet, Qt::LeftButton);
    // Cells run from label, days, end use, rank from, rank to and minimum to rank type, start and
    // stop. Cell 0 is unused, and the last one, the number of days, stays empty until a
    // calculation fills it.
    const std::array<std::string, 11> expected{"",  "Day Type 1", "Weekend",  "Heating",   "5", "50",
                                               "7", "Energy",     "7/1/1991", "8/31/1991", ""};
    // The state's row is compared whole, so a value written one cell off would fail even though
    // the table cells checked below looked right.
    EXPECT_EQ(rows[2], expected);
    EXPECT_EQ(form.LSIgrid->item(2, 2)->text(), "Weekend");
    EXPECT_EQ(form.LSIgrid->item(2, 9)->text(), "8/31/1991");
    EXPECT_TRUE(form.gbDemandPeriod->isHidden());  // no row ranks by demand now

    // The remainders leave the rank cells empty.
    form.cbEURemainder->click();
    form.rgRankType->button(1)->click();
    form.btnSet->click();
    // With an end use remainder the word takes the place of the lower rank limit and the upper
    // limit and minimum are emptied, yet the rank type is still stored.
    EXPECT_EQ((std::array<std::string, 4>{rows[2][4], rows[2][5], rows[2][6], rows[2][7]}),
              (std::array<std::string, 4>{"Remainder", "", "", "Demand"}));
    form.cbDayRemainder->click();
    EXPECT_FALSE(form.rgEUopt->isEnabled());
    form.btnSet->click();
    // The day remainder sits one cell further left, in the end use cell, and the rank cell that
    // held the word before must be emptied.
    EXPECT_EQ(rows[2][3], "Remainder");
    EXPECT_EQ(rows[2][4], "");

    // The calculation takes the edited row: day type 1 now holds weekend
    // days of July and August only.
    form.cbDayRemainder->click();
    form.cbEURemainder->click();
    // Both remainder boxes are off again after the two clicks above, so the row returns to an
    // ordinary ranked definition, now by cooling.
    form.rgEUopt->button(0)->click();
    form.btnSet->click();
    EXPECT_EQ(rows[2][3], "Cooling");
    form.btnProcess->click();
    int assigned = 0;
    for (int day = 1; day <= curvato::kDays; ++day) {
        // Other days belong to other day types or to none; only those given to the edited type
        // have to obey its limits.
        if (run.state->AssignedDayType[day] != 1) continue;
        ++assigned;
        // Report codes from 6 up are weekends and holidays, the same split as in DayCodeIn.
        EXPECT_GE(run.state->ReportDayType[day], 6) << day;
        // The first six months have 181 days, so July 1 is day 182 and August 31 is day 181 + 62 =
        // 243.
        EXPECT_TRUE(day >= 182 && day <= 243) << day;
    }
    // Without this the loop above would pass when no day at all was assigned to the type.
    EXPECT_GT(assigned, 0);
    EXPECT_EQ(form.LSIgrid->item(2, 10)->text().toInt(), assigned);
}

TEST(DayTypeEditor, PresetsFillTheWeightsGrid) {
    FormRun run;
    TForm1& form = *run.form;
    // Spelled out again rather than taken from WeightPreset, so a slip in that table shows; a
    // wanted change has to be made in both places.
    const std::array<std::string, 5> presets[] = {{"0.0", "0.0", "1.00", "0.0", "0.0"},
                                                  {"0.0", "0.25", "0.50", "0.25", "0.0"},
                                                  {"0.0", "0.333", "0.333", "0.333", "0.0"},
                                                  {"0.10", "0.15", "0.50", "0.15", "0.10"},
                                                  {"0.10", "0.20", "0.40", "0.20", "0.10"}};
    // Neighbouring items in this order have different weights, so a click without effect fails
    // instead of passing on the values left by the item before.
    for (int item : {3, 0, 4, 2, 1}) {
        form.rgWtOpts->button(item)->click();
        EXPECT_EQ(run.state->inputs.WtGrid, presets[item]) << item;
        // The state was compared above; this looks at the cells the user sees, which are filled
        // separately.
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(form.WtGrid->item(1, c)->text().toStdString(), presets[item][static_cast<size_t>(c)]);
    }
    // A weight typed into the grid is the one the core reads.
    form.WtGrid->item(1, 0)->setText("0.05");
    EXPECT_EQ(run.state->inputs.WtGrid[0], "0.05");
}

// Covers the round trip through the definition file: change some settings, save them under a new
// name, spoil them, and read them back. The spoiling matters, since a read that did nothing would
// otherwise pass.
TEST(DayTypeEditor, ASavedDefinitionReadsBackEqual) {
    FormRun run;
    TForm1& form = *run.form;
    auto& in = run.state->inputs;
    // Row 11 is the last day type, so a writer or reader that stops one row early is caught.
    form.LSIgrid->setCurrentCell(11, 2);
    form.rgWkDayWkEnd->button(0)->click();
    form.seRankTo->setValue(25);
    form.btnSet->click();
    form.rgWtOpts->button(3)->click();
    form.cbFinalImp->click();
    form.cbFilterInDirLS->click();
    form.edDemFrom->clear();
    // Typed key by key, as a user would, so that the form's handlers for edits run; the same holds
    // for the file name below.
    QTest::keyClicks(form.edDemFrom, "13");
    form.edDayDef->clear();
    QTest::keyClicks(form.edDayDef, QString::fromStdString(run.dir / "DayTypeDefs/Saved.txt"));
    // A copy and not a reference: in keeps changing below, while saved stays as the file should
    // have recorded it.
    const curvato::FormInputs saved = in;
    QTest::mouseClick(form.btnSaveLSI, Qt::LeftButton);
    ASSERT_TRUE(plat::FileExists(run.dir / "DayTypeDefs/Saved.txt"));

    // Change everything the file holds, then read it back by double-click.
    for (int row = 2; row <= 11; ++row) {
        form.LSIgrid->setCurrentCell(row, 2);
        form.btnClear->click();
    }
    form.rgWtOpts->button(0)->click();
    // A second click turns the box off again, so the true expected after reading can come only
    // from the file.
    form.cbFinalImp->click();
    form.edDemFrom->clear();
    QTest::keyClicks(form.edDemFrom, "9");
    // A double click on the path reads the file named there; the field still holds Saved.txt,
    // because nothing since the save has changed it.
    QTest::mouseDClick(form.edDayDef, Qt::LeftButton);
    EXPECT_TRUE(Messages().Texts().empty());
    for (int row = 2; row <= 11; ++row)
        for (int column = 2; column <= 9; ++column)
            EXPECT_EQ(in.LSIgrid[row][column], saved.LSIgrid[row][column]) << row << "," << column;
    EXPECT_EQ(in.WtGrid, saved.WtGrid);
    EXPECT_EQ(in.edDemFrom, "13");
    EXPECT_EQ(in.edDemTo, saved.edDemTo);
    // Stated as plain values and not through saved, so a click that never reached the state before
    // the copy was taken is noticed too.
    EXPECT_EQ(in.cbFinalImp, true);
    EXPECT_EQ(in.cbFilterInDirLS, true);
    EXPECT_EQ(in.cbPreInDir, saved.cbPreInDir);
    EXPECT_EQ(in.cbMonAveDirMult, saved.cbMonAveDirMult);
    // The last three checks look at the widgets, because a read that updated only the state would
    // leave the form showing the spoiled values.
    EXPECT_EQ(form.LSIgrid->item(11, 5)->text(), "25");
    EXPECT_EQ(form.WtGrid->item(1, 0)->text(), "0.10");
    EXPECT_TRUE(form.cbFinalImp->isChecked());
}

TEST(FormInputs, EditsReachTheStateAndTheProcessButton) {
    FormRun run;
    TForm1& form = *run.form;
    EXPECT_TRUE(form.btnProcess->isEnabled());
    form.edBaseHourly->clear();
    // Emptying the field from code leaves the message blank; only the typing that follows brings
    // the check of the files.
    EXPECT_TRUE(form.lblNotReady->text().isEmpty());
    QTest::keyClicks(form.edBaseHourly, "missing.csv");
    EXPECT_EQ(run.state->inputs.edBaseHourly, "missing.csv");
    // The typed name does not exist under the data root, and one missing file is enough to block
    // the button.
    EXPECT_FALSE(form.btnProcess->isEnabled());
    // The form says which file it waits for.
    const QString base = QString::fromStdString(run.state->inputs.edDataRootDir + "missing.csv");
    // The message names the full path, data root included, so the user sees where the file was
    // looked for.
    EXPECT_EQ(form.lblNotReady->text(), "Process Hourly Data needs: base hourly file " + base);
    EXPECT_EQ(form.btnProcess->toolTip(), form.lblNotReady->text());
    form.show();
    form.grab().save(QString::fromStdString(form_test::ScreenshotFolder() + "/form-missing-base-file.png"));
    // Copy needs only the reference annual file, which does not exist either.
    form.rgCalcType->button(2)->click();
    EXPECT_EQ(run.state->CalcType, curvato::kCalcCopy);
    EXPECT_FALSE(form.btnProcess->isEnabled());
    // Switching the calculation type has to rebuild the list of needed files: the new need
    // appears, and the base file asked for a moment ago disappears though it is still missing.
    EXPECT_TRUE(form.lblNotReady->text().contains("reference annual file")) << form.lblNotReady->text().toStdString();
    EXPECT_FALSE(form.lblNotReady->text().contains("base hourly file"));
    EXPECT_FALSE(form.btnLSpro->isEnabled());
    form.rgCalcType->button(3)->click();
    EXPECT_TRUE(form.btnLSpro->isEnabled());
    form.cbDirectEU->click();
    // The box starts checked from the command line, so one click turns the direct end use off in
    // the state.
    EXPECT_FALSE(run.state->DirectEU);
    form.rgResultOptions->button(2)->click();
    EXPECT_EQ(run.state->inputs.rgResultOptions, curvato::kMoveCsvToZip);
}

TEST(FormInputs, GuessComposesTheImpactIDFromTheFileNames) {
    // An empty id means that no guess is possible; comparing optionals keeps that apart from a
    // guess that is an empty string.
    struct Case {
        const char* base;
        const char* measure;
        std::optional<std::string> id;
    } const cases[] = {
        {"X-c01-m5.csv", "X-c02-m5.csv", "X-b01-e02-m5"},
        {"data/Res-w03-c01-mILtg.csv", "Res-w03-c02-mILtg.csv", "Res-w03-b01-e02-mILtg"},
        {"X-c01.csv", "X-c02-m5.csv", std::nullopt},     // no "-m" in the base name
        {"X-m5-c01.csv", "X-c02-m5.csv", std::nullopt},  // "-c" after "-m"
    };
    for (const auto& c : cases) EXPECT_EQ(curvato::GuessImpactID(c.base, c.measure), c.id) << c.base;

    FormRun run;
    // Clears the ID from the command line, so the expected text can come only from the button,
    // which reads the two hourly file names of the workspace.
    run.form->edImpactID->clear();
    QTest::mouseClick(run.form->btnGuess, Qt::LeftButton);
    EXPECT_EQ(Text(run.form->edImpactID), "Res-w03-b01-e02-mILtg");
    EXPECT_EQ(run.state->inputs.edImpactID, "Res-w03-b01-e02-mILtg");
}

// Covers a path under the root, one elsewhere that stays whole, an empty root that strips nothing,
// and the length limit.
TEST(FormInputs, AChosenHourlyFileUnderTheDataRootKeepsOnlyItsRest) {
    EXPECT_EQ(curvato::StoredHourlyPath("/d/root/sub/b.csv", "/d/root/"), "sub/b.csv");
    EXPECT_EQ(curvato::StoredHourlyPath("/elsewhere/b.csv", "/d/root/"), "/elsewhere/b.csv");
    EXPECT_EQ(curvato::StoredHourlyPath("/d/b.csv", ""), "/d/b.csv");
    // The path has 303 characters; 300 remain without the root and are then cut to 255.
    EXPECT_EQ(curvato::StoredHourlyPath("/r/" + std::string(300, 'x'), "/r/").size(), 255u);
}

// The scripted chooser hands out queued answers in order and records each request, so the test
// sees both what the form asked and what it did with the reply.
TEST(FormInputs, EllipsisButtonsTakeTheChoosersAnswerAndACancelKeepsTheField) {
    using Kind = plat::ScriptedChoosers::Kind;
    FormRun run;
    TForm1& form = *run.form;
    auto& choosers = run.choosers;
    const std::string root = Text(form.edDataRootDir);
    ASSERT_EQ(root, run.workspace.dataRoot);

    // An hourly file under the data root keeps only its rest; the chooser
    // opens in the data root.
    choosers.Choose(root + "sub/b.csv");
    // The answer has to be queued before the click, because the form asks the chooser while it
    // handles the click.
    QTest::mouseClick(form.btnBaseFile, Qt::LeftButton);
    EXPECT_EQ(Text(form.edBaseHourly), "sub/b.csv");
    EXPECT_EQ(run.state->inputs.edBaseHourly, "sub/b.csv");
    ASSERT_EQ(choosers.Requests().size(), 1u);
    EXPECT_EQ(choosers.Requests()[0].kind, Kind::OpenFile);
    // Checks where the dialog opens; the filter below is only searched for "*.csv", so its wording
    // may change.
    EXPECT_EQ(choosers.Requests()[0].request.folder, root);
    EXPECT_NE(choosers.Requests()[0].request.filter.find("*.csv"), std::string::npos);

    const std::string measure = Text(form.edMeasHourly);
    choosers.Cancel();
    QTest::mouseClick(form.btnMeasFile, Qt::LeftButton);
    // A cancel must not be taken for an empty choice: both the field and the state keep the
    // measure file they had.
    EXPECT_EQ(Text(form.edMeasHourly), measure);
    EXPECT_EQ(run.state->inputs.edMeasHourly, measure);

    // A chosen day-type definition is read at once.
    const std::string dayDefs = run.dir / "copy-of-day-types.txt";
    // A copy under another path holds a valid definition, so reading it raises no error, and the
    // new path proves that the field really changed.
    std::filesystem::copy_file(Text(form.edDayDef), dayDefs);
    choosers.Choose(dayDefs);
    QTest::mouseClick(form.btnDayDefFile, Qt::LeftButton);
    EXPECT_EQ(run.state->inputs.edDayDef, dayDefs);
    // The second field with the same path follows the chooser too, not only typed edits.
    EXPECT_EQ(Text(form.edDayDef2), dayDefs);

    // The data root, by double click, gains its closing slash.
    choosers.Choose(run.dir / "other");
    QTest::mouseDClick(form.edDataRootDir, Qt::LeftButton);
    // The slash matters because hourly names are appended to the root as plain text; without it
    // "other" and "b.csv" would run together.
    EXPECT_EQ(Text(form.edDataRootDir), run.dir / "other/");
    EXPECT_EQ(run.state->inputs.edDataRootDir, run.dir / "other/");
    // Base file, measure file, day types and data root make four requests, the cancelled one
    // included, so the folder request has index 3.
    ASSERT_EQ(choosers.Requests().size(), 4u);
    EXPECT_EQ(choosers.Requests()[3].kind, Kind::Folder);
    EXPECT_EQ(choosers.Requests()[3].request.caption, "Select a directory");
    // No answer is left over, so every queued reply met exactly the button it was meant for.
    EXPECT_EQ(choosers.Pending(), 0u);
    EXPECT_TRUE(Messages().Texts().empty());
}

TEST(FormInputs, SaveConfigurationWritesItsFourKeysOnly) {
    FormRun run;
    TForm1& form = *run.form;
    const std::string ini = run.workspace.iniPath;
    // Read before anything is saved, as the reference for the last check of this test.
    const std::string before = plat::GetProfileString(ini, "general", "RunMode", "");
    form.edLogFN->clear();
    QTest::keyClicks(form.edLogFN, "Logs/Other.log");
    form.rgResultOptions->button(0)->click();
    form.cbLogDemandComparison->click();
    form.edDemCompLogFN->clear();
    QTest::keyClicks(form.edDemCompLogFN, "Logs/Dem.log");
    QTest::mouseClick(form.btnSaveINI, Qt::LeftButton);
    EXPECT_EQ(plat::GetProfileString(ini, "paths", "LogFile", ""), "Logs/Other.log");
    // The zip option is stored as the item index of the result choice, here item 0.
    EXPECT_EQ(plat::GetProfileString(ini, "zip file", "option", ""), "0");
    // One click turns the box on, and the file holds it as "1".
    EXPECT_EQ(plat::GetProfileString(ini, "demand compare", "LogDemandComp", ""), "1");
    EXPECT_EQ(plat::GetProfileString(ini, "demand compare", "DemandCompLogFile", ""), "Logs/Dem.log");
    // RunMode stands for the settings the button has to leave alone; it is the one other key
    // compared.
    EXPECT_EQ(plat::GetProfileString(ini, "general", "RunMode", ""), before);
}

TEST(FormMessages, AbortInAnErrorDialogEndsTheProgram) {
    FormRun run;
    TForm1& form = *run.form;
    // The form must be visible first, or the check at the end that Abort closed it would pass
    // without a close.
    form.show();
    form.edHrlyRep->clear();
    QTest::keyClicks(form.edHrlyRep, "ReportDefs/Missing.txt");
    // Queued before the double click, since the error is raised and answered while that click is
    // being handled.
    Messages().QueueAnswer(IDIGNORE);
    QTest::mouseDClick(form.edHrlyRep, Qt::LeftButton);
    ASSERT_EQ(Messages().Texts(),
              std::vector<std::string>{
                  "Error reading hourly report definition file: ReportDefs/Missing.txt not found."});
    EXPECT_EQ(Messages().Messages()[0].caption, curvato::kProgramTitle);
    // Ignore returns to the form; the same error answered with Abort below closes it, so the
    // answer alone decides.
    EXPECT_TRUE(form.isVisible());
    Messages().QueueAnswer(IDABORT);
    QTest::mouseDClick(form.edHrlyRep, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
}

// Asks the form for a report definition file that is not there: the real
// message sink shows the error box, and answer acts on it.
void MeetMissingReportDefinition(TForm1& form, std::function<void(QMessageBox*)> answer) {
    // The order of these two locals matters: they are destroyed in reverse, so the scoped
    // registration goes before the sink it points to.
    plat::QtMessageSink dialogs;
    plat::ScopedMessageSink shown(&dialogs);
    // Has to be set up before the double click: the modal box holds up that call until somebody
    // answers it.
    qt_testing::OnNextModal<QMessageBox>(std::move(answer));
    form.edHrlyRep->clear();
    QTest::keyClicks(form.edHrlyRep, "ReportDefs/Missing.txt");
    QTest::mouseDClick(form.edHrlyRep, Qt::LeftButton);
}

// The error dialog of the real message sink offers Abort and Ignore, nothing
// else; Ignore goes on.
TEST(FormMessages, TheErrorDialogOffersAbortAndIgnore) {
    FormRun run;
    TForm1& form = *run.form;
    form.show();
    QStringList buttons;
    MeetMissingReportDefinition(form, [&](QMessageBox* box) {
        // Button texts carry "&" as the mark of their shortcut key, which is no part of the
        // visible label.
        for (QAbstractButton* button : box->buttons()) buttons << button->text().remove('&');
        qt_testing::Screenshot(box, "curvato-error-dialog");
        // The handler has to close the box itself; otherwise the double click never returns and
        // the test hangs.
        box->button(QMessageBox::Ignore)->click();
    });
    // Sorted, so the comparison does not depend on the order in which the box lists its buttons.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Abort", "Ignore"}));
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(run.state->EndRequested);
}

// Enter on the error dialog does not end the program: it ignores the error,
// and the form keeps what the user typed.
TEST(FormMessages, EnterOnTheErrorDialogKeepsTheFormAndItsEdits) {
    FormRun run;
    TForm1& form = *run.form;
    form.show();
    const std::string impactID = run.state->inputs.edImpactID;
    // The edit is made before the error, so its survival can be checked afterwards.
    QTest::keyClicks(form.edImpactID, "-edited");
    QString pressedOn;
    MeetMissingReportDefinition(form, [&](QMessageBox* box) {
        // Enter goes to the widget that has the focus, as it would for a user; the box itself
        // takes the key if none has it.
        QWidget* focus = box->focusWidget() ? box->focusWidget() : box;
        // Noted before the key is sent, because the key closes the box. A focus that is not on a
        // button leaves the text empty and fails the check below.
        pressedOn = qobject_cast<QAbstractButton*>(focus) ? qobject_cast<QAbstractButton*>(focus)->text() : "";
        QTest::keyClick(focus, Qt::Key_Return);
    });
    EXPECT_EQ(pressedOn.remove(QChar('&')).toStdString(), "Ignore");
    EXPECT_TRUE(form.isVisible());
    // The closed box alone would not tell Ignore from Abort; the state records whether the end of
    // the program was asked for.
    EXPECT_FALSE(run.state->EndRequested);
    EXPECT_EQ(run.state->inputs.edImpactID, impactID + "-edited");
    EXPECT_EQ(Text(form.edImpactID), impactID + "-edited");
}

// Each check box of the form carries its caption exactly, blanks and
// spellings included; the table names every check box there is.
TEST(FormCaptions, CheckBoxesCarryTheirCaptionsExactly) {
    FormRun run;
    TForm1& form = *run.form;
    const std::pair<QCheckBox*, const char*> cases[] = {
        {form.cbDirectEU, "Process EU Results"},
        {form.cbLogDemandComparison, "Log Demand Comparison"},
        {form.cbDayRemainder, "Remainder"},
        {form.cbEURemainder, "Remainder"},
        {form.cbPreInDir, "pre InDir LS hourly"},
        {form.cbPostInDir, "InDir Load Shape"},
        {form.cbFinalImp, "final hrly Impacts"},
        {form.cbMonAveDirMult, "Use Monthly Average Direct Multipier"},
        {form.cbFilterInDirLS, "Filter LS Indirect Impact Ratios > "},
        {form.cbFilterInDirDaily, "Filter Daily Total as well"},
        {form.cbSumImpactsbyDayType, "Sum Impacts by Day Type"},
        {form.cbWeightHeatWave, "Apply Weights to Heat Wave Indir LS"},
    };
    for (const auto& [box, caption] : cases) EXPECT_EQ(box->text().toStdString(), caption);
    // Counts the check boxes at any depth in the form, so a new one fails here until it is added
    // to the table.
    EXPECT_EQ(form.findChildren<QCheckBox*>().size(), static_cast<qsizetype>(std::size(cases)));
    // On its page each box has the room to show its caption whole.
    form.show();
    // Counts the boxes met on the two pages; a box that never shows would otherwise escape the
    // width check unnoticed.
    size_t seen = 0;
    for (QPushButton* pageButton : {form.sbInputs, form.sbDayDef}) {
        QTest::mouseClick(pageButton, Qt::LeftButton);
        QApplication::processEvents();
        for (const auto& [box, caption] : cases) {
            // Boxes on the page that is not in front report themselves invisible, and their widths
            // may not be laid out yet.
            if (!box->isVisible()) continue;
            ++seen;
            EXPECT_GE(box->width(), box->sizeHint().width()) << caption;
        }
    }
    // Equal to the size of the table only if each box shows on exactly one of the two pages.
    EXPECT_EQ(seen, std::size(cases));
}

TEST(FormPages, PageButtonsSwitchPagesAndTheGraphicsPageMayGrow) {
    FormRun run;
    TForm1& form = *run.form;
    QTest::mouseClick(form.sbDayDef, Qt::LeftButton);
    EXPECT_EQ(form.pages->currentIndex(), TForm1::kDayDefPage);
    // Away from the graphics page the window may not grow beyond its fixed size.
    EXPECT_EQ(form.maximumSize(), QSize(812, 764));
    QTest::mouseClick(form.sbGraphics, Qt::LeftButton);  // disabled until a load shape exists
    EXPECT_EQ(form.pages->currentIndex(), TForm1::kDayDefPage);
    // A finished calculation enables the graphics and brings up their page by itself, without a
    // click on the page button.
    form.btnProcess->click();
    EXPECT_EQ(form.pages->currentIndex(), TForm1::kGraphicsPage);
    EXPECT_GT(form.maximumSize().width(), 812);
    form.show();
    QApplication::processEvents();
    // Measured only after the form is shown and its events have run, because before that the
    // layout has not given the chart its real size.
    const QSize chart = form.chartView->size();
    form.resize(1200, 900);
    QApplication::processEvents();
    EXPECT_EQ(form.size(), QSize(1200, 900));
    // The chart takes the room the window gained.
    EXPECT_GE(form.chartView->width(), chart.width() + 300);
    EXPECT_GE(form.chartView->height(), chart.height() + 100);
    form.grab().save(QString::fromStdString(form_test::ScreenshotFolder() + "/form-graphics-grown.png"));
    QTest::mouseClick(form.sbInputs, Qt::LeftButton);
    EXPECT_EQ(form.pages->currentIndex(), TForm1::kInputPage);
    // Leaving the graphics page takes the enlarged window back to the fixed size, not just its
    // limit.
    EXPECT_EQ(form.size(), QSize(812, 764));
}

}  // namespace
