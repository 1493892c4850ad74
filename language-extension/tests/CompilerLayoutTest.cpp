// The writer reads the compiler's data where the compiler lays them out: each
// case puts words into the compiler's structure by hand, at the places the
// layout's formulas give, and looks for what the writer makes of them.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>

#include "language-extension/Tolvane.h"
#include "language-extension/TolvaneApp.h"
#include "language-extension/tests/Compiler.h"
#include "outside/interfaces/Cantrel.h"
#include "platform/TextFile.h"

namespace {

// Command numbers count from 1, so command 22 has its record at commands[21].
constexpr int kPump = keyfile::cmd::kPump, kLoop = keyfile::cmd::kCirculationLoop, kText = 22;
// Exactly 32 characters, which fill eight 4-byte words and leave no room for a terminator.
const std::string kText32 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";

// The compiler's values are integer words, so a float goes in as its bit pattern, not as a
// converted number.
std::int32_t Bits(float f) {
    std::int32_t w;
    std::memcpy(&w, &f, 4);
    return w;
}

// Status word of element 0 of a component's keyword: value base + status
// offset + (value offset - the first keyword's value offset).
std::int32_t& Status(VexlStruct& vs, int command, int keyword, int reference) {
    // Command and keyword numbers count from 1 and their tables from 0, hence the - 1; components
    // are indexed by the reference itself. With status offset 10 and value offsets 7 for FLOW and
    // 8 for HEAD, the status of HEAD is at base + 10 + (8 - 7) = base + 11.
    const VexlCommandRecord& c = vs.commands[command - 1];
    return vs.values[vs.components[reference].valueBase + c.statusOffset +
                     (vs.keywords[keyword - 1].valueIndex - vs.keywords[c.firstKeyword - 1].valueIndex)];
}

// Its value word: a row length further.
std::int32_t& Value(VexlStruct& vs, int command, int keyword, int reference) {
    // With a row length of 12, the value of a status word at base + 10 is at base + 22.
    return (&Status(vs, command, keyword, reference))[vs.commands[command - 1].rowLength];
}

// The default status word of a keyword of keyword set 0: row 2 of the default block.
std::int32_t& DefaultStatus(VexlStruct& vs, int command, int keyword) {
    // The block holds rows of rowLength words. Row 2 has the status words and row 3 the values, so
    // callers reach the value by adding one more rowLength.
    const VexlCommandRecord& c = vs.commands[command - 1];
    return vs.values[c.defaultBlock + 2 * c.rowLength + vs.keywords[keyword - 1].valueIndex -
                     vs.keywords[c.firstKeyword - 1].valueIndex];
}

// Words taken from the end of the list area.
int Reserve(VexlStruct& vs, int words, std::int32_t fill) {
    // Lowering the limit first keeps the words out of the compiler's own use of the list area, and
    // a second call gets words below the first. The result is an index into values, not a pointer.
    vs.listLimit -= words;
    std::fill(vs.values + vs.listLimit, vs.values + vs.listLimit + words, fill);
    return vs.listLimit;
}

class CompilerLayout : public ::testing::Test {
protected:
    void SetUp() override {
        keyfile::Vocabulary v = keyfile::FixtureVocabulary();
        // A literal of eight words, one text of 32 characters, and a list of numbers.
        v.commands[kText - 1].sets = {{{"TEXT32", "", 0, 4, 8, 8}, {"LEVELS", "", 0, 15, 4, 0}}};
        ASSERT_TRUE(keyfile::WriteKeyFile(keyFile, v));
        std::ofstream(building) << "PARAMETER \"LONG-TEXT\" \"x\"\n"
                                   "COMPONENT PUMP \"Pm\"\n"
                                   "COMPONENT CMD-022 \"Lit\"\n  LEVELS = 1 2 3\n"
                                   "COMPONENT CIRCULATION-LOOP \"Loop\"\n  TYPE = HW\n";
        // Lists the four commands that the building and the cases use.
        std::ofstream(ini) << "[CommandOrder]\nMaxCommand=4\nCommand1=PARAMETER\nCommand2=PUMP\n"
                              "Command3=CMD-022\nCommand4=CIRCULATION-LOOP\n";
        ASSERT_EQ(CantrelStandIn_Load(keyFile.c_str(), building.c_str()), 1) << CantrelStandIn_LastError();
        LoadVexlKeyFile(keyFile.c_str(), "fixture", (dir / "vexl.cache").c_str());
        ASSERT_EQ(Tolvane_Init(ini), 1);
    }
    void TearDown() override {
        CantrelStandIn_Unload();
        tolvane::TheApp().paths.SetIniPaths("");  // the settings file beside the library again
    }
    // Checks with EXPECT because gtest's ASSERT macros need a function that returns void.
    std::string Written() {
        EXPECT_EQ(WriteVexlToFile(out.c_str(), 0, 0), 1);
        std::string bytes;
        plat::ReadFileBytes(out, bytes);
        return bytes;
    }

    testing_support::TempDir dir{"layout"};
    std::string keyFile = dir / "vexl.bin", building = dir / "building.txt", ini = dir / "Tolvane.INI",
                out = dir / "out.inp";
};

// Each case changes the loaded structure, has the whole building written and looks for a piece of
// the output. Matching a piece keeps a case independent of what the writer puts out for the other
// components.
TEST_F(CompilerLayout, TheWriterFindsWordsWhereTheLayoutPutsThem) {
    struct Case {
        const char* what;
        std::function<void(VexlStruct&)> build;
        const char* present;
        const char* absent;
    } cases[] = {
        {"a pump block of its own shape: status 5 at base + 10, value 7 at base + 22",
         [](VexlStruct& vs) {
             // A copy of the old shape would hide wrong arithmetic, so offsets, row length and
             // blocks all change here. The first keyword gets value offset 7 rather than 0, so a
             // writer that forgot to subtract it would look at base + 17 instead of base + 10.
             VexlCommandRecord& c = vs.commands[kPump - 1];
             const int flow = c.firstKeyword;
             vs.keywords[flow - 1].valueIndex = 7;  // FLOW
             vs.keywords[flow].valueIndex = 8;      // HEAD
             c.statusOffset = 10;
             c.rowLength = 12;
             // The row length has changed, so the default block is laid out anew: four rows of 12
             // words, all 0, which leaves no defaults set.
             c.defaultBlock = Reserve(vs, 4 * 12, 0);
             // 10 words ahead of the status row, then 12 status words and 12 value words: 34 in
             // all.
             const int base = Reserve(vs, 10 + 2 * 12, 0);
             // The value row is base + 22 up to base + 33. It starts out reserved, and only FLOW
             // then gets a real value.
             std::fill(vs.values + base + 22, vs.values + base + 34, vs.reservedValue);
             vs.components[c.firstReference].valueBase = base;
             vs.values[base + 10] = 5;
             vs.values[base + 22] = Bits(7.0f);
         },
         "\"Pm\" = PUMP            \r\n   FLOW             = 7\r\n   ..\r\n", nullptr},
        {"a linked component that the compiler's user-symbol test knows by command and reference",
         [](VexlStruct& vs) {
             // The pump gets a value of its own as well, so the case shows the link line ahead of
             // the keyword line.
             const VexlCommandRecord& c = vs.commands[kPump - 1];
             Status(vs, kPump, c.firstKeyword, c.firstReference) = 5;
             Value(vs, kPump, c.firstKeyword, c.firstReference) = Bits(3.0f);
             ASSERT_EQ(VexlExt_StoreLibLinkData(kPump, c.firstReference, "Lib Pump", 0, 0), 1);
         },
         "\"Pm\" = PUMP            \r\n   LIBRARY-ENTRY \"Lib Pump\"\r\n   FLOW             = 3\r\n", nullptr},
        {"a literal of eight words holds one text of 32 characters",
         [](VexlStruct& vs) {
             // The text fills all eight value words, so the writer has to stop by length and not
             // at a null byte.
             const VexlCommandRecord& c = vs.commands[kText - 1];
             Status(vs, kText, c.firstKeyword, c.firstReference) = 5;
             std::memcpy(&Value(vs, kText, c.firstKeyword, c.firstReference), kText32.data(), 32);
         },
         "   TEXT32           = *ABCDEFGHIJKLMNOPQRSTUVWXYZ012345*\r\n", nullptr},
        {"a list whose first element does not qualify is written up to its last element that does",
         [](VexlStruct& vs) {
             // The second keyword of CMD-022 is LEVELS. Only the status of its first element is
             // cleared; the building gave it three, so three places are still expected.
             const VexlCommandRecord& c = vs.commands[kText - 1];
             Status(vs, kText, c.firstKeyword + 1, c.firstReference) = 0;
         },
         "   LEVELS           = ( &D, &D, &D )\r\n", nullptr},
        {"SET-DEFAULT of a command with one TYPE keyword set leaves the TYPE keyword out",
         [](VexlStruct& vs) {
             const VexlCommandRecord& c = vs.commands[kLoop - 1];
             // Guards the premise of the case: the command must have TYPE sets, and below,
             // PROCESS-FLOW must come after TYPE.
             ASSERT_NE(c.typeSets, 0);
             const int type = c.firstKeyword, flow = PlkGetVexlKeywordIndex("PROCESS-FLOW", kLoop, 1);
             ASSERT_GT(flow, type);
             // TYPE gets a default just as PROCESS-FLOW does. Its absence from the output then
             // shows that it was left out, not that it had nothing to write.
             DefaultStatus(vs, kLoop, type) = 7;
             (&DefaultStatus(vs, kLoop, type))[c.rowLength] = 1;
             DefaultStatus(vs, kLoop, flow) = 7;
             (&DefaultStatus(vs, kLoop, flow))[c.rowLength] = Bits(4.0f);
         },
         "SET-DEFAULT FOR CIRCULATION-LOOP\r\n   PROCESS-FLOW     = 4\r\n   ..\r\n", "   TYPE             = "},
        {"SET-DEFAULT of a command without a TYPE keyword writes its first keyword",
         [](VexlStruct& vs) {
             const VexlCommandRecord& c = vs.commands[kPump - 1];
             // The counterpart of the case before: without TYPE sets the first keyword is an
             // ordinary one and must not be skipped.
             ASSERT_EQ(c.typeSets, 0);
             DefaultStatus(vs, kPump, c.firstKeyword) = 7;
             (&DefaultStatus(vs, kPump, c.firstKeyword))[c.rowLength] = Bits(9.0f);
         },
         "SET-DEFAULT FOR PUMP            \r\n   FLOW             = 9\r\n   ..\r\n", nullptr},
        {"a parameter text of 32 characters at byte 36 of its 68-byte record",
         [](VexlStruct& vs) {
             // Addressed by bytes to pin the record's layout. The text runs from byte 36 to byte
             // 67, the last of the record, so a reader looking for a terminator would run on into
             // the next one.
             char* record = reinterpret_cast<char*>(&vs.parameters[0]);
             const std::int32_t text = 0;
             std::memcpy(record + 32, &text, 4);
             std::memcpy(record + 36, kText32.data(), 32);
         },
         "PARAMETER\r\n   \"LONG-TEXT\"    = \"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345\"  ..\r\n", nullptr},
    };
    for (const Case& c : cases) {
        // Reloads the compiler's data, so changes made by one case do not reach the next. The
        // structure is fetched only after that.
        SetUp();
        c.build(*GetVexlStruct());
        const std::string text = Written();
        EXPECT_NE(text.find(c.present), std::string::npos) << c.what << "\n" << text;
        // A null text means that the case forbids nothing.
        if (c.absent) {
            EXPECT_EQ(text.find(c.absent), std::string::npos) << c.what << "\n" << text;
        }
    }
}

}  // namespace
