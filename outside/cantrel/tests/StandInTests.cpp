/*
 * Checks the exported calls against a small fixture building with one pump, reference 1, and two
 * circulation loops, references 2 and 3. A key file written to a temporary directory and a
 * building text are loaded into data that all the exports share, so loading must come before any
 * query and unloading after the last. The tests read the same words through the calls and directly
 * through the structure's arrays, so the two views have to agree. A last test feeds in malformed
 * building texts and expects each load to fail without leaving a structure behind.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "outside/cantrel/CantrelStandIn.h"
#include "outside/interfaces/Cantrel.h"
#include "platform/testing/TestSupport.h"
#include "tools/keyword-file/KeywordFile.h"

using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

class StandIn : public ::testing::Test {
protected:
    // Both steps are fatal assertions: when either fails, GoogleTest skips the test body, which
    // would otherwise dereference a null structure.
    void SetUp() override {
        ASSERT_TRUE(keyfile::WriteKeyFile(key_, keyfile::FixtureVocabulary()));
        ASSERT_EQ(CantrelStandIn_Load(key_.c_str(), TEST_SOURCE_DIR "/building.txt"), 1) << CantrelStandIn_LastError();
    }
    void TearDown() override { CantrelStandIn_Unload(); }
    // Must stay declared before key_, whose initializer uses it; members are initialized in
    // declaration order.
    TempDir dir_;
    std::string key_ = dir_ / "vexl.bin";
};

constexpr int kLoop = keyfile::cmd::kCirculationLoop, kPump = keyfile::cmd::kPump;

// Values are kept as 32-bit words whatever their type, so a float is recovered by copying its
// bits, not by converting the integer. The word 0x40200000 gives 2.5.
float AsFloat(std::int32_t bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

TEST_F(StandIn, HoldsTheBuildingInCommandOrder) {
    VexlStruct* vs = GetVexlStruct();
    ASSERT_NE(vs, nullptr);
    EXPECT_EQ(vs->numCommands, keyfile::cmd::kAlias);
    const VexlCommandRecord& pump = vs->commands[kPump - 1];
    const VexlCommandRecord& loop = vs->commands[kLoop - 1];
    EXPECT_EQ(pump.firstReference, 1);
    EXPECT_EQ(pump.componentCount, 1);
    EXPECT_EQ(loop.firstReference, 2);
    EXPECT_EQ(loop.componentCount, 2);
    // Components are indexed by the reference itself, so entry 3 is the second loop, while
    // commands and keywords are indexed by number less one.
    EXPECT_EQ(vs->components[3].likeReference, 2);
    EXPECT_EQ(vs->numParameters, 1);
    EXPECT_EQ(std::string(vs->parameters[0].name, 11), "ROOM-HEIGHT");
    EXPECT_EQ(VexlExpGetInputUnitsType(), 1);
    EXPECT_EQ(Cantrel_GetSimvraVersion(), 2);
    EXPECT_EQ(VexlExpGetSymbolTypeOfCommand(keyfile::cmd::kCurveFit), keyfile::cmd::kCurveFit);

    char name[33] = {};
    // Keyword 0 asks for the component's name. The fourth and fifth arguments are the reference
    // and the element, and the result is the status: 5 for a user value, 7 for a default, 0 for
    // nothing found.
    EXPECT_EQ(CantrelRetrieveData(kLoop, 0, name, 2, -1, 0, -1, -1, -1, 0, 2), 5);
    EXPECT_STREQ(name, "Hot Water");
    const int type = VexlExpGetTypeCommandKeywordIdx(kLoop);
    EXPECT_EQ(type, 228);
    EXPECT_EQ(VexlExpGetTypeCommandKeywordIdx(kPump), 0);
    std::int32_t symbol = 0;
    EXPECT_EQ(CantrelRetrieveData(kLoop, type, &symbol, 3, 0, 0, -1, -1, -1, 0, 2), 5);
    EXPECT_EQ(VexlExpSymbolIndexToValue(symbol), 1);  // CHW
    // Element -1 fetches the whole array in one call. The third element was never set and comes
    // back as a reserved value, though the call still returns 5.
    std::int32_t load[3] = {};
    EXPECT_EQ(CantrelRetrieveData(kLoop, 231, load, 2, -1, 0, -1, -1, -1, 0, 2), 5);
    EXPECT_EQ(AsFloat(load[1]), 2.5f);
    EXPECT_EQ(IsVexlReservedValue(&load[2]), 2);
    // A link to another component is stored like a symbol, as an index that must be turned into a
    // value to get the reference.
    std::int32_t pumpRef = 0;
    EXPECT_EQ(CantrelRetrieveData(kLoop, 233, &pumpRef, 2, 0, 0, -1, -1, -1, 0, 2), 5);
    EXPECT_EQ(VexlExpSymbolIndexToValue(pumpRef), 1);  // the pump's reference
    EXPECT_EQ(CantrelRetrieveData(kLoop, 231, load, 1, 0, 0, -1, -1, -1, 0, 2), 0) << "reference of another command";
    EXPECT_EQ(CantrelRetrieveData(kLoop, 231, load, 2, 3, 0, -1, -1, -1, 0, 2), 0) << "element past the array";

    // With -1 the name is looked for under every command; with a command number only there, so the
    // pump's name is free among the loops.
    EXPECT_EQ(VexlExpIsDuplicateUName("Pump 1", -1), 1);
    EXPECT_EQ(VexlExpIsDuplicateUName("Pump 1", kLoop), 0);
    EXPECT_EQ(VexlExpIsDuplicateUName("Pump 2", -1), 0);
}

TEST_F(StandIn, DefaultsAndModificationsFollowTheFixture) {
    float value = 0;
    EXPECT_GT(VexlExpRetrieveDefault(0, kLoop, 232, &value, 0, 0), 0);
    EXPECT_EQ(value, 4.0f);
    // A positive result does not prove that a default exists: this keyword has none, and only the
    // reserved value written to the output shows it.
    EXPECT_GT(VexlExpRetrieveDefault(0, kLoop, 231, &value, 0, 0), 0);
    EXPECT_EQ(IsVexlReservedValue(&value), 2);

    int* mods = VexlExpGetVexlMods();
    ASSERT_NE(mods, nullptr);
    // Word 0 is the count and word 1 is separate, so the first seven-word record starts at word 2
    // with its command.
    EXPECT_EQ(mods[0], 1);
    EXPECT_EQ(mods[2], kLoop);
    EXPECT_EQ(mods[4], 3);
    EXPECT_EQ(VexlExpCommandRequiresPhase2Default(kLoop), 1);
    EXPECT_EQ(VexlExpCommandRequiresPhase2Default(kPump), 0);

    // Filling takes the default of every undefined value only.
    EXPECT_EQ(VexlExpDefaultFillObject(kLoop, 2, 1), 1);
    float flow = 0;
    EXPECT_EQ(CantrelRetrieveData(kLoop, 232, &flow, 2, 0, 0, -1, -1, -1, 0, 2), 7);
    EXPECT_EQ(flow, 4.0f);
    EXPECT_EQ(CantrelRetrieveData(kLoop, 231, &flow, 2, 0, 0, -1, -1, -1, 0, 2), 5);
    EXPECT_EQ(flow, 1.5f);
    // Compares the whole log, so the look-ups and retrievals above must leave no line in it.
    EXPECT_EQ(std::string(CantrelStandIn_CallLog()), "VexlExpDefaultFillObject(64,2,1)\n");

    Cantrel_ClearReferenceList();
    // The result is the zero-based position of the new entry: 3 lands at 0 and 2 at 1. Reading
    // position 2, past the end, gives 0.
    EXPECT_EQ(Cantrel_AddToReferenceList(3), 0);
    EXPECT_EQ(Cantrel_AddToReferenceList(2), 1);
    EXPECT_EQ(Cantrel_GetReferenceInList(1), 2);
    EXPECT_EQ(Cantrel_GetReferenceInList(2), 0);
}

// The words of the fixture lie where the compiler's layout puts them:
// status = value base + status offset + (value offset - the command's first
// keyword's value offset), value a row length further; defaults in rows
// 4s + 2 and 4s + 3 of the default block, counted from the set's first keyword.
TEST_F(StandIn, WordsLieWhereTheLayoutSays) {
    VexlStruct* vs = GetVexlStruct();
    // Subtracting the first keyword's offset makes the position relative to the command's own row;
    // the check below that this offset is not zero for the loop keeps the subtraction from passing
    // unnoticed.
    auto status = [&](int command, int keyword, int reference) {
        const VexlCommandRecord& c = vs->commands[command - 1];
        return vs->components[reference].valueBase + c.statusOffset + vs->keywords[keyword - 1].valueIndex -
               vs->keywords[c.firstKeyword - 1].valueIndex;
    };
    const VexlCommandRecord& loop = vs->commands[kLoop - 1];
    const VexlCommandRecord& pump = vs->commands[kPump - 1];
    const int flow = pump.firstKeyword, load = 231, loopPump = 233, processFlow = 232;
    EXPECT_EQ(vs->values[status(kPump, flow, 1)], 5);
    EXPECT_EQ(AsFloat(vs->values[status(kPump, flow, 1) + pump.rowLength]), 12.0f);
    EXPECT_EQ(AsFloat(vs->values[status(kLoop, load, 2) + 1 + loop.rowLength]), 2.5f);
    EXPECT_EQ(vs->values[status(kLoop, load, 2) + 2], 0) << "the third element is not set";
    EXPECT_EQ(VexlExpSymbolIndexToValue(vs->values[status(kLoop, loopPump, 2) + loop.rowLength]), 1);
    // Here the element comes before the reference, the reverse of CantrelRetrieveData: element 1
    // of reference 2 is the 2.5 read above.
    EXPECT_EQ(CantrelGetVexlDataType(kLoop, load, 1, 2, 0), 5);
    EXPECT_EQ(VexlExpGetVexlDataType(kLoop, load, 2, 2), 0);
    EXPECT_NE(vs->keywords[loop.firstKeyword - 1].valueIndex, 0) << "offsets are not positions";

    // For set 0 the status row is 4 * 0 + 2 = 2 and the value row 3. With a single set, the
    // command's first keyword is also the set's first.
    const int defaultStatus = loop.defaultBlock + 2 * loop.rowLength + vs->keywords[processFlow - 1].valueIndex -
                              vs->keywords[loop.firstKeyword - 1].valueIndex;
    EXPECT_EQ(vs->values[defaultStatus], 7);
    EXPECT_EQ(AsFloat(vs->values[defaultStatus + loop.rowLength]), 4.0f);
    EXPECT_EQ(loop.typeSets, 1) << "one keyword set, TYPE first";
    EXPECT_EQ(pump.typeSets, 0);

    // The parameter: 68 bytes, its value in the place a text would take.
    const char* record = reinterpret_cast<const char*>(&vs->parameters[0]);
    float height = 0;
    std::memcpy(&height, record + 36, 4);
    EXPECT_EQ(height, 3.5f);

    // Look-ups.
    const int hw = VexlExpSymbolNameToIndex("HW", keyfile::sym::kLoopType);
    // Index 0 means not found, so a real symbol must be above it. The name counts only within its
    // symbol type, hence the 0 for HW under another type.
    EXPECT_GT(hw, 0);
    EXPECT_EQ(VexlExpSymbolValueAndTypeToIndex(VexlExpSymbolIndexToValue(hw), keyfile::sym::kLoopType), hw);
    EXPECT_EQ(VexlExpSymbolNameToIndex("HW", keyfile::sym::kSurfaceType), 0);
    EXPECT_EQ(VexlExpGetCommandNumOccurences(kLoop), 2);
    EXPECT_EQ(VexlExpGetFirstCommandReference(kLoop), 2);
    EXPECT_EQ(VexlExpGetFirstCommandReference(keyfile::cmd::kSpace), 0);
    EXPECT_EQ(VexlExpIsVexlUserSymbol(kLoop, 2, 0, -1, -1, -1), 1);
    EXPECT_EQ(VexlExpIsVexlUserSymbol(kPump, 2, 0, -1, -1, -1), 0) << "not a pump";
    for (int type : {2, 3, 8, 10, 12, 13, 18}) EXPECT_EQ(VexlExpKeyTypeNonAltSymbolic(type), 1) << type;
    for (int type : {1, 4, 14, 20}) EXPECT_EQ(VexlExpKeyTypeNonAltSymbolic(type), 0) << type;
    int subtypes[3] = {};
    EXPECT_EQ(VexlGetSubtypeValues(loopPump, subtypes, 3), 0);
}

TEST(StandInData, BadFixturesLeaveNoData) {
    TempDir dir;
    const std::string key = dir / "vexl.bin";
    ASSERT_TRUE(keyfile::WriteKeyFile(key, keyfile::FixtureVocabulary()));
    // In order: unknown command, unknown keyword, unknown symbol for TYPE, four values for an
    // array of three, an unclosed quote, and a keyword before any COMPONENT line.
    const char* bad[] = {
        "COMPONENT NO-SUCH \"x\"\n",
        "COMPONENT PUMP \"p\"\n  NO-SUCH = 1\n",
        "COMPONENT CIRCULATION-LOOP \"l\"\n  TYPE = NO-SUCH\n",
        "COMPONENT CIRCULATION-LOOP \"l\"\n  PROCESS-LOAD = 1 2 3 4\n",
        "COMPONENT PUMP \"p\n",
        "  FLOW = 1\n",
    };
    for (const char* text : bad) {
        WriteFile(dir / "b.txt", text);
        EXPECT_EQ(CantrelStandIn_Load(key.c_str(), (dir / "b.txt").c_str()), 0) << text;
        EXPECT_NE(std::string(CantrelStandIn_LastError()), "") << text;
        EXPECT_EQ(GetVexlStruct(), nullptr) << text;
        EXPECT_EQ(VexlDataValid(), 0);
    }
    EXPECT_EQ(CantrelStandIn_Load((dir / "none.bin").c_str(), nullptr), 0);
    // A null building path is accepted and loads the vocabulary alone, so the structure exists but
    // has no references; a missing key file fails.
    EXPECT_EQ(CantrelStandIn_Load(key.c_str(), nullptr), 1);
    EXPECT_EQ(GetVexlStruct()->numReferences, 0);
    // No fixture tears this test down, so the shared data is released by hand.
    CantrelStandIn_Unload();
}

}  // namespace
