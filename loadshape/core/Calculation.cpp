/*
 * Works out a run's savings, hourly and annual, and puts them into the annual record. Scaled and
 * copied runs go to their own routines; the others take either HourlyPath, which builds raw and
 * processed savings from the hourly series, or PathWithoutHourlyData, which takes annual totals
 * from record slots. ProcessorState carries the results between the steps, so their order matters:
 * the path sets the totals, the demand comparison follows, and RecordSlots fills the slots last.
 * Savings are base less measure; the indirect part is the whole-building savings less the direct
 * savings.
 */
#include "loadshape/core/Calculation.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "loadshape/core/DayRanking.h"
#include "loadshape/core/DemandSavings.h"
#include "loadshape/core/DirectMultiplier.h"
#include "loadshape/core/HourlyOutput.h"
#include "loadshape/core/IndirectProfiles.h"
#include "loadshape/core/Messages.h"
#include "loadshape/core/NumberFormat.h"
#include "loadshape/core/RecordSlots.h"
#include "loadshape/core/ScaledCopied.h"
#include "platform/StringUtil.h"

namespace curvato {
namespace {

// Whole-building (S) and direct (D) savings per hour.
struct Savings {
    HourArray total, direct;
};

Savings HourlySavingsOf(const ProcessorState& state) {
    Savings s;
    for (int h = 1; h <= kHours; ++h) {
        s.total[h] = state.BaseTotal[h] - state.MeasTotal[h];
        s.direct[h] = state.BaseMeasureUse[h] - state.MeasMeasureUse[h];
    }
    return s;
}

// Adds in double, since a float sum over a whole year of hours would lose small amounts.
double Sum(const HourArray& series) {
    double sum = 0;
    for (float v : series) sum += v;
    return sum;
}

// The weights of the grid; weights that are no numbers are replaced by the
// defaults, in the grid too, so later weightings of the run read those.
HourlyWeights GridWeights(ProcessorState& state, bool& replaced) {
    HourlyWeights weights;
    replaced = !ParseHourlyWeights(state.inputs.WtGrid, weights);
    if (replaced) {
        weights = kDefaultHourlyWeights;
        state.inputs.WtGrid = DefaultHourlyWeightTexts();
        WriteLogMessage(state, "Warning: incorrect weights encountered, .25/.5/.25 used.", false);
        state.results.lblWarning2Visible = true;
        state.results.lblWarning2Text = "Warning: incorrect weights were replaced !";
    }
    return weights;
}

// A demand hour text of the day type definitions; reported when it is no
// whole number, and held to the hours of a day.
int DemandHour(ProcessorState& state, const std::string& text, int fallback) {
    double value;
    if (!ParseNumberText(text, value) || value != std::floor(value)) {
        WriteLogMessage(state, "ERROR: the demand hour is not a whole number: " + text, true);
        value = fallback;
    }
    // Clamping comes before the cast because converting a double outside the range of int is
    // undefined. A text such as "12.5" has already been reported and replaced by fallback.
    return static_cast<int>(std::clamp(value, 0.0, 25.0));
}

// Each stage feeds the next: daily sums and window peaks, ranks, day types, then indirect profiles
// per day type, which ApplyDayTypeProfiles combines with the daily totals into RawSavings and
// HourlySavings.
void DayTypePreparation(ProcessorState& state, const Savings& s) {
    FormInputs& in = state.inputs;
    DailyValues energy1, energy2, peak1, peak2, dailyTotal, dailyDirect;

    const IndirectRatioTest dailyTest{in.cbFilterInDirLS && in.cbFilterInDirDaily, state.IndirectRatioLimit};
    float carried = 0;  // indirect savings of the last hour the daily test let through
    for (int d = 1; d <= kDays; ++d) {
        for (int hr = 1; hr <= kHoursPerDay; ++hr) {
            const int h = (d - 1) * kHoursPerDay + hr;
            energy1[d] += state.BaseEndUse1[h];
            energy2[d] += state.BaseEndUse2[h];
            dailyDirect[d] += s.direct[h];
            const float indirect = s.total[h] - s.direct[h];
            // A flagged hour counts with its own direct savings and the carried indirect part:
            // direct 2, total 10 and carried 0.5 add 2.5 instead of 10. The carried part crosses
            // midnight and is 0 until an hour passes the test.
            if (dailyTest.Flags(s.direct[h], indirect)) {
                dailyTotal[d] += s.direct[h] + carried;
            } else {
                dailyTotal[d] += s.total[h];
                carried = indirect;
            }
        }
    }

    // The window excludes its starting hour: 12 to 18 covers hours 13 to 18. A start at or past
    // the end leaves the loop empty and the peaks as they began.
    const int from = std::max(DemandHour(state, in.edDemFrom, 12) + 1, 1);
    const int to = std::min(DemandHour(state, in.edDemTo, 18), kHoursPerDay);
    for (int d = 1; d <= kDays; ++d) {
        for (int hr = from; hr <= to; ++hr) {
            const int h = (d - 1) * kHoursPerDay + hr;
            peak1[d] = std::max(peak1[d], state.BaseEndUse1[h]);
            peak2[d] = std::max(peak2[d], state.BaseEndUse2[h]);
        }
    }

    RankList rankE1, rankE2, rankP1, rankP2;
    for (auto [values, ranks] :
         {std::pair{&energy1, &rankE1}, {&energy2, &rankE2}, {&peak1, &rankP1}, {&peak2, &rankP2}}) {
        // RankDays is handed the day numbers 1, 2, 3 and so on in calendar order, one list for
        // each measure.
        std::iota(ranks->begin(), ranks->end(), 1);
        RankDays(*values, *ranks);
    }

    DayTypeRows rows;
    for (int k = 1; k <= kDayTypes; ++k) {
        using namespace day_grid;
        const auto& cells = in.LSIgrid[DayTypeRow(k)];
        // The braces fill a row by position, so the cells have to keep the order of the row's
        // fields.
        rows[k] = {cells[kDaysColumn], cells[kEndUseColumn],   cells[kFromColumn],  cells[kToColumn],
                   cells[kMinColumn],  cells[kRankTypeColumn], cells[kStartColumn], cells[kStopColumn]};
    }
    AssignDayTypes(state.AssignedDayType, state.ReportDayType,
                   {&energy1, &energy2, &peak1, &peak2, &rankE1, &rankE2, &rankP1, &rankP2}, rows, state.EndUse1Label,
                   state.EndUse2Label, [&](const std::string& message) { WriteLogMessage(state, message, true); });

    if (in.cbSumImpactsbyDayType) {
        for (int t = 1; t <= kDayTypes; ++t) {
            double total = 0, direct = 0;
            int count = 0;
            for (int d = 1; d <= kDays; ++d)
                if (state.AssignedDayType[d] == t) total += dailyTotal[d], direct += dailyDirect[d], ++count;
            // Each day of a type gets the type's mean, so days of 3, 6 and 9 all become 6 and the
            // type's sum stays. The sums are complete before a day is overwritten; a type without
            // days is skipped, which avoids dividing by zero.
            for (int d = 1; d <= kDays && count > 0; ++d)
                if (state.AssignedDayType[d] == t) {
                    dailyTotal[d] = static_cast<float>(total / count);
                    dailyDirect[d] = static_cast<float>(direct / count);
                }
        }
    }

    if (!state.QuietMode) {
        int assigned = 0;
        for (int r = 1; r <= kDayTypes; ++r) {
            auto& row = in.LSIgrid[day_grid::DayTypeRow(r)];
            // A row without a days text keeps its number cell as it was and is left out of the
            // total.
            if (row[day_grid::kDaysColumn].empty()) continue;
            int count = static_cast<int>(std::count(state.AssignedDayType.begin(), state.AssignedDayType.end(), r));
            row[day_grid::kNumberColumn] = std::to_string(count);
            assigned += count;
        }
        in.LSIgrid[day_grid::kTotalRow][day_grid::kNumberColumn] = std::to_string(assigned);
        state.results.lblTotAssignedVisible = assigned < kDays;
    }

    ProfileOptions options;
    options.ratioTest.enabled = in.cbFilterInDirLS;
    if (in.cbFilterInDirLS && !ParseNumberText(in.edInDirRatio, options.ratioTest.limit)) {
        options.ratioTest.limit = 2.0;
        WriteLogMessage(state, "Indirect Impact Ratio not able to be converted to a value, using 2.0 instead", false);
    }
    options.weightHourly = in.cbPreInDir;
    options.weightProfiles = in.cbPostInDir;
    // Starts at row 2 only when the settings use a heat wave day type and the box for weighting it
    // is off; otherwise the first row is included.
    options.profileStartRow = state.settings.HeatWaveDayTypeUsed && !in.cbWeightHeatWave ? 2 : 1;
    options.flatRatioLimit = state.settings.set_LSratio;
    if (options.weightHourly || options.weightProfiles) {
        bool replaced;
        options.weights = GridWeights(state, replaced);
    }
    CalcIndirectImpacts(state.DayTypeProfile, state.NormDayTypeProfile, state.AssignedDayType, s.total, s.direct,
                        options);
    ApplyDayTypeProfiles(state.RawSavings, state.HourlySavings, state.NormDayTypeProfile, dailyTotal, dailyDirect,
                         s.total, s.direct, state.AssignedDayType);
}

void HourlyPath(ProcessorState& state) {
    const FormInputs& in = state.inputs;
    const Savings s = HourlySavingsOf(state);
    switch (state.CalcType) {
        case kCalcDirMult:
            if (in.cbMonAveDirMult)
                DirectMultiplierMonthly(state.RawSavings, state.HourlySavings, s.total, s.direct);
            else
                DirectMultiplierWindow(state.RawSavings, state.HourlySavings, s.total, s.direct,
                                       state.settings.DirMultHalfWin);
            break;
        case kCalcNone:
            state.RawSavings = s.total;
            state.HourlySavings = s.total;
            break;
        default:
            DayTypePreparation(state, s);
            break;
    }

    state.EUAnnualBasekWh = 0;
    for (int h = 1; h <= kHours; ++h) {
        state.EndUseSavings[h] = state.DirectEU ? s.direct[h] : s.total[h];
        state.EUAnnualBasekWh += state.DirectEU ? state.BaseMeasureUse[h] : state.BaseTotal[h];
    }
    state.EUAnnualkWhSavings = Sum(state.EndUseSavings);

    // Only HourlySavings is weighted, and before the sums below, so with a direct end use the
    // energy balance also makes up for what the weighting changed.
    if (in.cbFinalImp) {
        bool replaced;
        HourlyWeights weights = GridWeights(state, replaced);
        ApplyHourlyWeights(state.HourlySavings, weights);
        // The flag tells of this call alone. When DayTypePreparation has already put the defaults
        // into the grid, this call reads those.
        if (replaced)
            WriteLogMessage(state, "Problem applying the hourly weights to the Final Impacts, 0.25/0.5/0.25 used",
                            false);
    }

    const double raw = Sum(state.RawSavings);
    const double processed = Sum(state.HourlySavings);
    state.AnnualBasekWh = Sum(state.BaseTotal);
    state.AnnualkWhSavings = raw;

    // Energy balance: the indirect part is rescaled so that the processed
    // year keeps the raw year's total while the end-use part stays.
    if (state.DirectEU && std::fabs(raw - processed) > 1.0) {
        const double diff = processed - state.EUAnnualkWhSavings;
        // With raw 1000, processed 900 and end-use savings 400, diff is 500 and the factor 100 /
        // 500 + 1 = 1.2: the indirect 500 becomes 600, and 600 + 400 gives 1000 again. An indirect
        // sum within 1 of zero is not rescaled, as the quotient could be huge or undefined.
        const double factor = std::fabs(diff) > 1.0 ? (raw - processed) / diff + 1.0 : 1.0;
        if (in.cbLogDemandComparison)
            WriteLogMessage(state,
                            "Processed annual savings is different than the raw annual savings (fixed)! (" +
                                FixedNumberFormat(raw, 0) + " vs. " + FixedNumberFormat(processed, 0) + ")",
                            false);
        for (int h = 1; h <= kHours; ++h) {
            const double indirect = static_cast<double>(state.HourlySavings[h]) - state.EndUseSavings[h];
            if (std::fabs(indirect) > 0.001)
                state.HourlySavings[h] = static_cast<float>(indirect * factor + state.EndUseSavings[h]);
        }
    }
}

// Takes the annual totals from slots that the settings number, and reads no hourly series. For a
// direct end use the tech ID picks the slots, matched in any case and with its dashes, so
// "X-iltg-2" takes the Ltg slots.
void PathWithoutHourlyData(ProcessorState& state) {
    const CurvatoSettings& st = state.settings;
    state.AnnualkWhSavings = SlotNumber(state, st.db_TotkWhImpact);
    state.AnnualBasekWh = SlotNumber(state, st.db_TotkWhBase);
    if (!state.DirectEU) return;
    const std::string techID = plat::ToUpper(state.MeasureTechID);
    if (techID.find("-ILTG-") != std::string::npos) {
        state.EUAnnualkWhSavings = SlotNumber(state, st.db_LtgkWhImpact);
        state.EUAnnualBasekWh = SlotNumber(state, st.db_LtgkWhBase);
    } else if (techID.find("-APPL-") != std::string::npos) {
        state.EUAnnualkWhSavings = SlotNumber(state, st.db_AppkWhImpact);
        state.EUAnnualBasekWh = SlotNumber(state, st.db_AppkWhBase);
    } else {
        WriteLogMessage(state, "can not determine end-use category for this run, impactID: " + state.inputs.edImpactID,
                        true);
    }
}

void RecordSlots(ProcessorState& state) {
    // With dB_NoScale 28 the six demands go to slots 29 to 34, in the order of the array.
    const int first = state.settings.dB_NoScale + 1;
    const double demands[6] = {state.T08RawDemand,    state.T08EUDemand,    state.T08ProcDemand,
                               state.SummerRawDemand, state.SummerEUDemand, state.SummerProcDemand};
    for (int i = 0; i < 6; ++i) SetSlot(state, first + i, GeneralNumberFormat(demands[i]));
    const bool eu = state.DirectEU;
    using namespace record_slot;
    SetSlot(state, kBaseKWh, GeneralNumberFormat(state.AnnualBasekWh));
    // Without a direct end use the end-use slot copies the whole-building slot, which therefore
    // has to be set first; the pairs below follow the same order.
    SetSlot(state, kEndUseBaseKWh, eu ? GeneralNumberFormat(state.EUAnnualBasekWh) : SlotText(state, kBaseKWh));
    SetSlot(state, kBaseTherms, SlotText(state, state.settings.db_TotThermBase));
    SetSlot(state, kEndUseBaseTherms, eu ? std::string("0") : SlotText(state, kBaseTherms));
    SetSlot(state, kKWhSavings, GeneralNumberFormat(state.AnnualkWhSavings));
    SetSlot(state, kEndUseKWhSavings,
            eu ? GeneralNumberFormat(state.EUAnnualkWhSavings) : SlotText(state, kKWhSavings));
    SetSlot(state, kThermSavings, SlotText(state, state.settings.db_TotThermImpact));
    SetSlot(state, kEndUseThermSavings, eu ? std::string("0") : SlotText(state, kThermSavings));
}

void ProcessStandardCalc(ProcessorState& state) {
    // Record slots serve only when no hourly shape is to be written and opt_SynchDemand is set.
    if (state.WriteHourlyShape || !state.settings.opt_SynchDemand)
        HourlyPath(state);
    else
        PathWithoutHourlyData(state);

    CompareDemandSavings(state);

    FormResults& r = state.results;
    r.ledAnnualkWh = FixedNumberFormat(state.AnnualkWhSavings, 1);
    r.ledAnnualInter = FixedNumberFormat(state.AnnualkWhSavings - state.EUAnnualkWhSavings, 1);
    r.ledAnnualEUkWh = FixedNumberFormat(state.EUAnnualkWhSavings, 1);

    RecordSlots(state);
}

}  // namespace

bool RunCalculation(ProcessorState& state) {
    switch (state.CalcType) {
        case kCalcScale:
            ProcessScaledCalc(state);
            break;
        case kCalcCopy:
            ProcessCopiedCalc(state);
            break;
        // Direct multiplier, unsmoothed and day type runs share the standard calculation;
        // HourlyPath tells them apart by CalcType.
        default:
            ProcessStandardCalc(state);
            break;
    }
    return true;
}

bool WriteHourlyOutputs(ProcessorState& state) { return WriteHourlyLoadShapes(state); }

}  // namespace curvato
