#pragma once
#include <string>
#include <vector>

#include "controller/results/CSVOutputFile.h"
#include "platform/File.h"

// Thermostat weighting of residential result files.
//
// A residential run is simulated once per thermostat variant: its run ID
// carries "t1" to "t5" in the thermostat field. The weighted run ("tWt") is
// never simulated; its files are the weighted sums of its variants' files,
// with one weight per variant from "Tresk08_ResTstatWtg.csv" beside the
// program.
//
// The main run's weighted-run pass, for the combined output file
// <run folder>/<run ID>.csv of a "tWt" run:
//
//   CTstatWeighter weighter;
//   CStringArray files, missing;
//   bool listed = weighter.FindTstatFiles(path, files, 5);
//   int state = listed ? weighter.CheckWeightedFileCurrent(files, missing) : -1;
//   // state 1: current; 0: (re)weight; -1: missing.front() is a missing variant
//   if (listed && state == 0)
//       weighter.WeightCombinedTstatFilesIntoCombinedWeightedFile(path, log, 5, 1, 1.0, 1.0, 3);
//
// The object holds no settings: every operation takes its files, counts and
// log. Paths use "/".

using CString = std::string;
using CStringArray = std::vector<std::string>;

class CTstatWeighter {
public:
    // The weights table is read from the program's folder, or from
    // tableFolder (a library reads the one beside itself).
    CTstatWeighter() = default;
    explicit CTstatWeighter(CString tableFolder) : m_strTableFolder(std::move(tableFolder)) {}

    // ------------------------------------------------ variant files, freshness

    // Fills files with the paths of variants 1 to n ("t1" .. "tn") and then of
    // the weighted file ("tWt"), all in the folder of path, from the path of
    // any one of them (the first "t<code>" of the file name is replaced).
    // False, with files empty, when the name is no run ID or has no
    // thermostat field.
    bool FindTstatFiles(const CString& path, CStringArray& files, int nVariants);

    // The same for run folders named by their run IDs: the variant folders
    // end "01" .. "0n" in place of the thermostat code, the weighted one
    // "Wt"; the weighted folder is created (an existing one is fine). A
    // trailing "/" on path is ignored.
    bool FindTstatRunDirs(const CString& path, CStringArray& dirs, int nVariants);

    // Checks a list from FindTstatFiles: 1 when the weighted file (the last
    // entry) exists and no variant file is newer (to the second); 0 when every
    // variant exists and the weighted file is missing, older than one of them
    // or of unknown age; -1 when a variant is missing, and then missing holds
    // the first missing variant only.
    int CheckWeightedFileCurrent(const CStringArray& files, CStringArray& missing);

    // The controller's stamped log line (no line end added). A null log
    // writes nothing; a failing log never stops a weighting.
    void WriteLogLine(const CString& message, CFile* log);

    // --------------------------------------------------- combined output files

    // Writes the combined output file weightedPath (its name holds "tWt") as
    // the weighted sum of the combined files of variants 1 to nVariants (1 to
    // 5), each weight divided by divisor; nMeters is 1 or 2 (two-meter files
    // are first folded to one meter). Head, run-case texts (the seventh
    // becomes "Wtd") and column names come from variant 1. Above verbosity 3
    // the opening of the output is logged. secondFactor is not used.
    //
    // True when the file was written. Every failure (no weight for a variant,
    // an unreadable variant, variants shorter than variant 1, a write error)
    // is logged or shown and leaves the weighted file as it was: the output
    // is written under a temporary name and renamed into place at the end.
    // A CTextioException* of the writer is shown and passed on to the caller
    // (the temporary file removed first).
    bool WeightCombinedTstatFilesIntoCombinedWeightedFile(const CString& weightedPath, CFile* log, int nVariants,
                                                          int nMeters, double divisor, double secondFactor,
                                                          int verbosity);

    // ------------------------------------------------ per-run hourly files

    // Both write the hourly file of the weighted run ("tWt" / "Wt") as the
    // weighted sum of its variants' hourly files, with a fresh "ErrorLog" in
    // the current folder as their log. Weights are looked up by the run's
    // building type, vintage and climate zone as vocabulary positions from 0.
    // The first two values of each row are variant 1's; every value, the last
    // included, is followed by the delimiter. nMeters 2 folds two-meter files
    // first. Every failure (no weight, an unreadable or shorter variant, a
    // write error) leaves the weighted file as it was; a CTextioException* of
    // the writer is shown and passed on.

    // From the folder of any variant run (a trailing "/" ignored): the file
    // <folder>/<folder name>.hourly.csv of each folder of FindTstatRunDirs,
    // which creates the weighted run's folder. The folder name must be a run
    // ID of a listed measure.
    bool WeightTstatRunDirs(const CString& runDir, int nVariants, int nMeters, double divisor, double unused);
    // From an hourly (".Hourly.csv") or annual ("_annual.csv") file of any
    // variant: weights the runs' ".Hourly.csv" files.
    bool WeightTstatCSVFiles(const CString& path, const CString& unused1, int nVariants, int nMeters, double divisor,
                             double unused2, int unused3);

    // ------------------------------------------------------ two-meter rows

    // Folds rows of u leading values and two meters' h values each into rows
    // of the u leading values and h blended values
    //   (second * (2 - f) + first * (f - 1)) / d,
    // so f = 1.5 gives the mean of the meters. h comes from the first row.
    // An odd value count (less u) is logged and gives an empty table, as
    // does a first row shorter than u.
    CSVRowTable WeightTwoMeterToOneMeter(const CSVRowTable& rows, CFile* log, double f, double d, int u);
    // One row; an odd value count is shown in a message box and gives an
    // empty row.
    std::vector<float> WeightTwoMeterToOneMeter(const std::vector<float>& row, CFile* log, double f, double d, int u);

    // Copies an hourly result file, blending every line after the column
    // header (the line with "Month," and "Day,") with WeightCSVLineHalves
    // (u = 1). The output replaces outputPath only when the whole file was
    // written. False, with a message box, on a file error. The third argument
    // is not used.
    bool RewriteHourlyCSV(const CString& inputPath, const CString& outputPath, int unused);

    // The line's u leading values, then 0.4 * v[i] + 0.6 * v[i + h] for the
    // h = (count - u) / 2 values of the first half, each as "%f" and a comma.
    CString WeightCSVLineHalves(const CString& line, int u);

    // Reads the field after position (0 before the first field, else the
    // index of the comma before it) as a number, 0 when it holds none;
    // position becomes the index of the comma after it, -1 when none.
    float ReadNextCSVNumber(const CString& line, int& position);

    CString m_strLine;          // the line RewriteHourlyCSV just read
    CString m_strWeightedLine;  // its blended form
    CString m_strTableFolder;   // empty: the program's folder

private:
    // WeightCombinedTstatFilesIntoCombinedWeightedFile's reading and weighting
    // of the variant files (CombinedTstatWeighting.cpp); false, logged, when a
    // variant cannot be read or does not match the first, and (as a read
    // failure of the first) when the weighted run's ID did not parse.
    struct WeightedVariantSums;
    bool ReadAndWeightVariants(const CStringArray& files, const std::vector<float>& weights, int nMeters,
                               double divisor, bool runIDParsed, CFile* log, WeightedVariantSums& sums);
    CString TableFolder() const;
    bool WeightRunHourlyFiles(const char* operation, const CString& runID, bool strictMeasure,
                              const CStringArray& files, bool listed, int nVariants, int nMeters, double divisor,
                              const CString& openingLine, CFile* log);
};
