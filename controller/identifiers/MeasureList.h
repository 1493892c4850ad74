#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/Export.h"

class CFile;
class CTextioFile;

// A fixed underlying type: a list of another type number is refused, not undefined.
enum enumMeasureListType : int {
    eResidentialList = 0,
    eNonResidentialList = 1,
};

// One measure-list record. Arrays per case follow the case order "CAv", "C05",
// "C08", "MAv", "Msr"; numeric members that a list's kind does not fill stay 0.
struct MeasureStruct {
    int nMeasureNo = 0;
    std::string sTechID;
    std::string sText03, sText04, sText05;
    std::string sImplStatus;
    std::string sSymbolName1;
    std::string sText08;
    std::string sText09, sText10, sText11;
    std::array<std::string, 2> saText12;
    std::string sDayTypeDefFile;
    std::string sReportDefFile;
    std::string sEndUseShape;
    std::string sText17, sText18;
    std::string sSymbolName2, sSymbolName3;
    std::string sText21;
    std::array<std::string, 5> saText22, saText23, saText24;
    std::array<int, 4> aiCaseValue{};
    std::string sText41, sText42;
    int nApplicSFM = 0, nApplicMFM = 0, nApplicDMO = 0;
    std::array<int, 29> aiApplicBldgType{};   // by building-type number
    std::array<int, 9> aiApplicVintage{};     // by vintage number 1 to 8
    std::array<int, 7> aiApplicMobHomVint{};  // by mobile-home vintage number
    std::array<int, 16> aiApplicHVAC{};       // by position in the HVAC list
    std::array<int, 5> aiApplicCase{};
    std::array<std::string, 3> saMiscText;
    std::string sMiscText;
    std::array<std::string, 5> saBaseCaseDesc;
    std::string sCalcType;
    std::string sTextAfterCalcType;
    std::array<float, 4> afScaleBasis{};
    std::array<std::string, 5> saRefTechID;
    std::array<std::string, 5> saCaseTextA, saCaseTextB;
    std::string sLastText;
};

// The measures of one sector, read from a measure-list CSV file.
class TRESK_EXPORT CMeasureList {
public:
    CMeasureList();
    explicit CMeasureList(enumMeasureListType type);
    virtual ~CMeasureList();
    CMeasureList(const CMeasureList&) = delete;
    CMeasureList& operator=(const CMeasureList&) = delete;

    // Appends the file's records; 1 on success, 0 on failure. Messages go to
    // the log (which may be null) and, for the serious ones, to a message box.
    int ReadMeasureListCSVFile(const std::string& path, CFile* log);
    // The first record with this TechID (case-sensitive), or with the suffix
    // flag the first whose TechID ends with it after a leading part. status:
    // 0 found, -1 empty list, -2 not found.
    MeasureStruct* GetMeasDataStructByTechID(const std::string& techID, int& status, int matchSuffix);

    enumMeasureListType m_eListType = eResidentialList;
    int m_nFormatVersion = 0;
    std::vector<std::unique_ptr<MeasureStruct>> m_aMeasures;

private:
    enum class RecordResult { Read, EndOfList, BadListType };
    void Initmeasures();
    // Not part of what the libraries export.
    __attribute__((visibility("hidden"))) RecordResult ReadRecord(CTextioFile& file, MeasureStruct& m,
                                                                  int expectedNumber, bool& started);
};
