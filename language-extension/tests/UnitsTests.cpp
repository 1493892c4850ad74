/*
 * Compares the unit labels the extension returns with a table in a text file, for every code,
 * variant and unit system, and then tries arguments outside that table. Labels start as "stale"
 * where a test must show that the call replaced them.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "language-extension/Tolvane.h"
#include "language-extension/tests/Compiler.h"
#include "platform/StringUtil.h"

namespace {

// units-labels.txt: code, variant, English label, metric label (tab-separated).
TEST(UnitsLabels, EveryLabelMatchesTheTable) {
    std::ifstream in(TEST_SOURCE_DIR "/units-labels.txt");
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = plat::Split(line, '\t');
        ASSERT_EQ(f.size(), 4u) << line;
        const int code = plat::Atoi(f[0]), variant = plat::Atoi(f[1]);
        // Type 0 is English and 1 is metric, so 2 + type picks the matching label column after
        // code and variant.
        for (int type = 0; type <= 1; ++type) {
            std::string label = "stale";
            EXPECT_EQ(VexlExt_SetUnitsString(code, label, variant, type), 1) << line;
            EXPECT_EQ(label, f[2 + type]) << line << " type " << type;
        }
        ++rows;
    }
    // 141 codes with three variants each make 423 rows. A table file that can't be opened gives no
    // rows and fails here, where the loop alone would pass.
    EXPECT_EQ(rows, 141 * 3);
}

TEST(UnitsLabels, OutsideTheTableGivesNothing) {
    struct Case {
        // Each row breaks one limit: codes run from 1 to 141, variants from -1 to 2, and type 2 is
        // no unit system. A refused call also empties the label.
        int code, variant, type;
    } refused[] = {{142, 0, 0}, {0, 0, 0}, {8, 3, 0}, {8, -2, 1}, {8, 0, 2}};
    for (const Case& c : refused) {
        std::string label = "stale";
        EXPECT_EQ(VexlExt_SetUnitsString(c.code, label, c.variant, c.type), 0) << c.code << " " << c.variant;
        EXPECT_EQ(label, "");
    }
    std::string label;
    EXPECT_EQ(VexlExt_SetUnitsString(52, label, -1, 1), 1);  // variant -1 reads as 0
    EXPECT_EQ(label, "l/min");
    LoadedCompiler metric;  // its input units are metric
    // Type -1 takes the unit system from the loaded compiler, so metric must still be alive at
    // this call.
    EXPECT_EQ(VexlExt_SetUnitsString(8, label, 0, -1), 1);
    EXPECT_EQ(label, "°C");
}

}  // namespace
