#pragma once
#include <array>
#include <string>
#include <vector>

#include "loadshape-contract/HourlyFile.h"
#include "platform/File.h"

// A load shape: the 8760 hourly values of one impact over a year, hour 1
// first, with the 25 header texts that travel with it in its blob.

using CString = std::string;

constexpr int kHoursPerYear = lsc::kHours;

// The 25 header texts of a load-shape blob, in blob order (on its ten header
// lines, lsc::kHeaderLineTextCounts). Only sImpactID means something to the
// controller: it names the blob's zip entry.
struct LoadShapeTexts {
    static constexpr int kTextCount = lsc::kHeaderTexts;

    CString sTitle;               // 1  line 1: the processor's title line
    CString sTitle2;              // 2  line 1: its second field
    CString sImpactIDLabel;       // 3  line 2
    CString sImpactID;            // 4  line 2
    CString sLoadshapeTypeLabel;  // 5  line 3
    CString sLoadshapeType;       // 6  line 3
    CString sDemandLabel;         // 7  line 4
    CString sDemand1;             // 8  line 4
    CString sDemand2;             // 9  line 4
    CString sCalcTypeLabel;       // 10 line 5
    CString sCalcType;            // 11 line 5
    CString sBaseFileLabel;       // 12 line 6
    CString sBaseFile;            // 13 line 6
    CString sMeasureFileLabel;    // 14 line 6
    CString sMeasureFile;         // 15 line 6
    CString sDayDefFileLabel;     // 16 line 7
    CString sDayDefFile;          // 17 line 7
    CString sReportFileLabel;     // 18 line 7
    CString sReportFile;          // 19 line 7
    CString sRefImpactIDLabel;    // 20 line 8
    CString sRefImpactID;         // 21 line 8
    CString sYearBasisLabel;      // 22 line 9
    CString sYearBasis;           // 23 line 9
    CString sScaleBasisLabel;     // 24 line 10
    CString sScaleBasis;          // 25 line 10

    // Text n, 1-based (1..25).
    CString& Text(int n);
    const CString& Text(int n) const;
    // Copies the 25 texts only.
    void CopyTextsFrom(const LoadShapeTexts& other);
};

// The texts and values of one load-shape blob.
struct LoadShapeInputData : LoadShapeTexts {
    std::vector<double> dHourlyData;
};

// What CLoadshapeData and CLdShape share; Derived is the class itself, so
// that each takes only load shapes of its own class.
template <class Derived>
class LoadShapeBase : public LoadShapeTexts {
public:
    // The load shape's own texts are public members (LoadShapeTexts); its
    // impact ID (sImpactID) keys its row and names it in messages.
    std::vector<double> m_dHourlyData;
    LoadShapeInputData structInputData;
    char* m_pBlob = nullptr;  // a zip image held for a memory load; not owned
    int m_iBlobLength = 0;
    CString m_strMessage;

    LoadShapeBase();

    bool CopyHourlyDataToStruct(CFile* logFile, int logLevel);
    bool SetInputDataImpactID(CString impactID, CFile* logFile, int logLevel);
    bool ZeroHourlyData(CFile* logFile, int logLevel);
    // Divides the values by their sum when it is above 1e-6; else false.
    bool Normalize8760Data(CFile* logFile, int logLevel);
    // value[h] += weight * other.value[h] for the hours both hold.
    bool AddWeightedHourlyData(const Derived& other, double weight, CFile* logFile, int logLevel);
    // A copy of the hourly values (a message above level 1 when not 8760).
    std::vector<double> GetHourlyData(CFile* logFile, int logLevel);
    // The load shape's own 25 texts, text 1 first.
    std::vector<std::string> GetStringData(CFile* logFile, int logLevel) const;
    LoadShapeInputData* GetInputData() { return &structInputData; }
    // The texts go to structInputData, the values become the hourly values.
    bool SetInputData(LoadShapeInputData inputData, CFile* logFile, int logLevel);

    // The blob text of inputData: ten header lines, then one "%f" value per
    // line, lines ended by CR LF (nothing at all without withLineEnds).
    bool FormatLoadShapeText(const LoadShapeInputData& inputData, CString& text, CFile* logFile, int logLevel,
                             bool withLineEnds) const;
    // Writes the load shape's zip file, named after sImpactID, in the current
    // folder with its one entry (lsc::HourlyZipName, lsc::HourlyCsvName; a
    // trailing unprintable character of the ID left out). False for an empty
    // ID or when the file could not be written.
    bool WriteStructBlobToCharPtr(const LoadShapeInputData& inputData, CFile* logFile, int logLevel);
    // Zips the text in memory, prints "length is: " and the length, and
    // writes the image to "testMFzip.zip" in the current folder.
    bool WriteStructBlobToTestFile(const LoadShapeInputData& inputData, CFile* logFile, int logLevel);

protected:
    const char* ClassName() const;
};

class CLoadshapeData : public LoadShapeBase<CLoadshapeData> {
public:
    // Copies the other's 25 input-data texts; withValues also makes the
    // hourly values the other's input-data values.
    bool CopyInputDataFrom(const CLoadshapeData& other, CFile* logFile, int logLevel, bool withValues);
};

class CLdShape : public LoadShapeBase<CLdShape> {
public:
    // Copies the other's 25 input-data texts; withValues also zeroes the
    // hourly values and adds the other's input-data values into this one's.
    bool CopyInputDataFrom(const CLdShape& other, CFile* logFile, int logLevel, bool withValues);
    // The hourly values become values; any count but 8760 fails.
    bool SetHourlyData(std::vector<double> values, CFile* logFile, int logLevel);
    // 24 texts fill texts 1..24 of structInputData, 25 fill all of them;
    // any other count fails and copies nothing.
    bool SetStringData(std::vector<std::string> texts, CFile* logFile, int logLevel);
    LoadShapeInputData GetInputDataCopy() const { return structInputData; }
};

extern template class LoadShapeBase<CLoadshapeData>;
extern template class LoadShapeBase<CLdShape>;

// The load-shape text of inputData, as FormatLoadShapeText writes it.
std::string FormatLoadShapeBlobText(const LoadShapeInputData& inputData, bool withLineEnds = true);

// The zip names of a load shape: the ID, without its last character when that
// one is not printable (a trailing CR or LF).
std::string LoadShapeNameStem(const std::string& impactID);
