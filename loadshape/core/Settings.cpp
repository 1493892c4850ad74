#include "loadshape/core/Settings.h"

#include <cctype>
#include <cstdlib>

#include "loadshape/core/LineFields.h"
#include "loadshape/core/NumberFormat.h"
#include "platform/IniFile.h"
#include "platform/StringUtil.h"

namespace curvato {
namespace {

class IniReader {
public:
    explicit IniReader(const std::string& path) : path_(path) {}

    std::string Text(const char* section, const char* key, const std::string& def) const {
        return plat::GetProfileString(path_, section, key, def);
    }
    int Int(const char* section, const char* key, int def) const {
        int value = 0;
        return ParseIntegerText(Text(section, key, ""), value) ? value : def;
    }
    double Float(const char* section, const char* key, double def) const {
        double value = 0.0;
        return ParseNumberText(Text(section, key, ""), value) ? value : def;
    }
    bool Bool(const char* section, const char* key, bool def) const {
        const std::string text = plat::Trim(Text(section, key, ""));
        if (plat::EqualsNoCase(text, "true")) return true;
        if (plat::EqualsNoCase(text, "false")) return false;
        return Int(section, key, def ? 1 : 0) != 0;
    }

private:
    std::string path_;
};

}  // namespace

void ReadSettings(ProcessorState& state, const std::string& iniPath) {
    const IniReader ini(iniPath);
    CurvatoSettings& s = state.settings;
    const CurvatoSettings d;
    const char* g = "general";
    s.RunMode = ini.Text(g, "RunMode", d.RunMode);
    s.Arvolo_Params = ini.Int(g, "Arvolo_Params", d.Arvolo_Params);
    s.Arvolo_Strings = ini.Int(g, "Arvolo_Strings", d.Arvolo_Strings);
    s.Arvolo_BaseImpact = ini.Int(g, "Arvolo_BaseImpact", d.Arvolo_BaseImpact);
    s.dB_NoScale = ini.Int(g, "dB_NoScale", d.dB_NoScale);
    s.dB_Scale = ini.Int(g, "dB_Scale", d.dB_Scale);
    s.dB_Params = ini.Int(g, "dB_Params", d.dB_Params);
    s.dB_TechID = ini.Int(g, "dB_TechID", d.dB_TechID);
    s.db_InsertIDfield = ini.Bool(g, "db_InsertIDfield", d.db_InsertIDfield);
    s.set_LSratio = ini.Float(g, "set_LSratio", d.set_LSratio);
    s.set_InDirRatio = ini.Text(g, "set_InDirRatio", d.set_InDirRatio);
    s.opt_SynchDemand = ini.Bool(g, "opt_SynchDemand", d.opt_SynchDemand);
    s.db_LtgkWhBase = ini.Int(g, "db_LtgkWhBase", d.db_LtgkWhBase);
    s.db_LtgkWhImpact = ini.Int(g, "db_LtgkWhImpact", d.db_LtgkWhImpact);
    s.db_AppkWhBase = ini.Int(g, "db_AppkWhBase", d.db_AppkWhBase);
    s.db_AppkWhImpact = ini.Int(g, "db_AppkWhImpact", d.db_AppkWhImpact);
    s.db_TotkWhBase = ini.Int(g, "db_TotkWhBase", d.db_TotkWhBase);
    s.db_TotkWhImpact = ini.Int(g, "db_TotkWhImpact", d.db_TotkWhImpact);
    s.db_TotThermBase = ini.Int(g, "db_TotThermBase", d.db_TotThermBase);
    s.db_TotThermImpact = ini.Int(g, "db_TotThermImpact", d.db_TotThermImpact);
    s.HeatWaveDayTypeUsed = ini.Bool(g, "HeatWaveDayTypeUsed", d.HeatWaveDayTypeUsed);
    s.debugparams = ini.Bool(g, "debugparams", d.debugparams);

    const char* a = "annual record";
    s.dB_Status = ini.Text(a, "dB_Status", d.dB_Status);
    s.dB_Comment = ini.Text(a, "dB_Comment", d.dB_Comment);
    s.dB_VersionStr = ini.Text(a, "dB_VersionStr", d.dB_VersionStr);
    s.dB_VersionInt = ini.Int(a, "dB_VersionInt", d.dB_VersionInt);

    const char* p = "paths";
    s.DayDefDir = ini.Text(p, "DayDefDir", d.DayDefDir);
    s.ReportDefDir = ini.Text(p, "ReportDefDir", d.ReportDefDir);
    s.LogFile = ini.Text(p, "LogFile", d.LogFile);

    const char* h = "hourly output";
    s.FirstLine = ini.Text(h, "FirstLine", d.FirstLine);
    s.YearBasis = ini.Text(h, "YearBasis", d.YearBasis);
    s.DLS_StartHour = ini.Int(h, "DLS_StartHour", d.DLS_StartHour);
    s.DLS_EndHour = ini.Int(h, "DLS_EndHour", d.DLS_EndHour);
    s.DirMultHalfWin = ini.Int(h, "DirMultHalfWin", d.DirMultHalfWin);
    s.dem_start_day = ini.Int(h, "dem_start_day", d.dem_start_day);
    s.dem_end_day = ini.Int(h, "dem_end_day", d.dem_end_day);
    s.dem_start_hour = ini.Int(h, "dem_start_hour", d.dem_start_hour);
    s.dem_end_hour = ini.Int(h, "dem_end_hour", d.dem_end_hour);
    s.dem_daytypes = ini.Text(h, "dem_daytypes", d.dem_daytypes);

    const char* z = "zip file";
    s.option = ini.Int(z, "option", d.option);
    s.compression = ini.Int(z, "compression", d.compression);
    s.test_zip_file = ini.Bool(z, "test_zip_file", d.test_zip_file);

    const char* c = "demand compare";
    s.LogDemandComp = ini.Bool(c, "LogDemandComp", d.LogDemandComp);
    s.DemandCompLogFile = ini.Text(c, "DemandCompLogFile", d.DemandCompLogFile);

    for (int n = 1; n <= kClimateZones; ++n) {
        state.T05FirstDemandHour[n] =
            ini.Int("first demand hour", plat::Format("T05_CZ%d", n).c_str(), 0);
        state.T08FirstDemandHour[n] =
            ini.Int("first demand hour", plat::Format("T08_CZ%d", n).c_str(), 0);
    }
    state.DemandDayTypes.fill(false);
    for (char ch : s.dem_daytypes)
        if (ch >= '1' && ch <= '8') state.DemandDayTypes[static_cast<size_t>(ch - '0')] = true;
}

std::vector<std::string> CheckSettings(ProcessorState& state) {
    std::vector<std::string> problems;
    // The nine hours of a demand period run to F + 50.
    constexpr int kLastFirstDemandHour = kHours - 50;
    auto checkZones = [&](Array1<std::int32_t, kClimateZones>& hours, const char* text) {
        for (int n = 1; n <= kClimateZones; ++n) {
            if (hours[n] < 1 || hours[n] > kLastFirstDemandHour) {
                hours[n] = 0;
                problems.push_back(plat::Format("%s%d", text, n));
            }
        }
    };
    checkZones(state.T05FirstDemandHour, "Problem reading demand periods from INI file for CZ");
    checkZones(state.T08FirstDemandHour,
               "Problem reading ALT demand periods from INI file for T08_CZ");

    CurvatoSettings& s = state.settings;
    const CurvatoSettings d;
    auto check = [&](int& value, int defaultValue, const char* key, int low, int high) {
        if (value >= low && value <= high) return true;
        problems.push_back(plat::Format("Setting %s in Curvato.ini out of range (%d to %d): %d; %d used",
                                        key, low, high, value, defaultValue));
        value = defaultValue;
        return false;
    };
    check(s.Arvolo_Strings, d.Arvolo_Strings, "Arvolo_Strings", 2, kRecordSlots);
    check(s.Arvolo_Params, d.Arvolo_Params, "Arvolo_Params", s.Arvolo_Strings, s.Arvolo_Strings + kRecordSlots);
    check(s.Arvolo_BaseImpact, d.Arvolo_BaseImpact, "Arvolo_BaseImpact", 0, kRecordSlots / 2);
    check(s.dB_NoScale, d.dB_NoScale, "dB_NoScale", 1, kRecordSlots - 6);
    check(s.dB_Scale, d.dB_Scale, "dB_Scale", 0, kRecordSlots);
    check(s.dB_Params, d.dB_Params, "dB_Params", 1, kRecordSlots);
    check(s.dB_TechID, d.dB_TechID, "dB_TechID", 1, kRecordSlots);
    check(s.db_LtgkWhBase, d.db_LtgkWhBase, "db_LtgkWhBase", 1, kRecordSlots);
    check(s.db_LtgkWhImpact, d.db_LtgkWhImpact, "db_LtgkWhImpact", 1, kRecordSlots);
    check(s.db_AppkWhBase, d.db_AppkWhBase, "db_AppkWhBase", 1, kRecordSlots);
    check(s.db_AppkWhImpact, d.db_AppkWhImpact, "db_AppkWhImpact", 1, kRecordSlots);
    check(s.db_TotkWhBase, d.db_TotkWhBase, "db_TotkWhBase", 1, kRecordSlots);
    check(s.db_TotkWhImpact, d.db_TotkWhImpact, "db_TotkWhImpact", 1, kRecordSlots);
    check(s.db_TotThermBase, d.db_TotThermBase, "db_TotThermBase", 1, kRecordSlots);
    check(s.db_TotThermImpact, d.db_TotThermImpact, "db_TotThermImpact", 1, kRecordSlots);
    check(s.DirMultHalfWin, d.DirMultHalfWin, "DirMultHalfWin", 0, kHours / 2 - 1);
    check(s.dem_start_day, d.dem_start_day, "dem_start_day", 1, kDays);
    check(s.dem_end_day, d.dem_end_day, "dem_end_day", 1, kDays);
    check(s.dem_start_hour, d.dem_start_hour, "dem_start_hour", 1, kHoursPerDay);
    check(s.dem_end_hour, d.dem_end_hour, "dem_end_hour", 1, kHoursPerDay);
    check(s.option, d.option, "option", kCsvOnly, kMoveCsvToZip);
    check(s.compression, d.compression, "compression", 0, 9);

    // The record's layout must fit its 400 slots.
    const int base = s.dB_NoScale + s.dB_Scale;
    if (s.Arvolo_Params - s.Arvolo_Strings + base > kRecordSlots ||
        base + 2 * s.Arvolo_BaseImpact > kRecordSlots) {
        problems.push_back(plat::Format(
            "Annual record layout in Curvato.ini does not fit %d slots "
            "(dB_NoScale %d, dB_Scale %d, Arvolo_Params %d, Arvolo_Strings %d, "
            "Arvolo_BaseImpact %d); defaults used",
            kRecordSlots, s.dB_NoScale, s.dB_Scale, s.Arvolo_Params, s.Arvolo_Strings,
            s.Arvolo_BaseImpact));
        s.dB_NoScale = d.dB_NoScale;
        s.dB_Scale = d.dB_Scale;
        s.Arvolo_Params = d.Arvolo_Params;
        s.Arvolo_Strings = d.Arvolo_Strings;
        s.Arvolo_BaseImpact = d.Arvolo_BaseImpact;
    }
    return problems;
}

}  // namespace curvato
