/*
 * Checks the rules that decide whether a run applies, the derivation of a base run's ID by
 * removing parameters, and the batch line written for a run. Two hand-made measures, one
 * residential and one non-residential, carry the flags, and most tests walk a table of codes
 * against them. RunChecks writes the building and HVAC table to disk before it constructs the
 * controller. BatchLines builds on that with the TechIDs and measure names that a batch line is
 * looked up from.
 */
#include "controller/runs/AnalysisController.h"

#include <filesystem>

#include "controller/runs/tests/ControllerTestSupport.h"

using testing_support::WriteFile;

namespace {

// A residential measure with a mix of set and cleared flags, so that each check has a code that
// passes and one that fails.
MeasureStruct ResidentialMeasure() {
    MeasureStruct m;
    m.sTechID = "T08-RE-Appl-EffCW-1p8mef";
    m.nApplicSFM = 1;
    m.nApplicMFM = 0;
    // Any non-zero value applies; 2 also marks the building type for the CB8 case, as the building
    // type test shows.
    m.nApplicDMO = 2;
    m.aiApplicBldgType[13] = 1;  // OfL: ruled out by the sector anyway
    m.aiApplicHVAC[0] = 1;       // AC
    m.aiApplicHVAC[3] = 1;       // GF
    m.aiApplicVintage[1] = 1;    // 75
    m.aiApplicVintage[6] = 1;    // 11
    // Mobile-home flags at the mobile-home vintage numbers: M72 1, M85 2,
    // M00 3, M06 5, the thirteenth vintage 6; slot 4 is never filled.
    m.aiApplicMobHomVint = {0, 1, 0, 1, 0, 1, 1};
    // In the order CAv, C05, C08, MAv, Msr, so C08 is the one ruled out.
    m.aiApplicCase = {1, 1, 0, 1, 1};
    // Number of parameters to take off for CAv, C05, C08 and MAv. Only two texts are filled in
    // below, so the 3 for C08 cannot be met, and the 0 for MAv leaves the ID as it is.
    m.aiCaseValue = {1, 2, 3, 0};
    m.saText24 = {"d1", "p2", "", "", ""};
    m.sSymbolName1 = "Appliance";
    m.sSymbolName2 = "Clothes Washer";
    m.sSymbolName3 = "EffCW";
    return m;
}

// The non-residential counterpart. All five parameter texts are filled, so its batch lines have no
// empty parameter field.
MeasureStruct NonResidentialMeasure() {
    MeasureStruct m;
    m.sTechID = "T08-NE-HV-VAV";
    m.nApplicSFM = 1;            // ruled out by the sector
    m.aiApplicBldgType[14] = 1;  // OfS
    // The value 2 on a non-residential type shows that the CB8 mark is not tied to DMO.
    m.aiApplicBldgType[27] = 2;  // ERC
    m.aiApplicBldgType[28] = 1;  // AGH
    m.aiApplicHVAC[4] = 1;       // DXGF
    m.aiApplicHVAC[10] = 1;      // PVAV
    m.sSymbolName1 = "HVAC";
    m.sSymbolName2 = "Air Side";
    m.sSymbolName3 = "VAV";
    m.saText24 = {"p1", "p2", "p3", "p4", "p5"};
    return m;
}

class RunChecks : public ControllerFixture {
protected:
    // The table rows must be on disk before the controller is constructed. OfS is number 14 and
    // PVAV sits at position 10, so "14,11" is their row. The values around 1 are there to show
    // that nothing but 1 itself means applicable.
    void SetUp() override {
        ControllerFixture::SetUp();
        // Building-type number, HVAC number (list position + 1), value.
        WriteFile(program.Path() + "/BldgHVACSysApplic.csv",
                  "; bldg, hvac, applicable\n"
                  "14,11,1.0\n14,12,0.99\n14,13,1.01\n14,14,0.0\n14,15,2.0\n"
                  "26,1,1\n25,2,1\n0,0,1\n-99,4,1\n");
        controller = std::make_unique<CAnalysisController>(programPath);
        // High enough for the log lines that depend on the error level; SubtractParams lowers it
        // later to see them disappear.
        controller->m_iErrorAction = 3;
    }
    std::unique_ptr<CAnalysisController> controller;
    MeasureStruct res = ResidentialMeasure();
    MeasureStruct nonRes = NonResidentialMeasure();
};

// A building type has to pass both the sector in the TechID and its own flag. Codes match in
// either case, and an unknown code or a null measure does not apply. CB8 is never reported for a
// type that does not apply.
TEST_F(RunChecks, BuildingTypes) {
    // With sector letter A the measure takes residential and non-residential types alike, so the
    // SFM flag that is ignored under N now counts.
    MeasureStruct anySector = nonRes;
    anySector.sTechID = "T08-AE-HV-VAV";
    anySector.nApplicSFM = 1;
    // A TechID that gives no sector rules nothing out, which leaves the decision to the SFM flag.
    MeasureStruct noSector = res;
    noSector.sTechID = "unparsable";
    struct Case {
        const MeasureStruct* measure;
        const char* bldg;
        bool applies, cb8;
    } cases[] = {
        {&res, "SFM", true, false},       {&res, "MFM", false, false},      {&res, "DMO", true, true},
        {&res, "dmo", true, true},        {&res, "OfL", false, false},      {&nonRes, "OfS", true, false},
        {&nonRes, "OfL", false, false},   {&nonRes, "sfm", false, false},   {&nonRes, "ERC", true, true},
        {&nonRes, "AGH", true, false},    {&nonRes, "XYZ", false, false},   {nullptr, "SFM", false, false},
        {&anySector, "SFM", true, false}, {&anySector, "OfS", true, false}, {&noSector, "SFM", true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(controller->CheckBldgTypeApplicability(c.measure, c.bldg), c.applies) << c.bldg;
        EXPECT_EQ(controller->CheckBldgTypeCB8Applicability(c.measure, c.bldg), c.cb8) << c.bldg;
    }
}

// An empty HVAC code applies for both sectors, since there is nothing to rule out. Otherwise the
// flag at the code's position decides, and unknown codes and a null measure fail.
TEST_F(RunChecks, HVACTypes) {
    struct Case {
        const MeasureStruct* measure;
        const char* hvac;
        bool residential, applies;
    } cases[] = {
        {&res, "", true, true},          {&nonRes, "", false, true},     {&res, "ac", true, true},
        {&res, "GF", true, true},        {&res, "HP", true, false},      {&res, "PVAV", true, false},
        {&nonRes, "PVAV", false, true},  {&nonRes, "dxgf", false, true}, {&nonRes, "AC", false, false},
        {&nonRes, "SVAV", false, false}, {&res, "QQ", true, false},      {nullptr, "AC", true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(controller->CheckHVACApplicability(c.measure, c.hvac, c.residential), c.applies) << c.hvac;
}

// A pair without a row does not apply: DMO is 26 and HP would need "26,2", but the file has
// "25,2". SFM with GF is number 4 on the HVAC side, and the one row with a 4 there is "-99,4", so
// that row is what lets it pass.
TEST_F(RunChecks, BuildingTypeAndHVACTable) {
    struct Case {
        const char* bldg;
        const char* hvac;
        bool applies;
    } cases[] = {
        {"OfS", "PVAV", true},  {"ofs", "pvav", true},  {"OfS", "SVAV", false},
        {"OfS", "PVVE", false}, {"OfS", "SVVE", false}, {"OfS", "DXGFNS", false},
        {"DMO", "AC", true},    {"DMO", "HP", false},  // DMO is number 26, not 25
        {"XYZ", "QQ", true},                           // codes outside the lists are looked up as 0
        {"SFM", "GF", true},    {"MFM", "AC", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(controller->CheckBldgHVACApplicability(c.bldg, c.hvac), c.applies) << c.bldg << " " << c.hvac;
}

// The last argument chooses the set of flags: 75 applies as a standard vintage but not as a
// mobile-home one, and M72 the other way round. The extra codes are added first because the table
// looks them up under both settings.
TEST_F(RunChecks, Vintages) {
    controller->m_RunID.AddExistingVintageCodes();  // Ex, PGx, SCx, SDx, SGx at 13 to 17
    struct Case {
        const MeasureStruct* measure;
        const char* vintage;
        bool standard, applies;
    } cases[] = {
        {&res, "75", true, true},    {&res, "11", true, true},     {&res, "85", true, false},
        {&res, "n8", true, false},   {&res, "M72", true, false},   {&res, "Ex", true, false},
        {&res, "PGx", true, false},  {&res, "SDx", true, true},    {&res, "sgx", true, true},
        {&res, "zz", true, false},   {&res, "M72", false, true},   {&res, "m85", false, false},
        {&res, "M00", false, true},  {&res, "M06", false, true},   {&res, "Ex", false, true},
        {&res, "PGx", false, false}, {&res, "SCx", false, false},  {&res, "SGx", false, true},
        {&res, "75", false, false},  {nullptr, "75", true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(controller->CheckVintageApplicability(c.measure, c.vintage, c.standard), c.applies)
            << c.vintage << (c.standard ? " standard" : " mobile home");
}

// M08 applies although C08 does not, so a measure run is not held back by the flag of its code
// case. CB8 has no flag of its own here and fails.
TEST_F(RunChecks, CasesAndCaseVintagePairs) {
    const std::pair<const char*, bool> cases[] = {{"CAv", true}, {"C05", true}, {"C08", false}, {"MAv", true},
                                                  {"Msr", true}, {"m05", true}, {"M08", true},  {"CB8", false}};
    for (auto [code, applies] : cases) EXPECT_EQ(controller->CheckCaseApplicability(&res, code), applies) << code;
    EXPECT_FALSE(controller->CheckCaseApplicability(nullptr, "CAv"));
    // Schedules rule nothing out, not even without a measure.
    EXPECT_TRUE(controller->CheckScheduleApplicability(nullptr, "anything"));

    // N8 takes C08 but not C05, N5 takes C05 but not C08, and 11 refuses C05. M05 is treated like
    // C05, and letter case makes no difference.
    struct Pair {
        const char* vintage;
        const char* caseCode;
        bool valid;
    } pairs[] = {{"n8", "c05", false}, {"N8", "C08", true}, {"11", "C05", false}, {"11", "m05", false},
                 {"N5", "C08", false}, {"N5", "C05", true}, {"75", "C05", true}};
    for (const auto& p : pairs)
        EXPECT_EQ(controller->IsCaseVintageCombinationValid(p.vintage, p.caseCode), p.valid)
            << p.vintage << " " << p.caseCode;
}

// C05 and C08 turn into CB8 when the building type carries the value 2, as DMO does, but not for
// the vintages N5 and N8. SFM has a 1 and keeps its code, CAv is no code case, and a code that is
// not replaced keeps its spelling.
TEST_F(RunChecks, ResolveCaseCode) {
    struct Case {
        const char* caseCode;
        const char* bldg;
        const char* vintage;
        const char* resolved;
        bool cb8;
    } cases[] = {
        {"C05", "DMO", "75", "CB8", true},  {"C08", "DMO", "96", "CB8", true},  {"C05", "DMO", "N5", "C05", false},
        {"c05", "DMO", "n8", "c05", false}, {"C05", "SFM", "75", "C05", false}, {"CAv", "DMO", "75", "CAv", false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected value, so the test fails if the call leaves the
        // output untouched.
        bool cb8 = !c.cb8;
        EXPECT_EQ(controller->ResolveCaseCode(&res, c.caseCode, c.bldg, c.vintage, cb8), c.resolved) << c.caseCode;
        EXPECT_EQ(cb8, c.cb8) << c.caseCode;
    }
}

// Parameters come off the end of the ID, the last filled one first, after any ".csv" has been
// removed. For CAv one goes, p2, leaving "abc-d1"; for C05 two go, leaving "abc". An empty result
// means that no ID could be derived.
TEST_F(RunChecks, SubtractParams) {
    EXPECT_EQ(controller->SubtractParams("abc-d1-p2.csv", &res, "CAv"), "abc-d1");
    EXPECT_EQ(controller->SubtractParams("abc-d1-p2", &res, "C05"), "abc");
    EXPECT_EQ(controller->SubtractParams("abc-d1-p2.csv", &res, "MAv"), "abc-d1-p2") << "nothing to subtract";
    // Three are wanted and two exist, so the partly shortened ID is thrown away and not returned;
    // the log below reports 2 of 3.
    EXPECT_EQ(controller->SubtractParams("abc-d1-p2", &res, "C08"), "");
    MeasureStruct missing = res;
    // The text to remove must really be in the ID. A mismatch fails the call and does not skip to
    // the next parameter.
    missing.saText24[1] = "zz";
    EXPECT_EQ(controller->SubtractParams("abc-d1-p2", &missing, "CAv"), "");
    MeasureStruct tooMany = res;
    // This fails before anything is removed: the log says 0 of 5, unlike the 2 of 3 for C08.
    tooMany.aiCaseValue[0] = 5;
    EXPECT_EQ(controller->SubtractParams("abc-d1-p2", &tooMany, "CAv"), "");
    std::string log = LogText();
    EXPECT_NE(log.find("SubtractParams for RunID abc-d1-p2 failed to find enough params to Subtract,"
                       "iNumParamsSubtracted = 2 , iNumParamsToSub = 3\r\n"),
              std::string::npos);
    EXPECT_NE(log.find("SubtractParams for RunID abc-d1-p2 failed to find param = zz \r\n"), std::string::npos);
    EXPECT_NE(log.find("iNumParamsSubtracted = 0 , iNumParamsToSub = 5\r\n"), std::string::npos);

    // Threshold-1 lines need an error level above 1; the other two are always written.
    controller->m_iErrorAction = 1;
    // Case codes must match exactly here, unlike in the applicability checks. A wrong case or a
    // null measure is logged, yet the ID still comes back without its extension and is not
    // emptied.
    EXPECT_EQ(controller->SubtractParams("abc-d1-p2.csv", &res, "cav"), "abc-d1-p2");
    EXPECT_EQ(controller->SubtractParams("abc-d1-p2.csv", nullptr, "CAv"), "abc-d1-p2");
    // An ID not used above, so the search for its failure line cannot hit one written at the
    // higher error level.
    EXPECT_EQ(controller->SubtractParams("abc-x", &missing, "CAv"), "");
    log = LogText();
    EXPECT_NE(log.find("SubtractParams for RunID abc-d1-p2.csv called with invalid case = cav \r\n"),
              std::string::npos);
    EXPECT_NE(log.find("SubtractParams for RunID abc-d1-p2.csv called with invalid MeasureListPointer \r\n"),
              std::string::npos);
    EXPECT_EQ(log.find("RunID abc-x failed"), std::string::npos);
}

// A trailing slash is accepted; a plain file, a missing path and an empty path are not
// directories.
TEST_F(RunChecks, DirectoryExists) {
    testing_support::TempDir dir;
    WriteFile(dir / "file", "x");
    EXPECT_TRUE(controller->DirectoryExists(dir.Path()));
    EXPECT_TRUE(controller->DirectoryExists(dir.Path() + "/"));
    EXPECT_FALSE(controller->DirectoryExists(dir / "file"));
    EXPECT_FALSE(controller->DirectoryExists(dir / "missing"));
    EXPECT_FALSE(controller->DirectoryExists(""));
}

// Adds what a batch line needs beyond the flags: known TechIDs to split the run ID with, and a
// table that turns measure names into numbers.
class BatchLines : public RunChecks {
protected:
    void SetUp() override {
        RunChecks::SetUp();
        // Registered with its parameters, though the tests also use IDs that stop at "1p8mef";
        // those are still recognised, while "mRE-Unknown" is not.
        controller->m_RunID.m_cTechID.AddValue("T08-RE-Appl-EffCW-1p8mef-d1-p2");
        controller->m_RunID.m_cTechID.AddValue("T08-NE-HV-VAV-p1-p2-p3-p4-p5");
        controller->m_RunID.m_cTechID.AddValue("T08-AE-HV-VAV");
        for (auto [group, name1, name2, name3, id] : {std::tuple{1, "Appliance", "Clothes Washer", "EffCW", 10},
                                                      std::tuple{2, "HVAC", "Air Side", "VAV", 20}}) {
            // Group 1 serves the residential measure and group 2 the other. The three numbers
            // follow the base value, so 10 gives 11, 12 and 13 in the expected lines. The table
            // takes ownership of each entry.
            auto entry = std::make_unique<CT08MeasureSymbolEntry>();
            entry->nGroup = group;
            entry->sName1 = name1;
            entry->sName2 = name2;
            entry->sName3 = name3;
            entry->nID1 = id + 1;
            entry->nID2 = id + 2;
            entry->nID3 = id + 3;
            controller->m_cT08MeasureSymbolTable.m_aEntries.push_back(std::move(entry));
        }
    }
    // Returns the new line, "refused" when the call fails, or "?" when it reports success without
    // adding exactly one line, so a wrong count cannot pass for a good result.
    std::string Add(const MeasureStruct* measure, const std::string& runID, bool symbols = true) {
        size_t before = batch.m_saRunLines.size();
        if (!controller->CreateBatchFileLine(&batch, measure, runID, "/out", "Msr", symbols)) return "refused";
        return batch.m_saRunLines.size() == before + 1 ? batch.m_saRunLines.back() : "?";
    }
    CBatchFile batch{program.Path()};
};

// The first line shows where fields come from: "hgf" becomes Rgf with the residential prefix, t1
// becomes 1, and the empty parameter texts stay as empty fields so that later ones keep their
// place.
TEST_F(BatchLines, FieldsFollowTheRunIDAndTheRecord) {
    controller->m_RunID.m_cSchedule.m_sValue = "2";  // the current schedule, not the run ID's
    EXPECT_EQ(
        Add(&res, "SFM-w03-v75-hgf-t1-s1-cMsr-mRE-Appl-EffCW-1p8mef-d1-p2"),
        "1,Msr,Res,SFM,2,Rgf,1,03,75,11,12,13,d1,p2,,,,/out,SFM-w03-v75-hgf-t1-s1-cMsr-mRE-Appl-EffCW-1p8mef-d1-p2,"
        "1,0,1; \r\n");
    // With the lookup off, the three names are written in place of numbers. The case field repeats
    // the argument, Msr, even though the ID says cCAv.
    EXPECT_EQ(Add(&res, "DMO-w16-v72-hAC-t3-cCAv-mRE-Appl-EffCW-1p8mef", false),
              "1,Msr,Res,DMO,2,RAC,3,16,M72,Appliance,Clothes Washer,EffCW,d1,p2,,,,/out,"
              "DMO-w16-v72-hAC-t3-cCAv-mRE-Appl-EffCW-1p8mef,1,0,1; \r\n");
    // A non-residential run right after a residential one keeps no thermostat.
    batch.m_iDebugLevel = 0;
    // The output options 0 and 6 are written as they are, while -1, 7 and 11 all go out as 14.
    const std::pair<int, const char*> options[] = {{6, "6"}, {0, "0"}, {7, "14"}, {11, "14"}, {-1, "14"}};
    for (auto [option, written] : options) {
        controller->m_iKesOutputOption = option;
        // Non-residential HVAC codes get no prefix. The last field is 0 now that the debug level
        // is 0, where the lines above end in 1.
        EXPECT_EQ(Add(&nonRes, "OfS-w12-vN5-hPVAV-cMsr-mNE-HV-VAV-p1-p2-p3-p4-p5"),
                  std::string("1,Msr,NonRes,OfS,2,PVAV,,12,N5,21,22,23,p1,p2,p3,p4,p5,/out,"
                              "OfS-w12-vN5-hPVAV-cMsr-mNE-HV-VAV-p1-p2-p3-p4-p5,") +
                      written + ",0,0; \r\n");
    }
    EXPECT_EQ(controller->m_nSymbolLookupFailures, 0);
}

// Each call breaks one thing: no measure, an unknown TechID, a sector without a group, an unknown
// name, and a comma inside a parameter.
TEST_F(BatchLines, RunsThatCannotBeWrittenAreRefusedAndLogged) {
    EXPECT_EQ(Add(nullptr, "SFM-w03-v75-hAC-t1-cMsr-mRE-Appl-EffCW-1p8mef"), "refused");
    EXPECT_EQ(Add(&res, "SFM-w03-v75-hAC-t1-cMsr-mRE-Unknown"), "refused");
    EXPECT_EQ(Add(&res, "SFM-w03-v75-hAC-t1-cMsr-mAE-HV-VAV"), "refused") << "no group column for sector A";
    MeasureStruct unknownSymbols = res;
    unknownSymbols.sSymbolName3 = "Nothing";
    EXPECT_EQ(Add(&unknownSymbols, "SFM-w03-v75-hAC-t1-cMsr-mRE-Appl-EffCW-1p8mef"), "refused");
    // Four runs have been refused by now, but only the failed name lookup adds to this count.
    EXPECT_EQ(controller->m_nSymbolLookupFailures, 1);
    MeasureStruct comma = res;
    // Written as it stands, the comma would split the parameter in two and shift every field after
    // it.
    comma.saText24[2] = "2,5 gpm";
    EXPECT_EQ(Add(&comma, "SFM-w03-v75-hAC-t1-cMsr-mRE-Appl-EffCW-1p8mef"), "refused");
    // A refused run leaves nothing behind, not even part of a line.
    EXPECT_TRUE(batch.m_saRunLines.empty());

    // Each message ends with the run ID, so a run absent from the batch can be traced to its
    // cause.
    std::string log = LogText();
    for (const char* line :
         {" m_cT08MeasureSymbolTable.GetMeasureSymbolIDs Get Measure Pointer Failed, Not Writing Batch for "
          "SFM-w03-v75-hAC-t1-cMsr-mRE-Appl-EffCW-1p8mef \r\n",
          " CreateBatchFileLine Failed ParseRunIDFields, Not Writing Batch for SFM-w03-v75-hAC-t1-cMsr-mRE-Unknown "
          "\r\n",
          " m_cT08MeasureSymbolTable.GetMeasureSymbolIDs Failed, Not Writing Batch for "
          "SFM-w03-v75-hAC-t1-cMsr-mRE-Appl-EffCW-1p8mef \r\n",
          " CreateBatchFileLine field \"2,5 gpm\" holds a delimiter or line break, Not Writing Batch for "
          "SFM-w03-v75-hAC-t1-cMsr-mRE-Appl-EffCW-1p8mef \r\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

}  // namespace
