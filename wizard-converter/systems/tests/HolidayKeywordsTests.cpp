/*
 * Checks the keywords WriteHolidays adds to a HOLIDAYS command for the holidays ticked in a
 * building and for a given year. Holidays loads a building whose MainWiz object ends with the
 * ticks and hands over to Written, which opens the command. HasUserHolidays takes no building, so
 * it must be asked after the load.
 */
#include <gtest/gtest.h>

#include <string>

#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/core/tests/WizardBuildingFixture.h"
#include "wizard-converter/model/Holidays.h"
#include "wizard-converter/systems/HolidayKeywords.h"

namespace {

const std::string kHeader = "\"Observed\" = HOLIDAYS\n";
const std::string kEnd = "   ..\n\n";

class HolidayWriter : public WizardBuilding {
protected:
    std::string Holidays(const std::string& checked, int year) {
        Load("OBJECT Project \"P\"\nOBJECT MainWiz \"Main\"\n" + checked);
        return Written(year);
    }
    // A HOLIDAYS command with the keywords of year.
    std::string Written(int year) {
        return Write([&](CVexlOutputFile& f) {
            VexlCommand holidays(f, "HOLIDAYS", "Observed");
            WriteHolidays(holidays, year);
        });
    }
};

TEST_F(HolidayWriter, TickedHolidaysOfTheYear) {
    // Entries 9 and 10 ticked together give a single 7/4 in 2019, while entry 10 alone gives 7/5
    // in 2021, when the 4th is a Sunday. Entry 6 gives 4/23 in 2000 but no date in 2035, which
    // leaves TYPE = NONE.
    struct Row {
        const char* checked;
        int year;
        bool user;
        std::string keywords;
    } rows[] = {
        {"", 2012, false, "   TYPE             = NONE\n"},
        {"  HolidayChecked[0] = 0 0 0 !\n", 2012, true, "   TYPE             = NONE\n"},
        {"  HolidayChecked[7] = 1 !\n", 2012, true,
         "   TYPE             = ALTERNATE\n   MONTHS = (\n      5\n   )\n   DAYS = (\n      28\n   )\n"},
        {"  HolidayChecked[9] = 1 1\n", 2019, false,
         "   TYPE             = ALTERNATE\n   MONTHS = (\n      7\n   )\n   DAYS = (\n      4\n   )\n"},
        {"  HolidayChecked[9] = 0 1\n", 2021, false,
         "   TYPE             = ALTERNATE\n   MONTHS = (\n      7\n   )\n   DAYS = (\n      5\n   )\n"},
        {"  HolidayChecked[6] = 1\n", 2035, false, "   TYPE             = NONE\n"},
        {"  HolidayChecked[0] = 1 0 1 0 0 0 1\n", 2000, false,
         "   TYPE             = ALTERNATE\n   MONTHS = (\n      1\n      1\n      4\n   )\n"
         "   DAYS = (\n      1\n      17\n      23\n   )\n"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Holidays(r.checked, r.year), Crlf(kHeader + r.keywords + kEnd)) << r.checked << r.year;
        EXPECT_EQ(HasUserHolidays(), r.user) << r.checked;
    }
}

TEST_F(HolidayWriter, NothingWithoutAMainWizObject) {
    Load("OBJECT Project \"P\"\n");
    // Without the object even TYPE is left out, unlike a MainWiz with no ticks, which writes NONE.
    EXPECT_EQ(Written(2012), Crlf(kHeader + kEnd));
    EXPECT_FALSE(HasUserHolidays());
}

}  // namespace
