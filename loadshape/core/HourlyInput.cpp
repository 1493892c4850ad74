/*
 * Turns the report files of the base and the measure run into the annual record and eight hourly
 * arrays. ReadAnnualData takes the files one after the other, because the measure pass subtracts
 * its values from those the base pass collected. ReadHourlyData clears its targets and reads both
 * files at once, the base on a second thread, each with its own arrays and a FileOutcome for
 * messages, day types and status. The outcomes enter the state only after both reads are over,
 * base first, so the result does not depend on which read finishes first.
 */
#include "loadshape/core/HourlyInput.h"

#include <array>
#include <cmath>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "loadshape/core/LineFields.h"
#include "loadshape/core/LineSource.h"
#include "loadshape/core/Messages.h"
#include "loadshape/core/NumberFormat.h"
#include "loadshape/core/RecordSlots.h"
#include "loadshape/core/RunFiles.h"
#include "platform/StringUtil.h"

namespace curvato {
namespace {

// Reads up to the line after the block's title and its two heading lines;
// false when the file ended first.
bool SeekBlock(LineSource& file, const char* title) {
    // Compares the first 11 characters, the length of both "Annual Data" and "Hourly Data"; a
    // longer title would not match. Text after the title on the same line does no harm.
    bool found = false;
    while (!file.AtEnd() && !found) found = file.ReadLine().compare(0, 11, title) == 0;
    if (!file.AtEnd()) file.ReadLine();
    if (!file.AtEnd()) file.ReadLine();
    // Also false when the headings are the last lines, so after true there is at least one data
    // line to read.
    return !file.AtEnd();
}

// The text of a field read as a number; false (reported) when it is none.
bool FieldValue(ProcessorState& state, const std::string& text, const char* errorLead, double& value) {
    value = 0.0;
    if (ParseNumberText(text, value)) return true;
    WriteLogMessage(state, errorLead + text, false);
    value = 0.0;
    return false;
}

// The annual data line of one run's file; false (reported, stop) when the
// file or its block is missing.
bool ReadAnnualLine(ProcessorState& state, const std::string& path, const char* run, std::string& line) {
    const std::string lead = std::string("ERROR reading the ") + run + " case Arvolo output file, ";
    if (!CanOpenFile(path)) {
        WriteLogMessage(state, lead + "can't open the file: " + path, true);
        return false;
    }
    LineSource file;
    file.Open(path);
    if (!SeekBlock(file, "Annual Data")) {
        WriteLogMessage(state, lead + "didn't find Annual Data in: " + path, true);
        return false;
    }
    line = file.ReadLine();
    return true;
}

void ReadBaseAnnual(ProcessorState& state, std::vector<long double>& baseValues) {
    const CurvatoSettings& s = state.settings;
    std::string line;
    if (!ReadAnnualLine(state, BaseHourlyPath(state), "base", line)) return;
    int position = 1;
    AnnualRecord& record = state.annualRecord;
    record[record_slot::kBaseRun] = NextCommaField(line, position);
    record[record_slot::kBaseRunText] = NextQuotedField(line, position);
    // These fields are not kept, but they have to be taken so that position reaches the first
    // number.
    for (int field = 3; field <= s.Arvolo_Strings; ++field) NextCommaField(line, position);
    const int count = s.Arvolo_Params - s.Arvolo_Strings;
    // Value i goes to slot first + i: with dB_NoScale = 10 and dB_Scale = 20 the first number
    // lands in slot 31. The text is stored as read, even when it is no number and counts as 0 in
    // baseValues.
    const int first = s.dB_NoScale + s.dB_Scale;
    baseValues.assign(static_cast<size_t>(count), 0.0L);
    for (int i = 1; i <= count; ++i) {
        const std::string text = NextCommaField(line, position);
        record[i + first] = text;
        double value = 0.0;
        FieldValue(state, text, "ERROR reading the base annual data, can't convert: ", value);
        baseValues[static_cast<size_t>(i - 1)] = value;
    }
}

void ReadMeasureAnnual(ProcessorState& state, const std::vector<long double>& baseValues) {
    const CurvatoSettings& s = state.settings;
    std::string line;
    if (!ReadAnnualLine(state, MeasureHourlyPath(state), "measure", line)) return;
    int position = 1;
    AnnualRecord& record = state.annualRecord;
    using namespace record_slot;
    record[kMeasureRun] = NextCommaField(line, position);
    NextQuotedField(line, position);
    for (int slot = kMeasureTextsFirst; slot <= kMeasureTextsLast; ++slot)
        record[slot] = NextCommaField(line, position);
    record[kTechID] = NextCommaField(line, position);
    for (int slot = kMeasureMoreFirst; slot <= kMeasureMoreLast; ++slot) record[slot] = NextCommaField(line, position);
    // Impact j lies Arvolo_BaseImpact slots after base value j. A base value of 120 and a measure
    // value of 100 give 20, so a reduction is positive.
    const int first = s.dB_NoScale + s.dB_Scale + s.Arvolo_BaseImpact;
    for (int j = 1; j <= s.Arvolo_BaseImpact; ++j) {
        double measure = 0.0;
        if (!FieldValue(state, NextCommaField(line, position),
                        "ERROR reading the measures annual data, can't convert: ", measure)) {
            // An unreadable measure value gives an impact of 0; subtracting it as 0 would report
            // the full base value as the impact.
            record[first + j] = "0";
            continue;
        }
        // baseValues is empty when the base line could not be read and may be shorter than the
        // impacts; missing values count as 0.
        const long double base = static_cast<size_t>(j) <= baseValues.size() ? baseValues[static_cast<size_t>(j - 1)]
                                                                             : 0.0L;
        record[first + j] = GeneralNumberFormat(static_cast<double>(base - measure));
    }
}

struct RunArrays {
    HourArray& endUse1;
    HourArray& endUse2;
    HourArray& measureUse;
    HourArray& total;
};

// What reading one run's file leaves in the state besides its own arrays:
// kept apart while the two files are read at once, then applied in the
// order of base, measure.
struct FileOutcome {
    std::vector<std::pair<std::string, bool>> messages;  // text, stop
    // Slot 0 is unused. A day left at -1 keeps the value the state already holds.
    std::array<int, kDays + 1> dayTypes;                 // by day; -1 not read
    bool statusRead = false;
    std::uint8_t readStatus = 0;

    FileOutcome() { dayTypes.fill(-1); }
    void Report(std::string text, bool stop) { messages.emplace_back(std::move(text), stop); }
    // A later call overwrites an earlier one: where both files give a day type, the one applied
    // last stays, and the same goes for ReadStatus.
    void ApplyTo(ProcessorState& state) const {
        for (const auto& [text, stop] : messages) WriteLogMessage(state, text, stop);
        for (int day = 1; day <= kDays; ++day)
            if (dayTypes[static_cast<size_t>(day)] >= 0)
                state.ReportDayType[day] = static_cast<std::uint8_t>(dayTypes[static_cast<size_t>(day)]);
        if (statusRead) state.ReadStatus = readStatus;
    }
};

// Reads one run's hourly block into its four arrays and the outcome; reads
// nothing else of the state but settings and the report definition.
void ReadHourlyFile(const ProcessorState& state, const std::string& path, bool base, const RunArrays& arrays,
                    FileOutcome& out) {
    const CurvatoSettings& s = state.settings;
    if (!CanOpenFile(path)) {
        out.Report("Error reading hourly output file: " + path + " not found.", true);
        return;
    }
    LineSource file;
    file.Open(path);
    if (!SeekBlock(file, "Hourly Data")) {
        out.Report("Error reading base hourly data: Read to end of file looking for \"Hourly Data\"", true);
        return;
    }
    const int columns = state.ReportColumnCount;
    std::string line;
    int hour = 0;
    do {
        ++hour;
        if (hour != s.DLS_StartHour) line = file.ReadLine();
        if (hour == s.DLS_EndHour) line = file.ReadLine();

        std::array<double, kReportColumns + 1> v{};
        int position = 1;
        bool failed = false;
        std::uint8_t status = 0;
        for (int c = 1; c <= columns; ++c) {
            v[static_cast<size_t>(c)] = NextCommaReal(line, position, status);
            // An unreadable last column of the base file is let through; in the measure file every
            // column has to be readable.
            const bool checked = !base || c < columns;
            if (status != 0 && checked) failed = true;
        }
        out.statusRead = true;
        out.readStatus = status;
        // A bad line is reported but the loop goes on, so its values still enter the sums and
        // later bad lines are reported too.
        if (failed) {
            if (base)
                out.Report(plat::Format("Error reading %d columns of base hourly data from: \"", columns - 1) + line +
                               "\"",
                           true);
            else
                out.Report("Error reading measure hourly data from: \"" + line + "\"", true);
        }

        // Hours count from 1: hour 24 still belongs to day 1, and hour 25 gives 24 / 24 + 1 = day
        // 2, hour 1.
        const int day = (hour - 1) / kHoursPerDay + 1;
        const int hourOfDay = hour - kHoursPerDay * (day - 1);
        // A second pass, because the kColResVent case compares columns 2 and 3, which must both be
        // read by then. Columns of the same type add up, so the arrays have to be zero before the
        // first hour.
        for (int c = 1; c <= columns; ++c) {
            const double value = v[static_cast<size_t>(c)];
            switch (state.ReportColumnType[c]) {
                case kColDayDef1:
                    arrays.endUse1[hour] += static_cast<float>(value * state.EndUseMultiplier[c]);
                    break;
                case kColDayDef2:
                    arrays.endUse2[hour] += static_cast<float>(value * state.EndUseMultiplier[c]);
                    break;
                case kColMeasure:
                    arrays.measureUse[hour] += static_cast<float>(value);
                    break;
                case kColTotal:
                    arrays.total[hour] += static_cast<float>(value);
                    break;
                case kColDayType:
                    if (hourOfDay == 12) {
                        const double code = std::nearbyint(value);
                        // The code has to fit the std::uint8_t that ApplyTo casts it to; anything
                        // else is stored as 0 with a stopping message.
                        if (code >= 0 && code <= 255) {
                            out.dayTypes[static_cast<size_t>(day)] = static_cast<int>(code);
                        } else {
                            out.dayTypes[static_cast<size_t>(day)] = 0;
                            out.Report(plat::Format("Day type out of range (0 to 255) at hour %d of: ", hour) + path +
                                           ": " + GeneralNumberFormat(value),
                                       true);
                        }
                    }
                    break;
                case kColResVent:
                    // The whole value goes to one end use, picked by columns 2 and 3 whatever
                    // their types and before any multiplier: 0.4 against 0.1 gives endUse2, while
                    // equal values give endUse1.
                    if (v[2] > v[3])
                        arrays.endUse2[hour] += static_cast<float>(value);
                    else
                        arrays.endUse1[hour] += static_cast<float>(value);
                    break;
                default:
                    break;
            }
        }
    } while (hour < kHours && !file.AtEnd());

    // Catches a file that ended early; lines beyond kHours are not read and raise no message.
    if (hour != kHours)
        out.Report(plat::Format(base ? "Problem reading base hourly data, end of hourly data was hour %d"
                                     : "Problem reading measure hourly data, end of hourly data was hour %d",
                                hour),
                   true);
}

}  // namespace

void ReadAnnualData(ProcessorState& state) {
    std::vector<long double> baseValues;
    ReadBaseAnnual(state, baseValues);
    ReadMeasureAnnual(state, baseValues);
}

// Skipping ReadHourlyData also skips its clearing of the arrays and day counts.
bool HourlyDataNeeded(const ProcessorState& state) { return state.WriteHourlyShape || !state.settings.opt_SynchDemand; }

void ReadHourlyData(ProcessorState& state) {
    FormInputs& in = state.inputs;
    for (int row = day_grid::kFirstDayTypeRow; row <= day_grid::kLastDayTypeRow; ++row)
        in.LSIgrid[row][day_grid::kNumberColumn].clear();
    for (HourArray* array : {&state.BaseEndUse1, &state.BaseEndUse2, &state.BaseMeasureUse, &state.BaseTotal,
                             &state.MeasEndUse1, &state.MeasEndUse2, &state.MeasMeasureUse, &state.MeasTotal})
        array->Fill(0.0f);

    // Set on each call, so a limit from an earlier run does not linger. The text is parsed into a
    // separate variable, so one that is no number leaves 2.0 in place.
    state.IndirectRatioLimit = 2.0;
    if (in.cbFilterInDirLS) {
        double limit = 0.0;
        if (ParseNumberText(in.edInDirRatio, limit)) {
            state.IndirectRatioLimit = limit;
        } else {
            WriteLogMessage(state,
                            "Error converting the Indirect Ratio to a float (defaulted to 2.0): " + in.edInDirRatio,
                            false);
        }
    }

    // The two files at once: each fills its own arrays and outcome.
    FileOutcome base, measure;
    const std::string basePath = BaseHourlyPath(state), measurePath = MeasureHourlyPath(state);
    // launch::async makes this a thread of its own and not a deferred call. The lambda refers to
    // basePath and base, so both are declared before the future, whose destructor waits for the
    // thread if the other read throws.
    auto baseRead = std::async(std::launch::async, [&] {
        ReadHourlyFile(state, basePath, true,
                       {state.BaseEndUse1, state.BaseEndUse2, state.BaseMeasureUse, state.BaseTotal}, base);
    });
    ReadHourlyFile(state, measurePath, false,
                   {state.MeasEndUse1, state.MeasEndUse2, state.MeasMeasureUse, state.MeasTotal}, measure);
    // Waits for the thread and passes on an exception from it; base must not be used before this.
    baseRead.get();
    base.ApplyTo(state);
    measure.ApplyTo(state);
}

}  // namespace curvato
