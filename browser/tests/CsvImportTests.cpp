/*
 * Tests the reading of measure lists from CSV text, first the field readers alone and then a whole
 * import through the browser window. The readers share one position that each call moves on, so
 * the order of the calls is part of each test. The import takes its file name from a scripted
 * chooser, adds the rows to the measure list the browser holds and reports the outcome as text. A
 * reload of that list takes the rows away again.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "browser/core/CsvImport.h"
#include "browser/tests/BrowserTestSupport.h"
#include "platform/TextFile.h"

using namespace browser_test;
using namespace mirvane;

TEST(CsvReaders, FieldsStepThroughQuotesBlanksAndEmptyFields) {
    const std::string line = "  \"a, b\"  ,c,,  d  ";
    size_t pos = 1;
    std::string field;
    // Positions count from 1 and stop on the comma that ended the field, which the next call steps
    // over. The closing quote stands at 8, but the blanks after it are passed over too, up to the
    // comma at 11. The line has 19 characters, so 20 means the end, and a further call there gives
    // an empty field and stays put.
    const std::pair<const char*, size_t> expected[] = {{"a, b", 11}, {"c", 13}, {"", 14}, {"d  ", 20}, {"", 20}};
    for (const auto& [text, after] : expected) {
        NextCsvField(line, pos, field);
        EXPECT_EQ(field, text);
        EXPECT_EQ(pos, after) << text;
    }
    // A quote that is never closed runs to the end of the line.
    pos = 1;
    NextCsvField("\"abc", pos, field);
    EXPECT_EQ(field, "abc");
    EXPECT_EQ(pos, 5u);
}

TEST(CsvReaders, ConvertersGiveTheirDefaultsAndFlags) {
    struct BoolCase {
        const char* field;
        const char* value;
        bool error;
    } bools[] = {{"yes", "TRUE", false},  {"No", "FALSE", false},    {"y", "TRUE", false},   {"N", "FALSE", false},
                 {"t", "TRUE", false},    {"F", "FALSE", false},     {"1", "TRUE", false},   {"0", "FALSE", false},
                 {"True", "TRUE", false}, {"false", "FALSE", false}, {"maybe", "DEF", true}, {"", "DEF", true}};
    for (const auto& c : bools) {
        // The field ends the line unquoted, so it is read whole.
        const std::string line = std::string("x,") + c.field;
        size_t pos = 1;
        std::string value, skipped;
        bool error = false;
        // Reading x first leaves the position on a comma, as it stands between two fields of a
        // real line.
        NextCsvField(line, pos, skipped);
        NextCsvBool(line, pos, "DEF", value, error);
        EXPECT_EQ(value, c.value) << c.field;
        EXPECT_EQ(error, c.error) << c.field;
    }

    size_t pos = 1;
    bool error = false;
    // One position runs through all five fields, and a field that fails is still used up: 1.5 is
    // no integer and gives -1, yet the next call reads 2.5e3. That call also sets the flag back to
    // false, so a caller has to look at it after each field. The last comma leaves an empty fifth
    // field, which gives the text default.
    const std::string numbers = " 12 ,1.5,2.5e3,abc,";
    EXPECT_EQ(NextCsvInt(numbers, pos, -1, error), 12);
    EXPECT_FALSE(error);
    EXPECT_EQ(NextCsvInt(numbers, pos, -1, error), -1);
    EXPECT_TRUE(error);
    EXPECT_DOUBLE_EQ(NextCsvFloat(numbers, pos, error, -1), 2500);
    EXPECT_FALSE(error);
    EXPECT_DOUBLE_EQ(NextCsvFloat(numbers, pos, error, -1), -1);
    EXPECT_TRUE(error);
    std::string text;
    NextCsvString(numbers, pos, "na", text, error);
    EXPECT_EQ(text, "na");
    EXPECT_TRUE(error);

    // A marker counts only as the first character after leading blanks. Blank lines are not
    // comments, so the import has to pass over them separately.
    struct CommentCase {
        const char* line;
        bool comment;
    } comments[] = {{"! note", true}, {"   $ note", true}, {";", true}, {"x ! y", false}, {"", false}, {"   ", false}};
    for (const auto& c : comments) EXPECT_EQ(IsCsvCommentLine(c.line), c.comment) << c.line;
}

namespace {

// 43 fields in the list's column order.
const char* kLocal =
    "901,LOC-01,\"Local lamp, with comma\" ,9.9,Src,2001-01-01,SD,AppT,RUL1,IMP-L1,,Whatever,"
    "DirectIE,None,1.5,abc,0.25,W,WG,yes,ie_tbl,N,Res,PGE,Ltg,IntLtg,ILtg,CFL,MC,CC,EUL,BD,SD,MD,"
    "B1,S1,M1,Standard,c,UC,USC,TG,TT";
// Has blanks around its fields, T and 1 as truth values, an empty CodeScaleVal and a comma after
// the last field, all of which the import accepts.
const char* kSecond =
    "902 , \"LOC-02\" ,  Second,x,x,x,x,x,x,IMP-L2,x,x,Standard,x,,x,x,x,x,T,x,1,Com,SCE,HVAC,Cool,"
    "HVAC,AC,x,x,x,x,x,x,x,x,x,Standard,last,a,b,c,d,";
// Carries text after the field d, where kSecond has a comma and nothing more. The import refuses
// this line.
const char* kTooLong =
    "903,LOC-03,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,a,b,c,d,extra";

}  // namespace

TEST(MeasureImport, AFileAddsItsMeasuresToTheListCacheUntilItIsReloaded) {
    Harness h;
    auto form = h.Start();
    form->UserLevel = 4;
    form->PageControl1->setCurrentWidget(form->TabMeasures);
    ASSERT_TRUE(form->MeasuresPage->PgQ_MeasDefn.Active());
    const int before = form->MeasuresPage->PgQ_MeasDefn.RecordCount();

    testing_support::TempDir dir("import");
    const std::string file = dir / "measures.csv";
    // Mixes CR LF with a bare LF, and comment lines with an empty one. Of all these lines only the
    // refused one is named in the report.
    plat::WriteFileBytesAtomic(file, std::string("   ! indented comment\r\n") + kLocal + "\r\n\r\n; note\r\n" +
                                         kSecond + "\n" + kTooLong + "\r\n$ last\r\n");
    h.choosers.Choose(file);
    testing_support::Messages().Clear();
    form->sbCreateMeasure->click();
    ASSERT_EQ(h.choosers.Requests().size(), 1u);
    EXPECT_EQ(h.choosers.Requests()[0].kind, plat::ScriptedChoosers::Kind::OpenFile);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"2 measures added to the list.\nLine: \"" +
                                                       std::string(kTooLong) + "\" did not translate"});

    Dataset& list = form->MeasuresPage->PgQ_MeasDefn;
    ASSERT_EQ(list.RecordCount(), before + 2);
    EXPECT_EQ(form->MeasuresPage->dbG_MeasList->model()->rowCount(), before + 2);
    EXPECT_EQ(form->MeasuresPage->lblMeasCount->text().toStdString(),
              "number of measures in list: " + std::to_string(before + 2));
    // Imported rows follow the existing ones and rows count from 0, so the old count is the index
    // of the first new row.
    const int row = before;
    const std::string today = QDate::currentDate().toString("yyyy-MM-dd").toStdString();
    // Version and LastMod come from the import, not from the file's 9.9 and 2001-01-01. The truth
    // values yes and N are held as t and f, and abc stays as a scale value without complaint. The
    // array points into today, which has to outlive it.
    const std::pair<const char*, const char*> local[] = {{"Index", "901"},
                                                         {"MeasureID", "LOC-01"},
                                                         {"Description", "Local lamp, with comma"},
                                                         {"Version", "Local"},
                                                         {"LastMod", today.c_str()},
                                                         {"MeasImpactType", "Deemed"},
                                                         {"EnImpCalcType", "DirectIE"},
                                                         {"CodeScaleVal", "1.5"},
                                                         {"CustScaleVal", "abc"},
                                                         {"InterpFrac", "0.25"},
                                                         {"ApplyIE", "t"},
                                                         {"TechBased", "f"},
                                                         {"IOU", "PGE"},
                                                         {"Status", "Standard"},
                                                         {"Comment", "c"}};
    for (const auto& [field, value] : local) EXPECT_EQ(list.Value(row, field), value) << field;
    EXPECT_TRUE(list.IsNull(row, list.FieldIndex("SecImpactID")));
    EXPECT_TRUE(list.IsNull(row, list.FieldIndex("UseCatName")));  // read, not kept
    EXPECT_EQ(list.Value(row + 1, "Index"), "902");
    EXPECT_EQ(list.Value(row + 1, "MeasureID"), "LOC-02");
    EXPECT_TRUE(list.IsNull(row + 1, list.FieldIndex("CodeScaleVal")));
    EXPECT_EQ(list.Value(row + 1, "ApplyIE"), "t");
    EXPECT_EQ(list.Value(row + 1, "TechBased"), "t");
    EXPECT_EQ(list.Value(row + 1, "Comment"), "last");
    Screenshot(form.get(), "browser-measures-imported");

    // Nothing reached the server; a reload drops the imported rows.
    EXPECT_EQ(Server().Value("tresk_mirvane", "SELECT count(*) FROM meas.\"Measures\" WHERE \"Index\" > 900"), "0");
    form->ReloadTable1Click(form->MeasuresPage->dbG_MeasList);
    EXPECT_EQ(list.RecordCount(), before);

    // An empty file adds nothing; a cancelled dialog reads nothing.
    const std::string empty = dir / "empty.csv";
    plat::WriteFileBytesAtomic(empty, "");
    h.choosers.Choose(empty);
    std::string name, report;
    form->ImportMeasuresCsv(list, name, report);
    EXPECT_EQ(name, empty);
    EXPECT_EQ(report, "0 measures added to the list.");
    h.choosers.Cancel();
    // Cleared so that the empty name expected below cannot be hidden by the one from the import
    // before.
    name.clear();
    form->ImportMeasuresCsv(list, name, report);
    EXPECT_EQ(report, "no message");
    EXPECT_EQ(name, "");
    EXPECT_EQ(list.RecordCount(), before);
}
