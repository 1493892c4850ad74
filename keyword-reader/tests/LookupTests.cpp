/*
 * Tests the lookups by two routes: through a library opened at run time, whose exports are called
 * by name, and by direct calls on tables built in the test. The suite loads one key file into the
 * library once, and the exports then answer from that kept state, so a test that loaded another
 * file would change the answers of the rest. Commands and keywords are numbered from 1, but some
 * calls take a position counted from 0. Failed lookups answer with codes or 0, and the tests also
 * check which outputs such a failure leaves untouched.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "keyword-reader/Lookups.h"
#include "keyword-reader/Pallit.h"
#include "platform/testing/TestSupport.h"
#include "tools/keyword-file/KeywordFile.h"

using testing_support::TempDir;

namespace {

// The library as a host sees it: loaded by path, exports found by name.
class PallitLibrary {
public:
    // RTLD_NOW makes an unresolved symbol fail here instead of at a first call, and RTLD_LOCAL
    // keeps the library's symbols from serving later loads. A failed load leaves a null handle, so
    // ask Loaded() before using Get().
    PallitLibrary() : handle_(dlopen(PALLIT_LIBRARY, RTLD_NOW | RTLD_LOCAL)) {}
    ~PallitLibrary() {
        if (handle_) dlclose(handle_);
    }
    bool Loaded() const { return handle_ != nullptr; }
    template <typename F>
    F* Get(const char* name) const {
        void* symbol = dlsym(handle_, name);
        // Without this a missing export would become a null function pointer and crash at the
        // call; the throw fails the test with the export's name.
        if (!symbol) throw std::runtime_error(std::string("no export ") + name);
        // F is not checked against the export, so the type given to Get() must match the real
        // signature. The pointer is valid only while the library stays open.
        return reinterpret_cast<F*>(symbol);
    }

private:
    void* handle_;
};

class Lookups : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir("pallit");
        lib_ = new PallitLibrary;
        // Comes before the first Get(), and directly after the dlopen, so dlerror() still
        // describes that failure.
        ASSERT_TRUE(lib_->Loaded()) << dlerror();
        const std::string key = *dir_ / "vexl.bin";
        ASSERT_TRUE(keyfile::WriteKeyFile(key, keyfile::FixtureVocabulary()));
        auto load = lib_->Get<int(const char*, const char*, const char*)>("LoadVexlKeyFile");
        ASSERT_EQ(load(key.c_str(), "fixture", (*dir_ / "vexl.cache").c_str()), 1);
    }
    static void TearDownTestSuite() {
        // The library closes before the folder with its key file and cache goes. Both pointers
        // start null, so a setup that stopped early can still be torn down.
        delete lib_;
        delete dir_;
    }
    static TempDir* dir_;
    static PallitLibrary* lib_;
};

TempDir* Lookups::dir_ = nullptr;
PallitLibrary* Lookups::lib_ = nullptr;

// Positions in the fixture vocabulary (keyword numbers start at 1):
// CIRCULATION-LOOP (64) holds TYPE 228, SUBTYPE 229, PRIMARY-LOOP 230,
// PROCESS-LOAD 231 (units 2, 3 elements), PROCESS-FLOW 232, LOOP-PUMP 233;
// command 71 has two sets of four from 265 (CHRG-RATE only in set 2, at 272);
// command 82 five sets of TYPE, CIRCULATION-LOOP, HX-PUMP from 290;
// CURVE-FIT (61) holds TYPE 222 and the list COEFFICIENTS 223 (4 elements);
// CMD-003 holds VALUE 5, LABEL 6; CMD-094 is an alias of command 3.
TEST_F(Lookups, AnswerTheFixtureVocabulary) {
    const PallitLibrary& l = *lib_;
    // Names match on their first 16 characters and by case, so CIRCULATION-LOOPXYZW finds 64 but
    // lower case does not. 999999 means not found and 1000000 answers the name NOTIMP. With 0 as
    // second argument the alias CMD-094 resolves to 3; with 1 it stays 94.
    auto commandIndex = l.Get<int(const char*, int)>("PlkGetVexlCommandIndex");
    auto componentId = l.Get<int(const char*, int)>("Plk_GetVexlComponentID");
    // The last argument is the keyword set. Command 71 has four keywords a set from 265, so set 2
    // covers 269 to 272 and CHRG-RATE is found there, or with -1, which searches across the sets.
    // Sets 0 and 3 find nothing, whereas a command with a single set answers for set 2 from set 1.
    auto keywordIndex = l.Get<int(const char*, int, int)>("PlkGetVexlKeywordIndex");
    auto keywordAndArray = l.Get<int(const char*, int*, int, int)>("PlkGetVexlKeywordAndArrayIndices");
    auto numCommands = l.Get<int()>("PlkGetNumCommands");
    // Takes a 0-based position: 81 is command 82, with 3 keywords in one set and 3 x 5 = 15 in its
    // five sets. A bad position gives 0.
    auto numKeywords = l.Get<int(int, int)>("PlkGetNumKeywords");
    // Also 0-based. Set 3 of command 82 starts at 290 + 2 x 3 = 296. A set the command lacks, such
    // as 6, gives the start of set 1, so the answer does not reveal a bad set.
    auto firstKeyword = l.Get<int(int, int)>("PlkGetFirstKeywordIdx");
    // Takes the keyword number itself, or a code such as 999998. A number past the table gives 0,
    // but so does the valid code of NAMEOPT, so 0 alone does not prove a bad number.
    auto keywordType = l.Get<int(int)>("PlkGetKeywordType");
    auto keywordUnits = l.Get<int(int)>("PlkGetKeywordUnits");
    auto numSets = l.Get<int(int)>("GetVexlNumKeywordSets");
    // For an alias the answer is minus its target's number: command 94 gives -3. A bad command
    // gives 0.
    auto maxOccurrences = l.Get<int(int)>("Plk_GetMaxCommandOccurrences");
    // Keyword 0 asks for the command's own symbol type, a keyword number for that keyword's. A
    // numeric keyword such as 231 has none and gives 0.
    auto symbolType = l.Get<int(int, int)>("GetVexlSymbolType");
    // The whole name must match, in case too: neither "H" nor "hw" finds HW. 0 means not found.
    auto symbolIndex = l.Get<int(int, const char*)>("GetVexlSymbolIndex");
    // The child comes first: 8 under 41 is legal, 41 under 8 is not.
    auto legalPair = l.Get<int(int, int)>("Plk_LegalParentChildPair");
    auto requiresParent = l.Get<int(int)>("Plk_ComponentRequiresParent");
    // A parameter ID is the keyword's place in its command times 10000, plus the element counted
    // from 0. PROCESS-LOAD is 231 - 228 + 1 = 4, so element 2 gives 40001 and ALL gives 49999.
    // Elements outside its 1 to 3 give -3, but the list COEFFICIENTS accepts element 9 of 4 as
    // 20008. A code keyword uses its code as the place: PARENT gives 999998 x 10000.
    auto parameterId = l.Get<std::int64_t(const char*, int, int*, int*, int)>("Plk_GetVexlParameterID");
    // The text may name the command before a ':', needed when the command argument is 0. The
    // failure codes are not those of the parameter call: -2 here is a missing ':' with command 0,
    // -4 an unknown command but also the keyword NAME, and -5 a reference part on a keyword that
    // is no reference.
    auto databaseId = l.Get<std::int64_t(const char*, int, int*, int, int, int*, int)>("Plk_GetDatabaseID");
    auto pid = [&](const char* text, int command) { return parameterId(text, command, nullptr, nullptr, 1); };
    // The defaults resolve aliases and search set 1. Both outputs are null, which the export has
    // to accept.
    auto dbid = [&](const char* text, int command, int noAlias = 0, int set = 1) {
        return databaseId(text, command, nullptr, noAlias, 0, nullptr, set);
    };
    // A database ID is the command number times 10^10 plus the parameter ID, which needs 64 bits;
    // PROCESS-LOAD[2] of command 64 gives 640000040001. In set 3 of command 82, HX-PUMP is at
    // place (3 - 1) x 3 + 3 = 9, hence the 90000 expected there.
    const std::int64_t c64 = 64 * 10000000000LL;

    // The lambdas run in the loop after the table, not while it is built, so a failure is reported
    // beside its row's text.
    struct Case {
        const char* what;
        std::function<std::int64_t()> value;
        std::int64_t expected;
    } cases[] = {
        {"command by name", [&] { return commandIndex("CIRCULATION-LOOP", 0); }, 64},
        {"20 characters, first 16 equal", [&] { return commandIndex("CIRCULATION-LOOPXYZW", 0); }, 64},
        {"command by short name", [&] { return commandIndex("LOOP", 0); }, 64},
        {"lower case", [&] { return commandIndex("circulation-loop", 0); }, 999999},
        {"NOTIMP command", [&] { return commandIndex("NOTIMP", 0); }, 1000000},
        {"alias resolved", [&] { return commandIndex("CMD-094", 0); }, 3},
        {"alias kept", [&] { return commandIndex("CMD-094", 1); }, 94},
        {"second name of the command lookup", [&] { return componentId("WINDOW", 0); }, 12},
        {"unknown command", [&] { return commandIndex("NO-SUCH", 0); }, 999999},

        {"keyword", [&] { return keywordIndex("SUBTYPE", 64, 1); }, 229},
        {"keyword of another command", [&] { return keywordIndex("SUBTYPE", 63, 1); }, 999999},
        {"PARENT with any command", [&] { return keywordIndex("PARENT", 0, 1); }, 999998},
        {"PARENT with command 999999", [&] { return keywordIndex("PARENT", 999999, 1); }, 999999},
        {"NAME", [&] { return keywordIndex("NAME", 64, 1); }, 0},
        {"NOTIMP keyword", [&] { return keywordIndex("NOTIMP", 64, 1); }, 1000000},
        {"set 2 of a one-set command searches set 1", [&] { return keywordIndex("SUBTYPE", 64, 2); }, 229},
        {"set 2", [&] { return keywordIndex("CHRG-RATE", 71, 2); }, 272},
        {"set 1 lacks a set-2 keyword", [&] { return keywordIndex("CHRG-RATE", 71, 1); }, 999999},
        {"set -1 searches every set", [&] { return keywordIndex("CHRG-RATE", 71, -1); }, 272},
        {"set beyond the command's sets", [&] { return keywordIndex("CHRG-RATE", 71, 3); }, 999999},
        {"set 0", [&] { return keywordIndex("CHRG-RATE", 71, 0); }, 999999},
        {"regular keyword, command 0", [&] { return keywordIndex("SUBTYPE", 0, 1); }, 999999},
        {"regular keyword, command 95", [&] { return keywordIndex("SUBTYPE", 95, 1); }, 999999},
        {"regular keyword, command -1", [&] { return keywordIndex("SUBTYPE", -1, 1); }, 999999},
        {"element [3]",
         [&] {
             // The 9 shows whether the element is written: 231 x 10 + 2 = 2312, as [3] comes back
             // as 2, counted from 0.
             int a = 9;
             return keywordAndArray("PROCESS-LOAD[3]", &a, 64, 1) * 10 + a;
         },
         2312},
        {"no element",
         [&] {
             // A missing subscript writes 0 over the 9, which a caller cannot tell from [1].
             int a = 9;
             return keywordAndArray("PROCESS-LOAD", &a, 64, 1) * 10 + a;
         },
         2310},

        {"commands", [&] { return numCommands(); }, 94},
        {"keywords of one set", [&] { return numKeywords(81, 0); }, 3},
        {"keywords of all sets", [&] { return numKeywords(81, 1); }, 15},
        {"keywords of a bad command", [&] { return numKeywords(94, 0); }, 0},
        {"keywords of command -1", [&] { return numKeywords(-1, 1); }, 0},
        {"first keyword", [&] { return firstKeyword(63, 1); }, 228},
        {"first keyword of set 3", [&] { return firstKeyword(81, 3); }, 296},
        {"first keyword of a set it lacks", [&] { return firstKeyword(81, 6); }, 290},
        {"first keyword of a bad command", [&] { return firstKeyword(94, 1); }, 0},
        {"sets", [&] { return numSets(82); }, 5},
        {"sets of one-set command", [&] { return numSets(64); }, 1},
        {"sets of a bad command", [&] { return numSets(0); }, 1},
        {"maximum occurrences of an alias", [&] { return maxOccurrences(94); }, -3},
        {"maximum occurrences of a bad command", [&] { return maxOccurrences(95); }, 0},

        {"type", [&] { return keywordType(231); }, 1},
        {"type of a text", [&] { return keywordType(6); }, 4},
        {"type of NAME", [&] { return keywordType(0); }, 4},
        {"type of PARAM-VALUE", [&] { return keywordType(999991); }, 4},
        {"type of PARAM-TYPE", [&] { return keywordType(999992); }, 2},
        {"type of PARENT", [&] { return keywordType(999998); }, 2},
        {"type of NAMEOPT", [&] { return keywordType(999990); }, 0},
        {"type of UNITS", [&] { return keywordType(999994); }, 0},
        {"type past the table", [&] { return keywordType(325); }, 0},
        {"type of -1", [&] { return keywordType(-1); }, 0},
        {"units", [&] { return keywordUnits(231); }, 2},
        {"units of a code", [&] { return keywordUnits(999998); }, 0},

        {"symbol type of a command", [&] { return symbolType(64, 0); }, 64},
        {"symbol type of the last command", [&] { return symbolType(94, 0); }, 94},
        {"symbol type of a reference keyword", [&] { return symbolType(64, 233); }, 63},
        {"symbol type of a numeric keyword", [&] { return symbolType(64, 231); }, 0},
        {"symbol type of a bad command", [&] { return symbolType(95, 0); }, 0},
        {"symbol index", [&] { return symbolIndex(keyfile::sym::kLoopType, "HW"); }, 4},
        {"symbol of another type", [&] { return symbolIndex(keyfile::sym::kLoopSubtype, "PRIMARY"); }, 10},
        {"symbol in lower case", [&] { return symbolIndex(keyfile::sym::kLoopType, "hw"); }, 0},
        {"symbol prefix", [&] { return symbolIndex(keyfile::sym::kLoopType, "H"); }, 0},
        {"symbol type 0", [&] { return symbolIndex(0, "HW"); }, 0},
        {"empty symbol name", [&] { return symbolIndex(keyfile::sym::kLoopType, ""); }, 0},

        {"space under floor", [&] { return legalPair(8, 41); }, 1},
        {"floor under space", [&] { return legalPair(41, 8); }, 0},
        {"window under interior wall", [&] { return legalPair(12, 13); }, 1},
        {"parent 0", [&] { return legalPair(12, 0); }, 0},
        {"window requires a parent", [&] { return requiresParent(12); }, 1},
        {"bad command requires nothing", [&] { return requiresParent(0); }, 0},

        {"parameter", [&] { return pid("PROCESS-LOAD", 64); }, 40000},
        {"parameter element 2", [&] { return pid("PROCESS-LOAD[2]", 64); }, 40001},
        {"parameter ALL in any case", [&] { return pid("PROCESS-LOAD[aLl]", 64); }, 49999},
        {"parameter element 0", [&] { return pid("PROCESS-LOAD[0]", 64); }, -3},
        {"parameter element past the array", [&] { return pid("PROCESS-LOAD[4]", 64); }, -3},
        {"parameter element past int32", [&] { return pid("PROCESS-LOAD[99999999999]", 64); }, -3},
        {"parameter without a number", [&] { return pid("PROCESS-LOAD[x]", 64); }, -3},
        {"list element past the array", [&] { return pid("COEFFICIENTS[9]", 61); }, 20008},
        {"pseudo-parameter Name", [&] { return pid("Name", 64); }, 2},
        {"pseudo-parameter Action", [&] { return pid("Action", 64); }, 9999880000LL},
        {"pseudo-parameter of a bad command", [&] { return pid("Active", 0); }, -1},
        {"unknown keyword", [&] { return pid("NO-SUCH", 64); }, -2},
        {"code keyword", [&] { return pid("PARENT", 64); }, 9999980000LL},

        {"database id by name", [&] { return dbid("CIRCULATION-LOOP:PROCESS-LOAD[2]", 0); }, c64 + 40001},
        {"database id by index", [&] { return dbid("PROCESS-LOAD", 64); }, c64 + 40000},
        {"database id without ':' and command 0", [&] { return dbid("PROCESS-LOAD", 0); }, -2},
        {"database id of an unknown command", [&] { return dbid("NO-SUCH:PROCESS-LOAD", 0); }, -4},
        {"database id of command 95", [&] { return dbid("X", 95); }, -1},
        {"database id of command -1", [&] { return dbid("X", -1); }, -1},
        {"database id of NAME", [&] { return dbid("NAME", 64); }, -4},
        {"database id in keyword set 3", [&] { return dbid("CMD-082[3]:HX-PUMP", 0, 0, -1); },
         82 * 10000000000LL + 90000},
        {"database id through an alias", [&] { return dbid("CMD-094:VALUE", 0); }, 3 * 10000000000LL + 10000},
        {"database id of the alias itself", [&] { return dbid("CMD-094:VALUE", 0, 1); }, 94 * 10000000000LL + 10000},
        {"reference part on a non-reference", [&] { return dbid("PROCESS-LOAD:X", 64); }, -5},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value(), c.expected) << c.what;
}

TEST_F(Lookups, FillRecordsAndOutArgumentsWithinBounds) {
    const PallitLibrary& l = *lib_;
    auto info = l.Get<int(VexlInfo*, int)>("GetVexlInfo");
    auto fromIdx = l.Get<int(VexlInfo*)>("GetVexlInfoFromKeyIdx");

    VexlInfo r{"LOOP", "LOOP-PUMP", 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(info(&r, 1), 1);
    EXPECT_EQ(r.iCommand, 64);
    EXPECT_EQ(r.iKeyword, 233);
    EXPECT_EQ(r.iKeywordType, 2);
    EXPECT_EQ(r.iArraySize, 1);
    EXPECT_EQ(r.iSymbolType, 63);
    r = {"CMD-094", nullptr, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(info(&r, 1), 1);
    EXPECT_EQ(r.iCommand, 3);  // aliases always resolved
    EXPECT_EQ(r.iSymbolType, 3);
    // NOTIMP counts as found, so after an answer of 1 iCommand may still be 1000000, which is no
    // table position.
    r = {"NOTIMP", nullptr, 0, 0, 0, 0, 0, 9};
    EXPECT_EQ(info(&r, 1), 1);
    EXPECT_EQ(r.iCommand, 1000000);
    EXPECT_EQ(r.iSymbolType, 0);
    // An unknown command ends the call: iCommand takes the code, iKeyword keeps its 5 and the
    // answer is 0.
    r = {"NO-SUCH", "TYPE", 5, 5, 5, 5, 5, 5};
    EXPECT_EQ(info(&r, 1), 0);
    EXPECT_EQ(r.iCommand, 999999);
    EXPECT_EQ(r.iKeyword, 5);
    // A null command name leaves iCommand as the input, here 64. The 9s show that the type and
    // array size of a code keyword are written as 0, not left alone.
    r = {nullptr, "NAMEOPT", 64, 0, 9, 9, 9, 9};
    EXPECT_EQ(info(&r, 1), 1);
    EXPECT_EQ(r.iKeyword, 999990);
    EXPECT_EQ(r.iKeywordType, 0);
    EXPECT_EQ(r.iArraySize, 0);
    // With neither name given the call still succeeds, and iKeyword keeps the caller's 7.
    r = {nullptr, nullptr, 7, 7, 7, 7, 7, 7};
    EXPECT_EQ(info(&r, 1), 1);
    EXPECT_EQ(r.iKeyword, 7);
    // Here iKeyword is the input. 231 is filled in from the table; 325 lies past its end, so the
    // answer is 0 and iUnits keeps its 5.
    r = {nullptr, nullptr, 0, 231, 0, 0, 0, 0};
    EXPECT_EQ(fromIdx(&r), 1);
    EXPECT_EQ(r.iUnits, 2);
    EXPECT_EQ(r.iArraySize, 3);
    r.iKeyword = 325;
    r.iUnits = 5;
    EXPECT_EQ(fromIdx(&r), 0);
    EXPECT_EQ(r.iUnits, 5);

    auto commandName = l.Get<int(int, char*, int)>("PlkGetCommandName");
    auto keywordName = l.Get<int(int, char*, int)>("PlkGetKeywordName");
    // Room for 16 characters and the terminator, which CIRCULATION-LOOP fills exactly. The name
    // calls count from 0, so 63 is command 64 and 227 keyword 228; the last argument picks the
    // full name (1) or the short one (0).
    char name[17] = "untouched";
    EXPECT_EQ(commandName(63, name, 1), 1);
    EXPECT_STREQ(name, "CIRCULATION-LOOP");
    EXPECT_EQ(commandName(63, name, 0), 1);
    EXPECT_STREQ(name, "LOOP");
    EXPECT_EQ(keywordName(227, name, 1), 1);
    EXPECT_STREQ(name, "TYPE");
    std::strcpy(name, "untouched");
    EXPECT_EQ(commandName(94, name, 1), 0);
    EXPECT_EQ(keywordName(-1, name, 1), 0);
    EXPECT_STREQ(name, "untouched");

    auto symbolValue = l.Get<int(int*, const char*, int)>("PlkGetVexlSymbolValue");
    // A miss must leave the -7 in place. Type -1 lifts the type condition, so STEAM is then found.
    int value = -7;
    EXPECT_EQ(symbolValue(&value, "STEAM", keyfile::sym::kLoopSubtype), 0);
    EXPECT_EQ(value, -7);
    EXPECT_EQ(symbolValue(&value, "STEAM", -1), 1);
    EXPECT_EQ(value, 6);

    auto parents = l.Get<int(int, int*, int)>("Plk_LoadParentComponentTypes");
    auto children = l.Get<int(int, int*, int)>("Plk_LoadChildComponentTypes");
    // The -1 lies beyond the capacity of 3 passed first and must survive that call.
    int out[4] = {0, 0, 0, -1};
    EXPECT_EQ(parents(12, out, 3), 3);
    EXPECT_EQ((std::vector<int>(out, out + 4)), (std::vector<int>{10, 13, 14, -1}));
    EXPECT_EQ(parents(33, out, 2), 2);  // capacity reached
    // The 14 is left from the call before, so a capacity of 2 wrote no third entry.
    EXPECT_EQ(out[2], 14);
    EXPECT_EQ(parents(41, out, 4), 0);  // a floor needs no parent class
    EXPECT_EQ(parents(12, out, 0), 0);
    EXPECT_EQ(children(10, out, 3), 2);
    EXPECT_EQ(out[0], 12);
    EXPECT_EQ(out[1], 33);

    auto parameterId = l.Get<std::int64_t(const char*, int, int*, int*, int)>("Plk_GetVexlParameterID");
    auto databaseId = l.Get<std::int64_t(const char*, int, int*, int, int, int*, int)>("Plk_GetDatabaseID");
    // The -9s show which outputs a call writes. LOOP-PUMP is at place 233 - 228 + 1 = 6, hence
    // 60000, and refers to symbol type 63. An unknown keyword sets the type to -1.
    int referenced = -9, type = -9;
    EXPECT_EQ(parameterId("LOOP-PUMP", 64, &referenced, &type, 1), 60000);
    EXPECT_EQ(referenced, 63);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(parameterId("NO-SUCH", 64, &referenced, &type, 1), -2);
    EXPECT_EQ(type, -1);
    // Set back to -9, since the next call must write a 0 and not just leave the value. With the
    // fifth argument 1, or with a third part such as P1 in the text, the call reports 63 instead.
    referenced = -9;
    EXPECT_EQ(databaseId("LOOP-PUMP", 64, &referenced, 0, 0, &type, 1), 64 * 10000000000LL + 60000);
    EXPECT_EQ(referenced, 0);  // neither a report nor a reference part
    EXPECT_EQ(databaseId("LOOP-PUMP", 64, &referenced, 0, 1, &type, 1), 64 * 10000000000LL + 60000);
    EXPECT_EQ(referenced, 63);
    EXPECT_EQ(databaseId("CIRCULATION-LOOP:LOOP-PUMP:P1", 0, &referenced, 0, 0, &type, 1), 64 * 10000000000LL + 60000);
    EXPECT_EQ(referenced, 63);
}

TEST(LookupsBeforeALoad, FindNothing) {
    // Tables that were never loaded count as having no commands. The set count still answers 1,
    // while the pseudo-parameter Name, which needs a valid command, gives -1.
    pallit::VexlTables empty;
    EXPECT_EQ(pallit::FindCommand(empty, "SPACE", 0), 999999);
    EXPECT_EQ(pallit::FindCommand(empty, "NOTIMP", 0), 1000000);
    EXPECT_EQ(pallit::FindKeyword(empty, "X", 1, 1), 999999);
    EXPECT_EQ(pallit::NumKeywordSets(empty, 1), 1);
    EXPECT_EQ(pallit::FirstKeywordIdx0(empty, 0, 1), 0);
    EXPECT_EQ(pallit::ParameterID(empty, "Name", 1, nullptr, nullptr, 1), -1);
}

TEST(LookupsOfHostileTables, CountsThatLeaveAnIntGiveTheBadCommandAnswers) {
    // Words a damaged key file or cache may hold; none may overflow or run long.
    struct Case {
        // A set count is stored negated, so -3 means three sets. In the first row (2^26 + 1) x
        // 2^25 cut to 32 bits would be 33554432, a believable count; the expected 0 needs the
        // product taken in a wider type or checked beforehand.
        std::int32_t first, count, sets;
        // Set 2 starts at first + count: 1 + 67108865 = 67108866 still fits an int, but 1 +
        // INT32_MAX does not and gives 0. Negating INT32_MIN does not fit either, so that row
        // answers one set.
        int numAllSets, firstIdxSet2, setsAnswer;
    } cases[] = {
        {1, 67108865, -33554432, 0, 67108866, 33554432},  // count x sets beyond 32 bits
        {1, INT32_MAX, INT32_MIN, 0, 0, 1},               // sets beyond an int; set 2 beyond too
        {INT32_MIN, 4, -3, 12, INT32_MIN + 4, 3},         // first keyword far below the table's
        {INT32_MAX, INT32_MAX, -2, 0, 0, 2},
    };
    for (const Case& c : cases) {
        pallit::VexlTables t;
        t.firstKeyword = 1;
        t.lastKeyword = 3;
        pallit::CVexlCom& base = t.commands.Add();
        base.m_lFirstKeyword = 1;
        // The array holds its records by pointer, so this second Add() leaves the reference to the
        // first one valid. The new command is number 2, at position 1.
        pallit::CVexlCom& hostile = t.commands.Add();
        hostile.m_strName = "HOSTILE";
        hostile.m_lFirstKeyword = c.first;
        hostile.m_lNumKeywords = c.count;
        hostile.m_lKeywordSets = c.sets;
        for (const char* name : {"A", "B", "C"}) t.keywords.Add().m_strName = name;
        SCOPED_TRACE(::testing::Message() << c.first << " " << c.count << " " << c.sets);
        EXPECT_EQ(pallit::NumKeywords0(t, 1, 1), c.numAllSets);
        EXPECT_EQ(pallit::FirstKeywordIdx0(t, 1, 2), c.firstIdxSet2);
        EXPECT_EQ(pallit::NumKeywordSets(t, 2), c.setsAnswer);
        // Searches are clipped to the table whatever the words say.
        for (int set : {1, 2, -1, INT32_MAX, INT32_MIN}) {
            // Either answer is accepted, because the clipped range may or may not reach C; a
            // number outside 1 to 3 would mean reading past the three keywords.
            int found = pallit::FindKeyword(t, "C", 2, set);
            EXPECT_TRUE(found == 999999 || (found >= 1 && found <= 3)) << set;
        }
        // The largest int as element must end in an ID or in one of the codes -1 to -3.
        EXPECT_GE(pallit::ParameterID(t, "C[2147483647]", 2, nullptr, nullptr, -1), -3);
        // 0-based positions at the ends of an int are bad positions.
        char name[17] = "untouched";
        // INT32_MAX is the critical end: turning the position into a number by adding 1 would
        // overflow before a range check.
        for (int p : {INT32_MAX, INT32_MIN}) {
            EXPECT_EQ(pallit::NumKeywords0(t, p, 1), 0);
            EXPECT_EQ(pallit::FirstKeywordIdx0(t, p, 1), 0);
            EXPECT_EQ(pallit::CommandName0(t, p, name, 1), 0);
            EXPECT_EQ(pallit::KeywordName0(t, p, name, 1), 0);
        }
        int element = 0;
        // -2147483648 - 1 does not fit an int and wraps to 2147483647, so a caller has to check
        // the element against the array size.
        pallit::KeywordAndArrayIndices(t, "C[-2147483648]", &element, 2, 1);
        EXPECT_EQ(element, INT32_MAX);  // the element number less one, wrapped
    }
}

TEST(LookupsOfCachedTables, NamesLongerThanTheCallersBufferAreNotCopied) {
    pallit::VexlTables t;  // a cache may hold longer names than a key file
    // 17 characters and the terminator need 18 bytes, one more than the buffer has. The call
    // answers 0 and copies nothing, not even a shortened name.
    t.commands.Add().m_strName = std::string(17, 'A');
    char name[17] = "untouched";
    EXPECT_EQ(pallit::CommandName0(t, 0, name, 1), 0);
    EXPECT_STREQ(name, "untouched");
    EXPECT_EQ(pallit::CommandName0(t, 0, name, 0), 1);  // the short name is empty
    EXPECT_STREQ(name, "");
}

}  // namespace
