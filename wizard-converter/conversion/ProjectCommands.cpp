/*
 * Writes the commands at the head of the input file, from INPUT to the baseline line, out of
 * values read from the wizard database. Small helpers decide per value whether a keyword is
 * written or left out, and the order of the calls in the last function is the order of the
 * commands in the file. The holiday name, analysis year, compliance and code vintage settled on
 * the way steer later commands here and are returned to the caller.
 */
#include "wizard-converter/conversion/ProjectCommands.h"

#include <cmath>

#include "platform/StringUtil.h"
#include "wizard-converter/model/Holidays.h"
#include "wizard-converter/conversion/UserInputs.h"
#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/systems/HolidayKeywords.h"

namespace {

const WizardDatabaseIDRecord& Ids() { return WizardDatabaseIDs; }

// The project name is cut into pieces of this many characters, so the three title lines carry at
// most 165.
constexpr std::size_t kTitleLine = 55;
// Outside these years the user's holidays are still written, but with a warning.
constexpr int kCalendarFirstYear = 1900, kCalendarLastYear = 2050;

// The table holds a pointer to the id's member, not the id, so the id is looked up in the record
// when the command is written and not when the table is initialized.
struct ComplianceText {
    const char* keyword;
    int WizardDatabaseIDRecord::*id;
    std::size_t maxLength;
};
const ComplianceText kComplianceTexts[] = {
    {"C-PROJ-NAME", &WizardDatabaseIDRecord::Project_Name, 76},
    {"C-PROJ-ADDRESS", &WizardDatabaseIDRecord::MainWiz_Address, 76},
    {"C-DATE-OF-PLANS", &WizardDatabaseIDRecord::MainWiz_DateOfPlans, 32},
    {"C-DOCU-AUTHOR", &WizardDatabaseIDRecord::MainWiz_DocuAuthor, 76},
    {"C-DOCU-AUTHOR-PH", &WizardDatabaseIDRecord::MainWiz_DocuAuthorPh, 32},
    {"C-DESIGNER-ENV", &WizardDatabaseIDRecord::MainWiz_EnvDesigner, 76},
    {"C-DESIGNER-PHONE", &WizardDatabaseIDRecord::MainWiz_EnvDesignerPh, 32},
    {"C-ENV-MAND-LOC", &WizardDatabaseIDRecord::MainWiz_EnvMandLoc, 76},
    {"C-DESIGNER-LTG", &WizardDatabaseIDRecord::MainWiz_LtgDesigner, 76},
    {"C-DSNR-LTG-PH", &WizardDatabaseIDRecord::MainWiz_LtgDesignerPh, 32},
    {"C-LTG-MAND-LOC", &WizardDatabaseIDRecord::MainWiz_LtgMandLoc, 76},
    {"C-DESIGNER-MECH", &WizardDatabaseIDRecord::MainWiz_MechDesigner, 76},
    {"C-DSNR-MECH-PH", &WizardDatabaseIDRecord::MainWiz_MechDesignerPh, 32},
    {"C-MECH-MAND-LOC", &WizardDatabaseIDRecord::MainWiz_MechMandLoc, 76},
};

// Between asterisks when the text holds a double quote past its first
// character, else between double quotes.
void WriteQuotedText(VexlCommand& command, const char* keyword, const std::string& text) {
    // In 12" slab the quote stands at index 2, which gives 1; a text whose one quote is its first
    // character gives 2, as does an empty text.
    command.Text(keyword, text.c_str(), text.find('"', 1) != std::string::npos ? 1 : 2);
}

// Zero and negative values are written too, since here a value that was read counts as a choice;
// the two helpers below drop them.
void WriteIntIfRead(VexlCommand& command, const char* keyword, int id) {
    int value = 0;
    if (ReadWizardInt(id, value)) command.Number(keyword, static_cast<float>(value));
}

void WriteIntIfPositive(VexlCommand& command, const char* keyword, int id) {
    int value = 0;
    if (ReadWizardInt(id, value) && value > 0) command.Number(keyword, static_cast<float>(value));
}

void WriteFloatIfPositive(VexlCommand& command, const char* keyword, int id) {
    float value = 0;
    if (ReadWizardFloat(id, value) && value > 0) command.Number(keyword, value);
}

// The float year as a whole year; 0 for a value no year can be (NaN, huge).
int YearOf(float value) {
    // Converting a NaN or a value outside the range of int is undefined, so both are caught before
    // the cast. The cast cuts off the fraction.
    if (!std::isfinite(value) || std::fabs(value) > 100000.0f) return 0;
    return static_cast<int>(value);
}

// A name of 120 characters gives lines of 55, 55 and 10. What lies beyond the third line is
// dropped, and LINE-1 is written even when the name is empty.
void WriteTitle(CVexlOutputFile& file) {
    std::string name;
    ReadWizardString(Ids().Project_Name, name);
    std::string lines[3];
    for (std::string& line : lines) {
        line = name.substr(0, kTitleLine);
        // Erasing the length actually taken, not kTitleLine, empties the rest exactly; the next
        // substr then starts at 0 of an empty string, which is allowed.
        name.erase(0, line.size());
    }
    VexlCommand title(file, "TITLE", nullptr);
    title.Text("LINE-1", lines[0].c_str(), 1);
    if (!lines[1].empty()) title.Text("LINE-2", lines[1].c_str(), 1);
    if (!lines[2].empty()) title.Text("LINE-3", lines[2].c_str(), 1);
}

void WriteDesignDays(CVexlOutputFile& file) {
    float dryBulb = 0, wetBulb = 0, range = 0, winter = 0, month = 0, day = 0, days = 0;
    ReadWizardFloat(Ids().MainWiz_DesDaySumDB, dryBulb);
    ReadWizardFloat(Ids().MainWiz_DesDaySumWB, wetBulb);
    ReadWizardFloat(Ids().MainWiz_DesDaySumRange, range);
    ReadWizardFloat(Ids().MainWiz_DesDayWinExtreme, winter);
    ReadWizardFloat(Ids().MainWiz_DesDayClStartMonth, month);
    ReadWizardFloat(Ids().MainWiz_DesDayClStartDay, day);
    ReadWizardFloat(Ids().MainWiz_DesDayClNumDays, days);
    // Four zero temperatures count as no design day data, and neither command is written. The
    // month, day and number of days do not matter to this test.
    if (dryBulb == 0 && wetBulb == 0 && range == 0 && winter == 0) return;

    {
        // The inner block destroys the cooling command before the heating command is created, so
        // that the two do not run into each other in the file.
        VexlCommand cooling(file, "DESIGN-DAY", "Cooling Design Day");
        cooling.Symbol("TYPE", "COOLING");
        cooling.Number("DRYBULB-HIGH", dryBulb);
        cooling.Number("DRYBULB-RANGE", range);
        cooling.Number("WETBULB-AT-HIGH", wetBulb);
        // The values are floats, so the bounds lie half a unit outside the valid whole numbers: 1
        // and 12 pass, while 0 for a month not set leaves the keyword out.
        if (month > 0.5f && month < 12.5f) cooling.Number("MONTH", month);
        if (day > 0.5f && day < 31.5f) cooling.Number("DAY", day);
        if (days > 0.5f && days < 365.5f) cooling.Number("NUMBER-OF-DAYS", days);
    }
    VexlCommand heating(file, "DESIGN-DAY", "Heating Design Day");
    heating.Symbol("TYPE", "HEATING");
    heating.Number("DRYBULB-HIGH", winter);
}

void WriteCompliance(CVexlOutputFile& file) {
    VexlCommand compliance(file, "COMPLIANCE", "Compliance Data");
    // Written only when the wizard holds a value: an optional keyword has no
    // number to stand in for a missing one.
    WriteIntIfRead(compliance, "C-PERMIT-SCOPE", Ids().MainWiz_PermitScope);
    WriteIntIfRead(compliance, "C-BUILDING-TYPE", Ids().MainWiz_BuildingType);
    WriteIntIfRead(compliance, "C-CONS-PHASE", Ids().MainWiz_ConsPhase);
    WriteIntIfRead(compliance, "C-NR-DHW-INCL", Ids().MainWiz_DHWIncluded);
    for (const ComplianceText& t : kComplianceTexts) {
        std::string text;
        // Texts that are missing or empty leave their keyword out; longer ones are cut to the
        // table's length before the quoting is chosen, so the choice depends on the part that is
        // written.
        if (!ReadWizardString(Ids().*t.id, text) || text.empty()) continue;
        WriteQuotedText(compliance, t.keyword, text.substr(0, t.maxLength));
    }
    WriteIntIfRead(compliance, "C-LOC-BLDG-TYPE", Ids().MainWiz_LocalBldgType);
    WriteIntIfRead(compliance, "C-901-BLDG-TYPE", Ids().MainWiz_A901BldgType);
    float floors = 0;
    if (ReadWizardFloat(Ids().MainWiz_A901TotNumFloors, floors) && floors > 0.5f)
        compliance.Number("C-901-NUM-FLRS", floors);
}

// The keywords with a C- prefix depend on complianceData, which the caller also uses for the
// COMPLIANCE command, so the two stay in step. Compliance 10 takes the 90.1 location and the
// weather file; other values take the plain location. An altitude of 0 is left out.
void WriteSiteParameters(CVexlOutputFile& file, bool complianceData, int compliance) {
    VexlCommand site(file, "SITE-PARAMETERS", "Site Data");
    float elevation = 0;
    ReadWizardFloat(Ids().MainWiz_Elevation, elevation);
    if (elevation != 0) site.Number("ALTITUDE", elevation);
    if (complianceData) {
        WriteIntIfPositive(site, "C-COUNTRY", Ids().MainWiz_A901Country);
        WriteIntIfPositive(site, "C-STATE", Ids().MainWiz_A901State);
        WriteFloatIfPositive(site, "C-REGION", Ids().MainWiz_CountyID);
        if (compliance == 10)
            WriteIntIfPositive(site, "C-901-LOCATION", Ids().MainWiz_A901Location);
        else
            WriteFloatIfPositive(site, "C-LOCATION", Ids().MainWiz_Location);
        std::string weather;
        if (compliance == 10 && ReadWizardString(Ids().Project_WeatherFile, weather) && !weather.empty())
            WriteQuotedText(site, "C-WEATHER-FILE", weather);
    }
}

}  // namespace

ProjectLevelSettings WriteProjectLevelCommands(CVexlOutputFile& file, const std::string& inputFolder,
                                               const char* includeFolder, int engineVersion) {
    ProjectLevelSettings settings;

    int units = 0;
    ReadWizardInt(Ids().MainWiz_InputUnitsType, units);
    // A units value other than 0 or 1 writes an empty line in place of the INPUT command.
    file.Write(units == 0 ? "INPUT .." : units == 1 ? "INPUT Vexl INPUT-UNITS METRIC .." : "", 1);

    // A missing or empty option is replaced, so the LIST command has something to list.
    std::string listOption;
    if (!ReadWizardString(Ids().MainWiz_VexlListOption, listOption) || listOption.empty()) listOption = "COMMENTS";
    // A line break in the option would begin input lines of its own.
    for (char& c : listOption)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    file.Write("LIST " + listOption + " ..", 2);

    WriteVexlMacros(file);
    if (includeFolder) WriteVexlIncludeFiles(Ids().MainWiz_VexlInc_First, 1, includeFolder, inputFolder, file);
    WriteWizardParameters(file);
    WriteTitle(file);

    float yearValue = 0;
    ReadWizardFloat(Ids().MainWiz_AnalysisYear, yearValue);
    // The whole year serves the holiday dates and the warning; RUN-PERIOD-QZ writes the float as
    // it was read.
    settings.analysisYear = YearOf(yearValue);
    // Asked once and kept, so that the name, the warning and the body of the HOLIDAYS command
    // agree.
    const bool userHolidays = HasUserHolidays();
    settings.holidayName = userHolidays ? "Observed Holidays" : "Standard US Holidays";
    // A year that YearOf turned into 0 lies outside the range as well and gives the warning.
    // Without user holidays no dates are worked out here, and the year is not checked.
    if (userHolidays && (settings.analysisYear < kCalendarFirstYear || settings.analysisYear > kCalendarLastYear))
        ReportConversionMessage(file,
                                plat::Format("Warning:  The analysis year %d lies outside 1900 to 2050; the dates of "
                                             "the observed holidays that fall on a weekday rule may be wrong.",
                                             settings.analysisYear));

    {
        VexlCommand runPeriod(file, "RUN-PERIOD-QZ", "Entire Year");
        runPeriod.Number("BEGIN-MONTH", 1);
        runPeriod.Number("BEGIN-DAY", 1);
        runPeriod.Number("BEGIN-YEAR", yearValue);
        runPeriod.Number("END-MONTH", 12);
        runPeriod.Number("END-DAY", 31);
        runPeriod.Number("END-YEAR", yearValue);
    }

    WriteDesignDays(file);

    {
        VexlCommand holidays(file, "HOLIDAYS", settings.holidayName);
        if (userHolidays)
            WriteHolidays(holidays, settings.analysisYear);
        else
            holidays.LibraryEntry("US", 2);
    }

    // The value is read straight into the returned settings. Engine version 1 takes no compliance
    // data, whatever the value; in that case, and without compliance, codeVintage keeps its -1.
    const bool complianceRead = ReadWizardInt(Ids().MainWiz_Compliance, settings.compliance);
    const bool complianceData = settings.compliance > 0 && engineVersion != 1;
    if (complianceRead && complianceData) {
        ReadWizardInt(Ids().MainWiz_CodeVintage, settings.codeVintage);
        WriteCompliance(file);
    }
    WriteSiteParameters(file, complianceData, settings.compliance);

    {
        VexlCommand building(file, "BUILD-PARAMETERS", "Building Data");
        // Must be the name the HOLIDAYS command was given above, or the building would refer to
        // holidays that are not defined.
        building.Quoted("HOLIDAYS", settings.holidayName);
    }

    file.Write("\"Baseline Data\" = BASELINE", 1);
    // The line before already serves as the command's header, so this object is made to write the
    // end of the command and nothing else.
    VexlCommand(file, VexlCommand::HeaderWritten{}).End();
    return settings;
}
