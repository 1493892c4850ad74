/*
 * Loads the settings file into the processor's state and then forces the values into ranges that
 * the tables can hold. ReadSettings takes each value from one snapshot of the file and falls back
 * to the default where a number or flag cannot be read. CheckSettings works on what ReadSettings
 * stored, so it has to run after it. It replaces bad values in place and returns a text for each
 * problem, leaving it to the caller to report them.
 */
#include "loadshape/core/Settings.h"

#include <cctype>
#include <cstdlib>

#include "loadshape/core/LineFields.h"
#include "loadshape/core/NumberFormat.h"
#include "platform/IniFile.h"
#include "platform/StringUtil.h"

namespace curvato {
namespace {

// The settings file is read once; every setting is looked up in that copy.
class IniReader {
public:
    explicit IniReader(const std::string& path) : profile_(path) {}

    std::string Text(const char* section, const char* key, const std::string& def) const {
        return profile_.GetString(section, key, def);
    }
    int Int(const char* section, const char* key, int def) const {
        int value = 0;
        // The lookup is made with an empty default, so a missing key and a text that is no integer
        // both end in def.
        return ParseIntegerText(Text(section, key, ""), value) ? value : def;
    }
    double Float(const char* section, const char* key, double def) const {
        double value = 0.0;
        return ParseNumberText(Text(section, key, ""), value) ? value : def;
    }
    bool Bool(const char* section, const char* key, bool def) const {
        // The words are tried first, in upper or lower case. Other text is read as an integer,
        // where 0 is false and any other number true; text that is neither gives the default.
        const std::string text = plat::Trim(Text(section, key, ""));
        if (plat::EqualsNoCase(text, "true")) return true;
        if (plat::EqualsNoCase(text, "false")) return false;
        return Int(section, key, def ? 1 : 0) != 0;
    }

private:
    plat::ProfileSnapshot profile_;
};

}  // namespace

void ReadSettings(ProcessorState& state, const std::string& iniPath) {
    const IniReader ini(iniPath);
    CurvatoSettings& s = state.settings;
    // A fresh object supplies the defaults, so reading the settings again does not carry over
    // values from an earlier reading.
    const CurvatoSettings d;
    // Member names are the keys.
    const char* section = "general";
// The key serves as member name and, through #key, as the text to look up: READ_SETTING(Int,
// dB_Scale) becomes s.dB_Scale = ini.Int(section, "dB_Scale", d.dB_Scale). The section is whatever
// the variable holds at that point, so a setting must stay below the assignment of its own
// section.
#define READ_SETTING(kind, key) s.key = ini.kind(section, #key, d.key)
    READ_SETTING(Text, RunMode);
    READ_SETTING(Int, Arvolo_Params);
    READ_SETTING(Int, Arvolo_Strings);
    READ_SETTING(Int, Arvolo_BaseImpact);
    READ_SETTING(Int, dB_NoScale);
    READ_SETTING(Int, dB_Scale);
    READ_SETTING(Int, dB_Params);
    READ_SETTING(Int, dB_TechID);
    READ_SETTING(Bool, db_InsertIDfield);
    READ_SETTING(Float, set_LSratio);
    READ_SETTING(Text, set_InDirRatio);
    READ_SETTING(Bool, opt_SynchDemand);
    READ_SETTING(Int, db_LtgkWhBase);
    READ_SETTING(Int, db_LtgkWhImpact);
    READ_SETTING(Int, db_AppkWhBase);
    READ_SETTING(Int, db_AppkWhImpact);
    READ_SETTING(Int, db_TotkWhBase);
    READ_SETTING(Int, db_TotkWhImpact);
    READ_SETTING(Int, db_TotThermBase);
    READ_SETTING(Int, db_TotThermImpact);
    READ_SETTING(Bool, HeatWaveDayTypeUsed);
    READ_SETTING(Bool, debugparams);

    section = "annual record";
    READ_SETTING(Text, dB_Status);
    READ_SETTING(Text, dB_Comment);
    READ_SETTING(Text, dB_VersionStr);
    READ_SETTING(Int, dB_VersionInt);

    section = "paths";
    READ_SETTING(Text, DayDefDir);
    READ_SETTING(Text, ReportDefDir);
    READ_SETTING(Text, LogFile);

    section = "hourly output";
    READ_SETTING(Text, FirstLine);
    READ_SETTING(Text, YearBasis);
    READ_SETTING(Int, DLS_StartHour);
    READ_SETTING(Int, DLS_EndHour);
    READ_SETTING(Int, DirMultHalfWin);
    READ_SETTING(Int, dem_start_day);
    READ_SETTING(Int, dem_end_day);
    READ_SETTING(Int, dem_start_hour);
    READ_SETTING(Int, dem_end_hour);
    READ_SETTING(Text, dem_daytypes);

    section = "zip file";
    READ_SETTING(Int, option);
    READ_SETTING(Int, compression);
    READ_SETTING(Bool, test_zip_file);

    section = "demand compare";
    READ_SETTING(Bool, LogDemandComp);
    READ_SETTING(Text, DemandCompLogFile);

#undef READ_SETTING

    // A zone missing from the file gets 0, which lies outside the hours 1..8760 and is reported by
    // CheckSettings.
    for (int n = 1; n <= kClimateZones; ++n) {
        state.T05FirstDemandHour[n] = ini.Int("first demand hour", plat::Format("T05_CZ%d", n).c_str(), 0);
        state.T08FirstDemandHour[n] = ini.Int("first demand hour", plat::Format("T08_CZ%d", n).c_str(), 0);
    }
    state.DemandDayTypes.fill(false);
    // Works character by character, so separators do not matter: "1,2,3,4,5" sets entries 1 to 5,
    // and "12" sets entries 1 and 2. Entry 0 stays false.
    for (char ch : s.dem_daytypes)
        if (ch >= '1' && ch <= '8') state.DemandDayTypes[static_cast<size_t>(ch - '0')] = true;
}

std::vector<std::string> CheckSettings(ProcessorState& state) {
    std::vector<std::string> problems;
    // The nine hours of a demand period run to F + 50.
    constexpr int kLastFirstDemandHour = kHours - 50;
    auto checkZones = [&](Array1<std::int32_t, kClimateZones>& hours, const char* text) {
        for (int n = 1; n <= kClimateZones; ++n) {
            // The highest start allowed is 8710, whose period ends at hour 8760, the last of the
            // year; 8711 would run to 8761. A rejected hour becomes 0.
            if (hours[n] < 1 || hours[n] > kLastFirstDemandHour) {
                hours[n] = 0;
                problems.push_back(plat::Format("%s%d", text, n));
            }
        }
    };
    checkZones(state.T05FirstDemandHour, "Problem reading demand periods from INI file for CZ");
    checkZones(state.T08FirstDemandHour, "Problem reading ALT demand periods from INI file for T08_CZ");

    CurvatoSettings& s = state.settings;
    const CurvatoSettings d;
    // The message is put together before the value is replaced, so that it shows both the rejected
    // number and the default used.
    auto check = [&](int& value, int defaultValue, const char* key, int low, int high) {
        if (value >= low && value <= high) return true;
        problems.push_back(plat::Format("Setting %s in Curvato.ini out of range (%d to %d): %d; %d used", key, low,
                                        high, value, defaultValue));
        value = defaultValue;
        return false;
    };
#define CHECK_SETTING(key, low, high) check(s.key, d.key, #key, low, high)
    CHECK_SETTING(Arvolo_Strings, 2, kRecordSlots);
    // The limits depend on Arvolo_Strings, which therefore has to be checked first. With 10
    // strings, 10 to 410 is accepted.
    CHECK_SETTING(Arvolo_Params, s.Arvolo_Strings, s.Arvolo_Strings + kRecordSlots);
    CHECK_SETTING(Arvolo_BaseImpact, 0, kRecordSlots / 2);
    CHECK_SETTING(dB_NoScale, 1, kRecordSlots - 6);
    CHECK_SETTING(dB_Scale, 0, kRecordSlots);
    CHECK_SETTING(dB_Params, 1, kRecordSlots);
    CHECK_SETTING(dB_TechID, 1, kRecordSlots);
    CHECK_SETTING(db_LtgkWhBase, 1, kRecordSlots);
    CHECK_SETTING(db_LtgkWhImpact, 1, kRecordSlots);
    CHECK_SETTING(db_AppkWhBase, 1, kRecordSlots);
    CHECK_SETTING(db_AppkWhImpact, 1, kRecordSlots);
    CHECK_SETTING(db_TotkWhBase, 1, kRecordSlots);
    CHECK_SETTING(db_TotkWhImpact, 1, kRecordSlots);
    CHECK_SETTING(db_TotThermBase, 1, kRecordSlots);
    CHECK_SETTING(db_TotThermImpact, 1, kRecordSlots);
    CHECK_SETTING(DirMultHalfWin, 0, kHours / 2 - 1);
    CHECK_SETTING(dem_start_day, 1, kDays);
    CHECK_SETTING(dem_end_day, 1, kDays);
    CHECK_SETTING(dem_start_hour, 1, kHoursPerDay);
    CHECK_SETTING(dem_end_hour, 1, kHoursPerDay);
    // The limits are the first and last of the ResultOptions values, 0 to 2.
    CHECK_SETTING(option, kCsvOnly, kMoveCsvToZip);
    CHECK_SETTING(compression, 0, 9);
#undef CHECK_SETTING

    // The record's layout must fit its 400 slots.
    const int base = s.dB_NoScale + s.dB_Scale;
    // Values that pass one by one can still be too large together. The defaults give 164 - 10 + 30
    // = 184 and 30 + 2 * 150 = 330, which both fit; Arvolo_BaseImpact at 200 would give 430.
    if (s.Arvolo_Params - s.Arvolo_Strings + base > kRecordSlots || base + 2 * s.Arvolo_BaseImpact > kRecordSlots) {
        problems.push_back(
            plat::Format("Annual record layout in Curvato.ini does not fit %d slots "
                         "(dB_NoScale %d, dB_Scale %d, Arvolo_Params %d, Arvolo_Strings %d, "
                         "Arvolo_BaseImpact %d); defaults used",
                         kRecordSlots, s.dB_NoScale, s.dB_Scale, s.Arvolo_Params, s.Arvolo_Strings,
                         s.Arvolo_BaseImpact));
        // All five go back together, since the sums depend on their combination and the defaults
        // are known to fit as a set.
        s.dB_NoScale = d.dB_NoScale;
        s.dB_Scale = d.dB_Scale;
        s.Arvolo_Params = d.Arvolo_Params;
        s.Arvolo_Strings = d.Arvolo_Strings;
        s.Arvolo_BaseImpact = d.Arvolo_BaseImpact;
    }
    return problems;
}

}  // namespace curvato
