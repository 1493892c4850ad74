/*
 * Checks what the conversion takes over from the user's own entries: parameters, include files,
 * macros, a floor polygon and two symbol lookups. A test loads a small project, lets one writer
 * run and compares the bytes, the messages and, for include files, the folders on disk. Include
 * files are looked for in the project folder first and then in an alternative one, from which they
 * are copied. Incomplete parameters and macros are passed over silently, while include names or
 * values that cannot be written are reported.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>

#include "outside/interfaces/Norvik.h"
#include "wizard-converter/conversion/UserInputs.h"
#include "wizard-converter/core/tests/WizardBuildingFixture.h"

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

const std::string kHeading = "Messages from conversion of Wizard Inputs to Vexl:";
// Stands before each message under the heading, and also replaces a line break inside a message,
// as the test with a broken name shows.
const std::string kIndent = "\r\n" + std::string(23, ' ');

class UserInputs : public WizardBuilding {};

// A text as a fixture literal: quotes and backslashes escaped.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        // The name ..\x is written as ..\\x and read back with one backslash. Line breaks are not
        // covered.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

TEST_F(UserInputs, ParametersOfUsableObjectsOnly) {
    // The four objects in the middle each lack one thing: the value, a text that is not empty, the
    // kind or the name. They are left out without a message. The first and last show the two
    // forms, a bare number and a quoted text.
    Load(R"(
OBJECT Project "P"
OBJECT MainWiz "Main"
OBJECT VexlParam "a"
  Name = "Glazing Ratio"
  IsNumeric = 1
  ParamValue = 0.35
OBJECT VexlParam "no value"
  Name = "Missing"
  IsNumeric = 1
OBJECT VexlParam "empty text"
  Name = "Empty"
  IsNumeric = 0
  ParamString = ""
OBJECT VexlParam "no kind"
  Name = "Kindless"
  ParamValue = 2.0
OBJECT VexlParam "unnamed"
  IsNumeric = 1
  ParamValue = 3.0
OBJECT VexlParam "text"
  Name = "Roof Type"
  IsNumeric = 0
  ParamString = "Built-up"
)");
    EXPECT_EQ(Write([](CVexlOutputFile& f) { WriteWizardParameters(f); }),
              Crlf("PARAMETER\n   \"Glazing Ratio\" = 0.35  ..\n"
                   "PARAMETER\n   \"Roof Type\" = \"Built-up\"  ..\n"));
}

// Include files of VexlInc_First, each case in a project folder of its own.
class IncludeFiles : public UserInputs {
protected:
    void SetUp() override {
        std::filesystem::create_directories(project);
        std::filesystem::create_directories(alternative);
    }

    // The element names given, from element 0 on.
    void Names(const std::vector<std::string>& names) {
        std::string text = "OBJECT Project \"P\"\nOBJECT MainWiz \"Main\"\n";
        // An empty name still takes its index: {"", "site.inc"} puts the file at element 1.
        for (std::size_t i = 0; i < names.size(); ++i)
            text += "  VexlInc_First[" + std::to_string(i) + "] = \"" + Escaped(names[i]) + "\"\n";
        Load(text);
    }

    // Walks the loaded names and returns the number of files settled, with the text in bytes. A
    // null folder means no alternative, and writeLines 0 keeps the ##include lines out while files
    // are still looked up and copied.
    int Run(const char* alternativeFolder, std::string& bytes, int writeLines = 1) {
        // No test expects -1, so a count that was not set would show.
        int count = -1;
        bytes = Write([&](CVexlOutputFile& f) {
            count = WriteVexlIncludeFiles(WizardDatabaseIDs.MainWiz_VexlInc_First, writeLines, alternativeFolder,
                                          project, f);
        });
        return count;
    }

    // Both paths end in a slash because names are appended to them directly. They are built from
    // the folder of the base class, which exists before these members are initialised.
    const std::string project = dir / "project/";
    const std::string alternative = dir / "shared/";
};

TEST_F(IncludeFiles, FoundInTheProjectFolderIsNotCopied) {
    WriteFile(project + "site.inc", "$ project copy\r\n");
    WriteFile(alternative + "site.inc", "$ shared copy\r\n");
    Names({"", "site.inc"});
    std::string bytes;
    // The empty element 0 is skipped without ending the walk, and it is not counted.
    EXPECT_EQ(Run(alternative.c_str(), bytes), 1);
    EXPECT_EQ(bytes, "\r\n##include site.inc\r\n");
    EXPECT_EQ(ReadFile(project + "site.inc"), "$ project copy\r\n");
    EXPECT_EQ(messages, "");
}

TEST_F(IncludeFiles, FoundOnlyInTheAlternativeFolderIsCopiedIntoTheProject) {
    WriteFile(alternative + "rates.inc", "$ shared rates\r\n");
    WriteFile(alternative + "loads.inc", "$ shared loads\r\n");
    Names({"rates.inc", "loads.inc"});
    std::string bytes;
    // The count is 2 although no line is written: it stands for the files, not for the lines.
    EXPECT_EQ(Run(alternative.c_str(), bytes, 0), 2);
    EXPECT_EQ(bytes, "");  // lines only when asked for
    EXPECT_EQ(ReadFile(project + "rates.inc"), "$ shared rates\r\n");
    EXPECT_EQ(ReadFile(project + "loads.inc"), "$ shared loads\r\n");

    // A second walk finds them in the project folder; a changed shared copy
    // does not reach it.
    WriteFile(alternative + "rates.inc", "$ changed\r\n");
    EXPECT_EQ(Run(alternative.c_str(), bytes), 2);
    EXPECT_EQ(ReadFile(project + "rates.inc"), "$ shared rates\r\n");
}

TEST_F(IncludeFiles, CopyReplacesAnEntryOfThatNameThatCannotBeRead) {
    // A link whose target is gone: the project folder has the name, but no
    // file to read. The copy replaces the link itself, through a temporary
    // name, and leaves nothing else behind.
    WriteFile(alternative + "zones.inc", "$ shared zones\r\n");
    std::filesystem::create_symlink(dir / "gone.inc", project + "zones.inc");
    Names({"zones.inc"});
    std::string bytes;
    EXPECT_EQ(Run(alternative.c_str(), bytes), 1);
    EXPECT_FALSE(std::filesystem::is_symlink(project + "zones.inc"));
    EXPECT_EQ(ReadFile(project + "zones.inc"), "$ shared zones\r\n");
    // Writing through the link would have created its target, so a missing target shows that the
    // link itself was replaced.
    EXPECT_FALSE(std::filesystem::exists(dir / "gone.inc"));
    int entries = 0;
    // Counts regular files, so a temporary copy left in the folder would raise the count to 2.
    for (const auto& e : std::filesystem::directory_iterator(project)) entries += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 1);
}

// One way in which the walk over the include names stops. The count and the lines cover the names
// before the problem, whose results stay. {project} and {shared} in the message stand for the
// folders, which are known only while the test runs.
struct Refusal {
    const char* what;
    std::vector<std::string> names;  // written in order; the last one fails
    bool withAlternative;
    std::string message;             // after the heading, each indented
    int count;
    std::string lines;
};

class IncludeRefusals : public IncludeFiles, public ::testing::WithParamInterface<Refusal> {};

TEST_P(IncludeRefusals, FirstProblemIsReportedOnceAndEndsTheWalk) {
    const Refusal& r = GetParam();
    // Lies in the project folder, so a name before the problem is settled without a copy, and the
    // name added after it would be counted if the walk went on.
    WriteFile(project + "first.inc", "$ first\r\n");
    std::vector<std::string> names = r.names;
    names.push_back("first.inc");  // after the problem: never reached
    Names(names);
    std::string bytes;
    EXPECT_EQ(Run(r.withAlternative ? alternative.c_str() : nullptr, bytes), r.count);
    std::string expected = r.message;
    // The 9 and the 8 below are the lengths of the placeholders with their braces. The search goes
    // on from the place of the replacement.
    for (std::size_t at = 0; (at = expected.find("{project}", at)) != std::string::npos;) expected.replace(at, 9, project);
    for (std::size_t at = 0; (at = expected.find("{shared}", at)) != std::string::npos;) expected.replace(at, 8, alternative);
    // The whole text is compared, so a second message, or a repeated one, would fail.
    EXPECT_EQ(messages, kHeading + kIndent + expected);
    EXPECT_EQ(bytes, r.lines);
}

// A missing file is reported with the alternative path if there is such a folder, else with the
// project path. Names that lead out of the folder are refused as names, with backslashes as well
// as with slashes; "inc/../../x.inc" first goes down one level and then up two.
INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeRefusals,
    ::testing::Values(
        Refusal{"missing", {"first.inc", "absent.inc"}, true,
                "ERROR:  Vexl include file not found:  '{shared}absent.inc'", 1, "\r\n##include first.inc\r\n"},
        Refusal{"not here and no alternative", {"absent.inc"}, false,
                "ERROR:  Vexl include file not in project directory and no alternative include path specified:  "
                "'{project}absent.inc'",
                0, ""},
        Refusal{"climbing out", {"first.inc", "..\\x"}, true, "ERROR:  Invalid Vexl include file name:  '..\\x'", 1,
                "\r\n##include first.inc\r\n"},
        Refusal{"climbing out on this system", {"inc/../../x.inc"}, true,
                "ERROR:  Invalid Vexl include file name:  'inc/../../x.inc'", 0, ""},
        Refusal{"absolute", {"/etc/x.inc"}, true, "ERROR:  Invalid Vexl include file name:  '/etc/x.inc'", 0, ""}),
    [](const auto& info) {
        std::string s;
        // Test names may hold letters, digits and underscores, so "climbing out" becomes
        // "climbing_out". The results must differ from each other. The cast is needed because
        // isalnum is undefined for a negative char.
        for (const char* p = info.param.what; *p; ++p) s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return s;
    });

TEST_F(IncludeFiles, PropertyWithoutATypeRecordIsReportedOnce) {
    Names({"first.inc"});
    // The names are loaded as usual and just the property id is unknown, so the message is about
    // the id and no name is looked up.
    std::string bytes = Write(
        [&](CVexlOutputFile& f) { EXPECT_EQ(WriteVexlIncludeFiles(999999, 1, alternative.c_str(), project, f), 0); });
    EXPECT_EQ(bytes, "");
    EXPECT_EQ(messages,
              kHeading + kIndent + "ERROR:  Unable to find Norvik property type identifying Vexl include file(s) (999999).");
}

TEST_F(IncludeFiles, NameWithALineBreakIsRefusedAndNothingIsCopied) {
    // A file with the part of the name before the line break exists, so a name cut off there would
    // be found and copied.
    WriteFile(alternative + "a", "$ a\r\n");
    Names({});
    // The fixture form has no line breaks in texts; the database takes any.
    ASSERT_NE(Nvx_SetBDData(WizardDatabaseIDs.MainWiz_VexlInc_First, 3, "a\nCOMPUTE ..", 0, -1, 7, 0, 1, 0), 0);
    std::string bytes;
    EXPECT_EQ(Run(alternative.c_str(), bytes), 0);
    EXPECT_EQ(bytes, "");
    EXPECT_EQ(messages, kHeading + kIndent + "ERROR:  Invalid Vexl include file name:  'a" + kIndent + "COMPUTE ..'");
    EXPECT_FALSE(std::filesystem::exists(project + "a"));
}

TEST_F(IncludeFiles, UncopyableFileIsReported) {
    // "sub" is a file in the project folder: nothing can be placed below it.
    WriteFile(project + "sub", "not a folder");
    std::filesystem::create_directories(alternative + "sub");
    WriteFile(alternative + "sub/walls.inc", "$ walls\r\n");
    Names({"sub/walls.inc"});
    std::string bytes;
    // A file that cannot be copied is not counted and gets no line, as the include would point to
    // nothing.
    EXPECT_EQ(Run(alternative.c_str(), bytes), 0);
    EXPECT_EQ(bytes, "");
    EXPECT_EQ(messages, kHeading + kIndent + "ERROR:  Unable to copy Vexl include file:  '" + alternative +
                            "sub/walls.inc' -->> '" + project + "sub/walls.inc'");
    // The file in the way must be neither replaced by a folder nor removed.
    EXPECT_EQ(ReadFile(project + "sub"), "not a folder");
}

TEST_F(UserInputs, MacroLinesAreSetOffByEmptyLinesAndLineBreaksSkipped) {
    // Two macros are complete. Those without a type or value are passed over silently, but the
    // fifth, counted from 1, has all three parts and a line break, and is reported.
    const std::vector<VexlMacro> macros = {
        {"define", "LPD", "1.1"}, {"define", "EPD", "0.75"}, {"", "X", "1"},
        {"set", "Y", ""},         {"define", "Z", "1\r\nEND .."}, {},
    };
    EXPECT_EQ(Write([&](CVexlOutputFile& f) { WriteVexlMacroLines(f, macros); }),
              Crlf("\n##define  LPD  1.1\n##define  EPD  0.75\n\n"));
    EXPECT_EQ(messages, kHeading + kIndent +
                            "ERROR:  Vexl macro 5 not written: its type, name or value holds a line break.");
    // With nothing to write, the empty lines around the block are left out as well.
    EXPECT_EQ(Write([&](CVexlOutputFile& f) { WriteVexlMacroLines(f, {{}, {"define", "", "1"}}); }), "");
}

TEST_F(UserInputs, MacrosAreReadFromTheMainWizArrays) {
    Load("OBJECT Project \"P\"\nOBJECT MainWiz \"Main\"\n");
    EXPECT_EQ(Write([this](CVexlOutputFile& f) { WriteVexlMacros(f); }), "");
    EXPECT_EQ(messages, "");
    // Type, name and value are parallel arrays joined by index. The empty type drops the second
    // macro, and "set" still goes with "Y" and "2".
    Load(R"(
OBJECT Project "P"
OBJECT MainWiz "Main"
  VexlMacro_Type[0] = "define" "" "set"
  VexlMacro_Name[0] = "LPD" "X" "Y"
  VexlMacro_Value[0] = "1.1" "1" "2"
)");
    EXPECT_EQ(Write([this](CVexlOutputFile& f) { WriteVexlMacros(f); }), Crlf("\n##define  LPD  1.1\n##set  Y  2\n\n"));
}

TEST_F(UserInputs, FloorPolygon) {
    Load("OBJECT Project \"P\"\nOBJECT MainWiz \"Main\"\n");
    // Corner i is made of x[i] and y[i], written nine characters wide with two decimals: 80.126
    // becomes 80.13.
    const float x[] = {0, 120.5f, 120.5f, -3.25f}, y[] = {0, 0, 80.126f, 1000};
    EXPECT_EQ(Write([&](CVexlOutputFile& f) { WriteFloorPolygon(f, x, y, "Floor Polygon"); }),
              Crlf("\"Floor Polygon\" = POLYGON\n"
                   "   V1 = (     0.00,     0.00 )\n"
                   "   V2 = (   120.50,     0.00 )\n"
                   "   V3 = (   120.50,    80.13 )\n"
                   "   V4 = (    -3.25,  1000.00 )\n"
                   "   ..\n\n"));

    // A corner the zoning put beyond float range is refused, not written "inf".
    const float far[] = {0, INFINITY}, near[] = {1, 2};
    messages.clear();
    // The bad corner is dropped as a whole, although its y of 2 could be written, and the command
    // is still closed.
    EXPECT_EQ(Write([&](CVexlOutputFile& f) { WriteFloorPolygon(f, far, near, "Floor Polygon"); }),
              Crlf("\"Floor Polygon\" = POLYGON\n"
                   "   V1 = (     0.00,     1.00 )\n"
                   "   ..\n\n"));
    EXPECT_NE(messages.find("ERROR:  Invalid numeric value for keyword V2."), std::string::npos) << messages;
}

TEST_F(UserInputs, HourlyReportFormatAndFuelTypeSymbols) {
    struct Row {
        const char* value;  // fixture literal, or null for none held
        const char* format;
        const char* fuel;
    } rows[] = {{nullptr, nullptr, nullptr}, {"0", "NO-SAVE", nullptr}, {"1", "BINARY", nullptr},
                {"2", "FORMATTED", "NATURAL-GAS"}, {"3", nullptr, "LPG"}, {"4", nullptr, "FUEL-OIL"},
                {"5", nullptr, "DIESEL-OIL"}, {"6", nullptr, "COAL"}, {"7", nullptr, nullptr}};
    // One value goes into both properties, so a row tests two separate tables: 2 is FORMATTED for
    // the report and NATURAL-GAS for the fuel.
    for (const Row& r : rows) {
        std::string text = "OBJECT Project \"P\"\nOBJECT MainWiz \"Main\"\n";
        if (r.value) text += std::string("  HrlyRptFormat = ") + r.value + "\n  FuelType = " + r.value + "\n";
        Load(text);
        const char* format = GetHourlyReportFormatSymbol();
        EXPECT_STREQ(format ? format : "(none)", r.format ? r.format : "(none)") << (r.value ? r.value : "none");
        // The start value -5 shows whether the number is set. It stays when no value is held; a
        // held 7 is passed on although it has no symbol.
        int fuel = -5;
        const char* symbol = GetFuelTypeSymbol(fuel);
        EXPECT_STREQ(symbol ? symbol : "(none)", r.fuel ? r.fuel : "(none)") << (r.value ? r.value : "none");
        EXPECT_EQ(fuel, r.value ? std::stoi(r.value) : -5);
    }
}

}  // namespace
