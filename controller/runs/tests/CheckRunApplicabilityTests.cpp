#include <chrono>

#include "controller/runs/tests/MainRunTestSupport.h"

namespace mainrun_test {
namespace {

namespace fs = std::filesystem;

class CheckRunApplicability : public MainRunFixture {
protected:
    // The variants of every selected run, simulated and not yet weighted.
    void SimulateVariants() {
        Build();
        Flags simulate;
        simulate.listRuns = simulate.writeBatch = simulate.runBatch = true;
        ASSERT_TRUE(Run(simulate));
    }

    bool Check(bool reweight, bool reweightAll) {
        std::vector<std::string> list1{"kept?"}, list2{"kept?"};
        const bool result = controller->CheckRunApplicability("", list1, list2, 0, reweight, reweightAll);
        EXPECT_TRUE(list1.empty() && list2.empty());
        return result;
    }

    // The weighted files of the sample selection: both zones and vintages,
    // cases CAv and Msr of the one residential measure.
    std::vector<std::string> WeightedFiles() const {
        std::vector<std::string> files;
        for (const char* zone : {"03", "12"})
            for (const char* vintage : {"75", "85"})
                for (const char* caseCode : {"CAv", "Msr"})
                    files.push_back(Folder(zone, vintage) + "/SFM-w" + zone + "-v" + vintage + "-hAC-tWt-c" + caseCode +
                                    "-mRE-Appl-EffCW.csv");
        return files;
    }
};

TEST_F(CheckRunApplicability, WeightsMissingFilesOnlyWhenAskedAndCurrentOnesOnlyWhenAllAreAsked) {
    SimulateVariants();
    const std::vector<std::string> weighted = WeightedFiles();
    for (const auto& file : weighted) ASSERT_FALSE(fs::exists(file)) << file;

    EXPECT_TRUE(Check(false, false));
    for (const auto& file : weighted) EXPECT_FALSE(fs::exists(file)) << file;

    EXPECT_TRUE(Check(true, false));
    for (const auto& file : weighted) EXPECT_TRUE(fs::exists(file)) << file;
    // The variants are weighted equally and the sample's variants are alike:
    // the weighted file holds the first variant's hours.
    const std::string variant = plat::ReplaceAll(weighted[0], "tWt", "t1");
    EXPECT_EQ(Lines(weighted[0]).size(), Lines(variant).size());

    // A current weighted file stays with reweight and is made again with reweight-all.
    const std::string marked = weighted.back();
    testing_support::WriteFile(marked, "marked\r\n");
    EXPECT_TRUE(Check(true, false));
    EXPECT_EQ(testing_support::ReadFile(marked), "marked\r\n");
    EXPECT_TRUE(Check(false, true));
    EXPECT_NE(testing_support::ReadFile(marked), "marked\r\n");

    // One made older than its variants is no longer current: reweight makes it again.
    testing_support::WriteFile(marked, "marked\r\n");
    fs::last_write_time(marked, fs::last_write_time(variant) - std::chrono::hours(1));
    EXPECT_TRUE(Check(true, false));
    EXPECT_NE(testing_support::ReadFile(marked), "marked\r\n");
}

TEST_F(CheckRunApplicability, WalksOnlyApplicableResidentialRuns) {
    SimulateVariants();
    // Variant files that would weight well but belong to runs the walk must
    // pass over: a vintage and a case the measure does not apply to, and a
    // non-residential measure on its building type.
    const std::string from = Folder("03", "75") + "/SFM-w03-v75-hAC-t";
    const std::string fromEnd = "-cCAv-mRE-Appl-EffCW.csv";
    const std::string offVintage = w.runsDir + "/SFM/w03/v96/SFM-w03-v96-hAC-t";
    const std::string offCase = Folder("03", "75") + "/SFM-w03-v75-hAC-t";
    const std::string offSector = w.runsDir + "/OfS/w03/v75/OfS-w03-v75-hAC-t";
    fs::create_directories(w.runsDir + "/SFM/w03/v96");
    fs::create_directories(w.runsDir + "/OfS/w03/v75");
    for (const char* variant : {"1", "2", "3", "4", "5"}) {
        const std::string source = from + variant + fromEnd;
        fs::copy_file(source, offVintage + variant + fromEnd);
        fs::copy_file(source, offCase + variant + "-cC05-mRE-Appl-EffCW.csv");
        fs::copy_file(source, offSector + variant + "-cCAv-mNE-Ltg-CFL.csv");
    }
    sample_workspace::Selection wider = options.selection;
    wider.buildingTypes.push_back("OfS");
    wider.vintages.push_back("96");
    wider.cases.push_back("C05");
    sample_workspace::Select(controller->m_RunID, wider);

    EXPECT_TRUE(Check(true, false));
    for (const auto& file : WeightedFiles()) EXPECT_TRUE(fs::exists(file)) << file;
    EXPECT_FALSE(fs::exists(offVintage + "Wt" + fromEnd));
    EXPECT_FALSE(fs::exists(offCase + "Wt-cC05-mRE-Appl-EffCW.csv"));
    EXPECT_FALSE(fs::exists(offSector + "Wt-cCAv-mNE-Ltg-CFL.csv"));
}

TEST_F(CheckRunApplicability, NeedsItsRootFolderAndAThermostat) {
    SimulateVariants();
    const std::string root = controller->m_strCompletedRunsSearchRootDir;
    controller->m_strCompletedRunsSearchRootDir = root + "/missing";
    std::vector<std::string> list1{"a"}, list2{"b"};
    EXPECT_FALSE(controller->CheckRunApplicability("", list1, list2, 0, true, true));
    EXPECT_EQ(list1.size() + list2.size(), 2u);  // refused before anything is touched

    controller->m_strCompletedRunsSearchRootDir = root;
    sample_workspace::SelectOnly(controller->m_RunID.m_cTstat, {});
    EXPECT_FALSE(Check(true, true));
    for (const auto& file : WeightedFiles()) EXPECT_FALSE(fs::exists(file)) << file;
}

}  // namespace
}  // namespace mainrun_test
