#pragma once
#include <array>
#include <cassert>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "loadshape-contract/ProcessorArguments.h"

// The load-shape processor's whole working state: settings, the inputs of a
// run (the texts and options the form shows), the hourly input and result
// arrays, day codes and day types, the annual record and the run flags.
// Everything starts as zero, false or empty text.
//
// Tables are numbered as the processor numbers them: hours 1..8760, days
// 1..365, day types 1..10, hours of day 1..24, report columns 1..10, record
// slots 1..400. Array1 gives that 1-based access over exactly N entries.

namespace curvato {

constexpr int kHours = 8760;
constexpr int kDays = 365;
constexpr int kDayTypes = 10;
constexpr int kHoursPerDay = 24;
constexpr int kReportColumns = 10;
constexpr int kRecordSlots = 400;
constexpr int kClimateZones = 16;

template <typename T, int N>
struct Array1 {
    std::array<T, N> data{};

    T& operator[](int i) {
        assert(i >= 1 && i <= N);
        return data[static_cast<size_t>(i - 1)];
    }
    const T& operator[](int i) const {
        assert(i >= 1 && i <= N);
        return data[static_cast<size_t>(i - 1)];
    }
    static constexpr bool InRange(int i) { return i >= 1 && i <= N; }
    static constexpr int Size() { return N; }
    void Fill(const T& value) { data.fill(value); }
    auto begin() { return data.begin(); }
    auto end() { return data.end(); }
    auto begin() const { return data.begin(); }
    auto end() const { return data.end(); }
};

using HourArray = Array1<float, kHours>;                              // "8760 single"
using DayBytes = Array1<std::uint8_t, kDays>;                         // "365 bytes"
using ProfileTable = Array1<Array1<float, kHoursPerDay>, kDayTypes>;  // [day type][hour of day]
// The 400 text slots of one impact's annual record, in the column order of
// the controller's annual table.
using AnnualRecord = Array1<std::string, kRecordSlots>;

// Calculation types (rgCalcType items).
enum CalcTypes : std::uint8_t {
    kCalcStandard = 0,  // "Smooth"
    kCalcScale = 1,
    kCalcCopy = 2,
    kCalcDirMult = 3,
    kCalcNone = 4,
};

// Kinds of report columns (report definition file words).
enum ColumnKinds : std::uint8_t {
    kColDayDef1 = 1,
    kColDayDef2 = 2,
    kColMeasure = 3,
    kColTotal = 4,
    kColDayType = 5,
    kColSkip = 6,
    kColResVent = 7,
};

// Results file options (rgResultOptions items).
enum ResultOptions : int {
    kCsvOnly = 0,
    kCopyCsvToZip = 1,
    kMoveCsvToZip = 2,
};

// Rows and columns of the day type grid (FormInputs::LSIgrid), as the form
// shows it: row 1 the headings, rows 2..11 day types 1..10, row 12 the totals;
// column 1 the row's name, columns 2..10 the day type's fields.
namespace day_grid {
constexpr int kHeadingRow = 1;
constexpr int kTotalRow = 12;
constexpr int kRows = 13;
// The row of day type n (1..10).
constexpr int DayTypeRow(int n) { return n + 1; }
constexpr int kFirstDayTypeRow = DayTypeRow(1);
constexpr int kLastDayTypeRow = DayTypeRow(10);

constexpr int kNameColumn = 1;
constexpr int kDaysColumn = 2;    // "Weekday", "Weekend", "All", or the heat wave
constexpr int kEndUseColumn = 3;  // an end-use label or "Remainder"
constexpr int kFromColumn = 4;    // rank range in percent, or "Remainder"
constexpr int kToColumn = 5;
constexpr int kMinColumn = 6;
constexpr int kRankTypeColumn = 7;  // "Energy" or "Demand"
constexpr int kStartColumn = 8;
constexpr int kStopColumn = 9;
constexpr int kNumberColumn = 10;  // days assigned, shown after a run
constexpr int kColumns = 11;
}  // namespace day_grid

// Values of "Curvato.ini" with their defaults; member names are the keys.
// Folder settings use "/" as separator.
struct CurvatoSettings {
    // [general]
    std::string RunMode = "Interactive";
    int Arvolo_Params = 164;
    int Arvolo_Strings = 10;
    int Arvolo_BaseImpact = 150;
    // Slots 1..28 are texts: 28 holds the LoadShapeID, so it must not fall
    // into the numeric range.
    int dB_NoScale = 28;
    int dB_Scale = 2;
    int dB_Params = 334;
    int dB_TechID = 18;
    bool db_InsertIDfield = false;
    double set_LSratio = 2.5;
    std::string set_InDirRatio = "3.0";
    bool opt_SynchDemand = false;
    int db_LtgkWhBase = 40, db_LtgkWhImpact = 193;
    int db_AppkWhBase = 42, db_AppkWhImpact = 195;
    int db_TotkWhBase = 52, db_TotkWhImpact = 205;
    int db_TotThermBase = 73, db_TotThermImpact = 226;
    bool HeatWaveDayTypeUsed = false;
    bool debugparams = false;
    // [annual record]
    std::string dB_Status = "loaded via Kes tool";
    std::string dB_Comment = "no comment";
    std::string dB_VersionStr = "Tresk2008";
    int dB_VersionInt = 2;
    // [paths]
    std::string DayDefDir = "DayTypeDefs/";
    std::string ReportDefDir = "ReportDefs/";
    std::string LogFile = lsc::kDefaultLog;
    // [hourly output]
    std::string FirstLine = "2008 Tresk Hourly Impacts";
    std::string YearBasis = "Year Basis,1991";
    int DLS_StartHour = 2810;
    int DLS_EndHour = 7178;
    int DirMultHalfWin = 720;
    int dem_start_day = 182, dem_end_day = 243;
    int dem_start_hour = 14, dem_end_hour = 17;
    std::string dem_daytypes = "1,2,3,4,5";
    // [zip file]
    int option = 1;
    int compression = 6;
    bool test_zip_file = false;
    // [demand compare]
    bool LogDemandComp = false;
    std::string DemandCompLogFile = "Logs/DemandCompare.log";
};

// The inputs of a run as the form's fields hold them; a quiet run fills them
// from the command line, the form shows and edits them. Names are the
// form's field names.
struct FormInputs {
    std::string edDayDef;       // day type definition file path
    std::string edHrlyRep;      // report definition file path
    std::string edDataRootDir;  // data files root folder, with a trailing "/"
    std::string edBaseHourly;   // relative to the root unless it has a folder part
    std::string edMeasHourly;
    std::string edImpactID;
    std::string edLoadShapeID;
    std::string edReferenceFN;  // reference ImpactID, "na" when none
    std::string edScaleBasis;
    int rgCalcType = 0;       // item index, mirrors CalcType
    bool cbDirectEU = false;  // "Process EU Results"
    int rgResultOptions = 0;  // ResultOptions
    bool cbLogDemandComparison = false;
    std::string edDemCompLogFN;
    std::string edLogFN;
    std::string edInDirRatio;  // indirect impact ratio limit text

    // Day type table, indexed [row][column] as the grid (positions in
    // day_grid below).
    std::array<std::array<std::string, day_grid::kColumns>, day_grid::kRows> LSIgrid{};
    // Hourly weights "Hr-2", "Hr-1", "Hour", "Hr+1", "Hr+2" (row 1 of the grid).
    std::array<std::string, 5> WtGrid{"0.0", "0.25", "0.50", "0.25", "0.0"};
    std::string edDemFrom = "12";
    std::string edDemTo = "18";

    // Day type options (their state as designed; reading a day type
    // definition file resets them, see DefinitionFiles.h).
    bool cbPreInDir = true;
    bool cbPostInDir = true;
    bool cbFinalImp = false;
    bool cbMonAveDirMult = false;
    bool cbFilterInDirLS = false;
    bool cbFilterInDirDaily = false;
    bool cbSumImpactsbyDayType = false;
    bool cbWeightHeatWave = false;
};

// What the calculation shows on the form (texts; "na" until set).
struct FormResults {
    std::string ledAnnualkWh = "na", ledAnnualInter = "na", ledAnnualEUkWh = "na";
    std::string ledSummerkWh = "na", ledSummerInter = "na", ledSummerEUkWh = "na";
    std::string ledT05RawDem = "na", ledT05EUDem = "na", ledT08RawDem = "na", ledT08ProcDem = "na", ledT08EUDem = "na";
    std::string ledSumRawDem = "na", ledSumProcDem = "na", ledSumEUDem = "na";
    bool lblWarning2Visible = false;  // "Warning: incorrect weights were replaced !" and the label warning
    std::string lblWarning2Text;
    bool lblTotAssignedVisible = false;  // "Warning: not all days are assigned to a day type!"
    bool processEnabled = false;         // "Process Hourly Data"
    bool graphicsEnabled = false;        // the "Graphics" page button
};

// Outputs of a run are written under temporary names beside their final
// names and put in place together once the run has succeeded, so that a
// failed or killed quiet run leaves no normal-looking output behind.
class StagedOutputs {
public:
    // Removes the temporary files that a killed run left beside these final
    // names.
    static void RemoveLeftOvers(const std::vector<std::string>& finalPaths);
    // The path to write instead of finalPath (registered for Commit).
    std::string Stage(const std::string& finalPath);
    // The temporary path of a staged output, or empty.
    std::string StagedPath(const std::string& finalPath) const;
    // Removes a staged output's temporary file and forgets it (a CSV moved
    // into its zip).
    void Drop(const std::string& finalPath);
    // Renames every staged output to its final name, the first one staged
    // last: its presence vouches for the others (the annual file, which the
    // controller takes for a finished impact). When a rename fails, the
    // outputs already renamed are removed again and the rest discarded:
    // false, with the paths that failed in failed.
    bool Commit(std::vector<std::string>* failed = nullptr);
    // Removes every staged temporary file.
    void Discard();
    const std::vector<std::pair<std::string, std::string>>& Entries() const { return entries_; }

private:
    std::vector<std::pair<std::string, std::string>> entries_;  // final, temporary
};

// The four modes fixed at start.
enum class RunModeKind { BatchCheck, Quiet, Interactive, ParameterError };

struct ProcessorState {
    CurvatoSettings settings;
    FormInputs inputs;
    FormResults results;

    // Hourly inputs: per hour the base and measure runs' column sums.
    HourArray BaseEndUse1, BaseEndUse2, BaseMeasureUse, BaseTotal;
    HourArray MeasEndUse1, MeasEndUse2, MeasMeasureUse, MeasTotal;
    // Hourly results.
    HourArray RawSavings;
    HourArray HourlySavings;  // whole-building load shape
    HourArray EndUseSavings;  // end-use load shape
    ProfileTable DayTypeProfile;
    ProfileTable NormDayTypeProfile;
    DayBytes ReportDayType;    // day code at hour 12 of each day
    DayBytes AssignedDayType;  // 1..10, 0 none

    // Report definition.
    std::int32_t ReportColumnCount = 0;
    Array1<std::uint8_t, kReportColumns> ReportColumnType;  // ColumnKinds
    Array1<float, kReportColumns> EndUseMultiplier;
    std::string EndUse1Label, EndUse2Label;

    std::uint8_t CalcType = kCalcStandard;
    bool DirectEU = false;
    bool QuietMode = false;
    bool ShowForm = false;
    bool WeeklyView = false;
    bool WriteHourlyShape = false;
    std::string MeasureTechID;
    std::uint8_t ReadStatus = 0;  // last NextCommaReal: 0 read, 1 nothing left, 2 not a number

    AnnualRecord annualRecord;

    double T05RawDemand = 0, T05EUDemand = 0, T08RawDemand = 0, T08ProcDemand = 0, T08EUDemand = 0, SummerRawDemand = 0,
           SummerProcDemand = 0, SummerEUDemand = 0;
    double AnnualkWhSavings = 0, AnnualBasekWh = 0, EUAnnualkWhSavings = 0, EUAnnualBasekWh = 0;
    Array1<std::int32_t, kClimateZones> T05FirstDemandHour, T08FirstDemandHour;
    std::array<bool, 9> DemandDayTypes{};  // [1..8]: day codes that count for demand

    // Set by the hourly reading for the standard calculation.
    double IndirectRatioLimit = 2.0;

    // Command line: the arguments as given (0 is the program) and upper-cased.
    std::vector<std::string> Arguments;
    std::vector<std::string> ParamList;
    int PositionalCount = 0;
    RunModeKind Mode = RunModeKind::Interactive;

    // Run flags: a message with its stop flag set asks the program to end
    // once the current operation is over; the run then counts as failed.
    bool EndRequested = false;
    int StoppingMessages = 0;
    bool RunFailed = false;     // the last processing could not complete
    std::string ProgramFolder;  // folder of the running program

    StagedOutputs outputs;
};

}  // namespace curvato
