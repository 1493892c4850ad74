/*
 * Writes the HOLIDAYS keywords from the month and day lists of the observed holidays, or nothing
 * when they can't be read.
 */
#include "wizard-converter/systems/HolidayKeywords.h"

#include <cstdint>
#include <vector>

#include "platform/StringUtil.h"
#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/model/Holidays.h"

void WriteHolidays(VexlCommand& holidays, int year) {
    std::vector<std::int16_t> months, days;
    if (!ReadObservedHolidays(year, months, days)) return;
    if (months.empty()) {
        holidays.Symbol("TYPE", "NONE");
        return;
    }
    holidays.Symbol("TYPE", "ALTERNATE");
    // One value a line, in parentheses of their own.
    CVexlOutputFile& file = holidays.File();
    // All months go out before the days, so a month and its day match by position only.
    for (const auto* list : {&months, &days}) {
        file.Write(list == &months ? "   MONTHS = (" : "   DAYS = (", 1);
        for (std::int16_t v : *list) file.Write(plat::Format("      %d", v), 1);
        file.Write("   )", 1);
    }
}
