/*
 * Checks the CSV export from three sides: the exact bytes of a written file, the names derived
 * from a grid and its shown text, and the way from the grid menu through the file chooser to the
 * disk. The byte tests query the shared server directly and use a fixed origin, so the title line
 * can be compared as a constant. The menu test runs a whole form with scripted choosers and reads
 * back both the requests and the file. A last test covers the width that grid columns take from
 * their values.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QStandardPaths>
#include <filesystem>

#include "browser/core/CsvExport.h"
#include "browser/tests/BrowserTestSupport.h"
#include "platform/TextFile.h"

using namespace browser_test;
using mirvane::CsvOrigin;
using mirvane::Dataset;

namespace {

// Dates and times as a US desktop shows them.
struct UsLocale {
    // The default locale belongs to the whole process, so an object of this type has to live while
    // the title line is written. The destructor sets the C locale, not the one found before.
    UsLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~UsLocale() { QLocale::setDefault(QLocale::c()); }
};

CsvOrigin Origin() {
    CsvOrigin o;
    o.host = "db.brennic.org";
    o.user = "viewer";
    // With the US locale this becomes "3/5/26 2:07:09 PM" in kTitle, so the two must be changed
    // together. The afternoon hour and the one-digit day and month show the 12-hour clock and the
    // missing zeros.
    o.when = QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9));
    return o;
}

// The dataset comes back already open. The connection stays with the caller, who declares it first
// so that it outlives the datasets.
Dataset Query(mirvane::PgConnection& c, const std::string& sql) {
    Dataset d;
    d.Sql = sql;
    d.Open(c);
    return d;
}

struct Connected {
    Connected() {
        c.Server = "127.0.0.1";
        // Server() starts the shared server on first use, so asking for its port also makes sure
        // that something is listening before Open().
        c.Port = Server().Port();
        c.Username = "mirvaneviewer";
        c.Password = kViewPassword;
        c.Open();
    }
    mirvane::PgConnection c;
};

// The comparison needs raw bytes, because the expected texts tell CRLF at the end of a record from
// a bare line feed inside a value.
std::string Bytes(const std::string& path) {
    std::string b;
    plat::ReadFileBytes(path, b);
    return b;
}

const char* kTitle = "This file created on 3/5/26 2:07:09 PM while connected to db.brennic.org as viewer.\r\n";

}  // namespace

TEST(CsvExport, FilesAreWrittenByteForByteAndAppendedAsBlocks) {
    UsLocale us;
    Connected db;
    testing_support::TempDir dir("csv");
    const std::string file = dir / "out.csv";

    // An empty dataset: titles, empty line, header, closing empty line.
    Dataset empty = Query(db.c, "SELECT 1 AS \"Index\", 'x'::text AS \"Name\" WHERE false");
    // An empty result means success; otherwise the text is the error. The second argument chooses
    // between a new file (false) and appending (true).
    EXPECT_EQ(mirvane::WriteDataSetCsv(file, false, empty, "Sectors", Origin()), "");
    const std::string emptyBlock = std::string("Tresk_Mirvane Database tables: Sectors\r\n") + kTitle +
                                   "\r\n\"Index\",\"Name\",\r\n\r\n";
    EXPECT_EQ(Bytes(file), emptyBlock);

    // A comma, a double quote (doubled) and a line break stay inside their quotes; NULL is empty.
    Dataset odd = Query(db.c,
                        "SELECT 'a,b' AS \"A\", 'say \"hi\"' AS \"B\", E'two\\nlines' AS \"C\", "
                        "NULL::int AS \"D\"");
    EXPECT_EQ(mirvane::WriteDataSetCsv(file, true, odd, "Support", Origin()), "");
    // The last column is followed by a comma too. The value say "hi" is written as "say ""hi""",
    // and the break in "two\nlines" stays a single line feed.
    const std::string oddBlock =
        std::string("Tresk_Mirvane Database tables: Support\r\n") + kTitle +
        "\r\n\"A\",\"B\",\"C\",\"D\",\r\n\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\"\",\r\n\r\n";
    EXPECT_EQ(Bytes(file), emptyBlock + oddBlock);
    // The same data again gives a third full block with title and header; nothing is merged or
    // left out as a duplicate.
    EXPECT_EQ(mirvane::WriteDataSetCsv(file, true, odd, "Support", Origin()), "");
    EXPECT_EQ(Bytes(file), emptyBlock + oddBlock + oddBlock);
    // A new write replaces the blocks.
    EXPECT_EQ(mirvane::WriteDataSetCsv(file, false, odd, "Support", Origin()), "");
    EXPECT_EQ(Bytes(file), oddBlock);

    // Appending to a missing file is an error and makes no file.
    const std::string missing = dir / "missing.csv";
    EXPECT_NE(mirvane::WriteDataSetCsv(missing, true, odd, "Support", Origin()), "");
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(CsvExport, GridNamesAndFileNamesFromDatabaseText) {
    struct Case {
        const char* grid;
        const char* shown;
        const char* file;  // empty: the grid saves nothing
        const char* table;
    } cases[] = {
        {"dbgSectors", "", "Sectors.csv", "Sectors"},
        {"dbgSubSector", "", "SubSectors.csv", "SubSector"},
        {"DBG_UseSubCat", "", "UseSubCategories.csv", "UseSubCat"},
        {"dbG_MeasList", "", "MeasureDefinitions.csv", "MeasList"},
        {"dbG_EnImp", "  LTG-01", "EnergyImpacts_LTG-01", "EnImpact"},
        {"dbg_Support", " ../../etc/pass\\wd", "SupportTable_etcpasswd", "Support"},
        {"dbg_Support", "a....b", "SupportTable_ab", "Support"},
        {"dbgWeights", "", "", ""},
    };
    // The shown text goes into the file name without blanks, dots and slashes, so "
    // ../../etc/pass\wd" ends as "etcpasswd" and cannot lead to another folder. Such names carry
    // no extension, unlike the fixed ones.
    for (const auto& c : cases) {
        auto names = mirvane::GridCsvNames(c.grid, c.shown);
        // A grid that saves nothing gives no names at all, so the loop has to go on before the
        // result is dereferenced.
        if (!*c.file) {
            EXPECT_FALSE(names) << c.grid;
            continue;
        }
        ASSERT_TRUE(names) << c.grid;
        EXPECT_EQ(names->fileName, c.file) << c.grid;
        EXPECT_EQ(names->tableName, c.table) << c.grid;
    }
    // The prefix "DBG" goes in any case, with an underscore if one follows: "DBGrid1" leaves
    // "rid1". "Grid" has no such prefix and stays whole.
    EXPECT_EQ(mirvane::CsvTableName("DBGrid1"), "rid1");
    EXPECT_EQ(mirvane::CsvTableName("Grid"), "Grid");
}

TEST(CsvExport, TheGridMenuSavesThroughTheChooserAndRefusesAFileItCannotWrite) {
    UsLocale us;
    mirvane::ProgramSettings s = DirectSettings();
    // This host is the one expected in the title line of the saved file below.
    s.PublicHost = "localhost";
    Harness h(s);
    auto form = h.Start();
    ASSERT_TRUE(form->AWS_treskmirvane.Connected());
    QStringList items;
    for (QAction* a : form->GridPopupMenu->actions()) items << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(items, QStringList({"Propose New Item", "Add to \"Comment\" field", "-", "Reload Table",
                                  "Download Table as CSV"}));

    // The start-up table is in the support grid; the menu saves it.
    testing_support::TempDir dir("grid-csv");
    const std::string file = dir / "support.csv";
    // The chooser's answer has to be waiting before the menu entry runs. PopupGrid tells the menu
    // which grid it acts on, and is set by hand because no popup is opened here.
    h.choosers.Choose(file);
    form->PopupGrid = form->SupportPage->dbg_Support;
    form->GridPopupMenu->actions().back()->trigger();
    ASSERT_EQ(h.choosers.Requests().size(), 1u);
    const auto& asked = h.choosers.Requests()[0].request;
    EXPECT_EQ(asked.fileName, "SupportTable_Utilities");
    // The user's documents first, then the folder saved to last; the status bar says where it went.
    EXPECT_EQ(QString::fromStdString(asked.folder),
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_EQ(form->StatusBar1->currentMessage().toStdString(), "Saved " + file);
    EXPECT_EQ(asked.defaultSuffix, "CSV");
    EXPECT_TRUE(asked.confirmOverwrite);
    const std::string text = Bytes(file);
    // rfind from position 0 tests the beginning of the text. The time of writing follows it and
    // changes with each run, so the check resumes after it.
    EXPECT_EQ(text.rfind("Tresk_Mirvane Database tables: Support\r\nThis file created on ", 0), 0u);
    EXPECT_NE(text.find(" while connected to localhost as mirvaneviewer.\r\n\r\n\"Code\",\"Name\",\r\n"
                        "\"PGE\",\"Northern Gas and Electric\",\r\n"),
              std::string::npos);

    // A file that cannot be opened: the message, one more try, nothing written.
    const std::string locked = dir / "locked.csv";
    // A folder under that name cannot be opened as a file, whatever rights the account running the
    // tests has.
    std::filesystem::create_directory(locked);
    h.choosers.Choose(locked);
    testing_support::Messages().Clear();
    form->popDownloadClick(form->SupportPage->dbg_Support);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Cannot write to the file: " + locked +
                                                       "\r\r This file might already be open.  "
                                                       "Please close the file if possible."});
    EXPECT_TRUE(std::filesystem::is_directory(locked));

    // A cancelled dialog writes nothing; a grid that is not open asks nothing.
    h.choosers.Cancel();
    form->popDownloadClick(form->SupportPage->dbg_Support);
    // The cancelled request is recorded as well, and it already starts in the folder of the
    // earlier save.
    EXPECT_EQ(h.choosers.Requests().back().request.folder, dir.Path());
    form->MeasuresPage->PgQ_MeasDefn.Close();
    form->popDownloadClick(form->MeasuresPage->dbG_MeasList);
    // Three requests in all: the saved file, the locked one and the cancelled one. The retry did
    // not ask for a name again, and the closed grid added none.
    EXPECT_EQ(h.choosers.Requests().size(), 3u);
}

TEST(Grids, ColumnsTakeTheWidthOfTheirValuesUpToALimit) {
    Harness h;
    auto form = h.Start();
    ShowAt(form.get(), 1280, 720);
    // The start-up support table: its utility names are whole.
    const QFontMetrics metrics(form->SupportPage->dbg_Support->font());
    // The widths are measured in the grid's own font, so the comparison holds on desktops with
    // other fonts.
    const int name = TForm1::FindGridColumn(form->SupportPage->dbg_Support, "Name");
    ASSERT_GE(name, 0);
    EXPECT_GT(form->SupportPage->dbg_Support->columnWidth(name),
              metrics.horizontalAdvance("San Dorado Gas and Electric"));
    // The sector grid of the classification trees.
    form->PageControl1->setCurrentWidget(form->TabClass);
    form->ClassPage->PageControl3->setCurrentWidget(form->ClassPage->TabSector);
    const int sector = TForm1::FindGridColumn(form->ClassPage->dbgSector, "Name");
    ASSERT_GE(sector, 0);
    EXPECT_GT(form->ClassPage->dbgSector->columnWidth(sector), metrics.horizontalAdvance("Residential"));
    Screenshot(form.get(), "browser-sector-grid");

    // A long value stops at the limit; a short one keeps the width it had.
    mirvane::Dataset d;
    d.Sql = "SELECT repeat('x', 400) AS long, 'a' AS short";
    d.Open(form->AWS_treskmirvane);
    // The grid keeps no form around it and reads the dataset through a pointer, so the dataset is
    // declared first and outlives it.
    TDBGrid grid(&d);
    grid.DefaultColumns();
    // The 400 characters would need more than the limit. Both the stored column width and the
    // width in the view must be cut to it, while the one-letter column stays at 80.
    EXPECT_EQ(grid.Columns[0].Width, TDBGrid::kFitLimit);
    EXPECT_EQ(grid.columnWidth(0), TDBGrid::kFitLimit);
    EXPECT_EQ(grid.Columns[1].Width, 80);
}
