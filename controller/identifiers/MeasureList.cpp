/*
 * Loads measure records from a CSV file into a list and finds them by TechID. Loading scans the
 * header for the format version, then for the first record, and then reads one record at a time
 * until the list ends. The version and the list type, which must be set before reading, decide
 * which columns a record has; a column that an older version lacks gives zero or empty text
 * without consuming a field. Read errors come back through CatchReadErrors, and their code
 * separates the file's end from other failures.
 */
#include "controller/identifiers/MeasureList.h"

#include "controller/identifiers/TableFileSupport.h"
#include "controller/identifiers/TextioFile.h"
#include "platform/File.h"
#include "platform/Messages.h"
#include "platform/StringUtil.h"

namespace {

constexpr int kMaxFormatVersion = 8;

// Field readers of the record layout: a text keeps its leading blanks and an
// empty cell reads as empty; empty numeric cells read as 0 and the empty cell
// after a number stays to be read.
std::string Text(CTextioFile& f) { return f.ReadString(true, false); }

int Int(CTextioFile& f) {
    int value = static_cast<int>(f.ReadInteger(true, false));
    f.SkipToNextField(true);
    return value;
}

float Real(CTextioFile& f) {
    float value = static_cast<float>(f.ReadReal(true, true));
    f.SkipToNextField(true);
    return value;
}

// Non-residential building-type columns, as building-type numbers.
constexpr int kNonResBuildingColumns[] = {1,  2,  27, 3,  4,  5,  6,  7,  8,  9,  10, 11,
                                          12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
constexpr int kNonResBuildingColumnFromV5 = 28;
constexpr int kMobileHomeVintageColumns[] = {1, 2, 3, 5, 6};

}  // namespace

CMeasureList::CMeasureList() = default;

CMeasureList::CMeasureList(enumMeasureListType type) : m_eListType(type) {}

CMeasureList::~CMeasureList() { Initmeasures(); }

void CMeasureList::Initmeasures() { m_aMeasures.clear(); }

int CMeasureList::ReadMeasureListCSVFile(const std::string& path, CFile* log) {
    using table_file::WriteToLog;
    if (path.empty() || !FileExists(path.c_str())) {
        WriteToLog(log, "Measure CSV File: " + path + " does not exist \r\n");
        return 0;
    }
    CTextioFile file;
    if (!table_file::OpenToRead(file, path)) {
        WriteToLog(log, "Error opening file: " + path);
        return 0;
    }

    // Header and the start of the data section.
    bool versionSupported = true;
    // A return inside the lambda leaves only the lambda, so versionSupported carries the refusal
    // out to the check below.
    table_file::ReadError error = table_file::CatchReadErrors([&] {
        // Only finding the text or a read error leaves this loop; a file without the text runs to
        // its end and is logged below as empty.
        for (;;) {
            std::string field = file.ReadString(true, true);
            file.SkipToNextField(false);
            if (field.find("Format Version") != std::string::npos) break;
        }
        int version = 0;
        file.ReadInt(version);
        m_nFormatVersion = version;
        file.SkipToNextField(false);
        if (version > kMaxFormatVersion) {
            AfxMessageBox(
                plat::Format("Format Version Desired = %d Format Version Read = %d From Measure List File %s "
                             "Not Supported, Cannot Load Measure Info",
                             kMaxFormatVersion, version, path.c_str()));
            versionSupported = false;
            return;
        }

        // The data begin at the first record, "1,T08...".
        static const char kStart[] = "1,T08";
        // Counts the characters of the start text matched so far. After a mismatch a '1' still
        // counts as a new first character: in "11,T08" the second '1' keeps the count at 1 and the
        // match completes.
        int matched = 0;
        while (matched < 5) {
            char c = file.GetChar();
            if (c == kStart[matched])
                ++matched;
            else
                matched = c == kStart[0] ? 1 : 0;
        }
        // Hands the five matched characters back, so that ReadRecord sees the first record from
        // its number on.
        for (int i = 0; i < 5; ++i) file.UngetChar();
    });
    if (error.raised) {
        if (error.code == table_file::kEndOfFileError) {
            WriteToLog(log, "Error Reading Measure List Info, File Empty\r\nFrom File: " + path + "\r\n");
        } else {
            std::string text = table_file::ReadErrorText("Error Reading Measure List Info.\r\n", path, error.message);
            WriteToLog(log, text);
            table_file::ShowWarning(text);
        }
    }
    if (error.raised || !versionSupported) {
        file.Abort();
        return 0;
    }

    int result = 1;
    // Records must be numbered 1, 2, 3 and so on. With numbers 1, 2, 4 the third record ends the
    // list, the first two stay and the result is still 1.
    for (int expected = 1;; ++expected) {
        auto measure = std::make_unique<MeasureStruct>();
        bool started = false;
        RecordResult read = RecordResult::EndOfList;
        error = table_file::CatchReadErrors([&] { read = ReadRecord(file, *measure, expected, started); });
        // The file's end between records ends the list; anywhere inside a
        // record it means a truncated file, which must not pass unnoticed.
        if (error.raised && (error.code != table_file::kEndOfFileError || started)) {
            WriteToLog(log, table_file::ReadErrorText("Error Reading Measure List Info.\r\n", path, error.message));
            result = 0;
            break;
        }
        if (error.raised || read != RecordResult::Read) break;
        m_aMeasures.push_back(std::move(measure));
    }
    file.Abort();
    return result;
}

CMeasureList::RecordResult CMeasureList::ReadRecord(CTextioFile& f, MeasureStruct& m, int expectedNumber,
                                                    bool& started) {
    // A record starts on the first line that begins with a digit 1 to 9.
    for (;;) {
        f.SkipSpaceAndComments(false);
        char c = f.GetChar();
        if (c >= '1' && c <= '9') {
            f.UngetChar();
            break;
        }
        table_file::SkipRestOfLine(f);
    }
    // Set only once a record's first digit is seen, so the file's end during the search above
    // counts as a normal end of the list.
    started = true;
    m.nMeasureNo = Int(f);
    if (m.nMeasureNo != expectedNumber) return RecordResult::EndOfList;

    const int version = m_nFormatVersion;
    const bool fromV6 = version >= 6;

    // Fields are taken strictly in column order; adding, dropping or moving one read shifts every
    // field after it.
    m.sTechID = Text(f);
    m.sText03 = Text(f);
    m.sText04 = Text(f);
    m.sText05 = Text(f);
    m.sImplStatus = Text(f);
    m.sSymbolName1 = Text(f);
    m.sText08 = Text(f);
    m.sText09 = Text(f);
    m.sText10 = Text(f);
    m.sText11 = Text(f);
    for (std::string& s : m.saText12) s = Text(f);
    m.sDayTypeDefFile = Text(f);
    m.sReportDefFile = Text(f);
    m.sEndUseShape = Text(f);
    m.sText17 = Text(f);
    m.sText18 = Text(f);
    m.sSymbolName2 = Text(f);
    m.sSymbolName3 = Text(f);
    m.sText21 = Text(f);
    // The three arrays are interleaved in the file: one text for each, five times over.
    for (int i = 0; i < 5; ++i) {
        m.saText22[i] = Text(f);
        m.saText23[i] = Text(f);
        m.saText24[i] = Text(f);
    }

    // Before version 6 the third case (C08) has no columns.
    for (int i = 0; i < 4; ++i) m.aiCaseValue[i] = (i == 2 && !fromV6) ? 0 : Int(f);
    m.sText41 = Text(f);
    m.sText42 = Text(f);

    if (m_eListType == eResidentialList) {
        m.nApplicSFM = Int(f);
        m.nApplicMFM = Int(f);
    } else if (m_eListType == eNonResidentialList) {
        for (int number : kNonResBuildingColumns) m.aiApplicBldgType[number] = Int(f);
        if (version >= 5) m.aiApplicBldgType[kNonResBuildingColumnFromV5] = Int(f);
    } else {
        AfxMessageBox("Invalid MeasureList Type, not Res or NonRes");
        return RecordResult::BadListType;
    }

    // Vintage 6 has no column before version 6, so its slot gets 0 and the next field goes to
    // vintage 7.
    for (int i = 1; i <= 8; ++i) m.aiApplicVintage[i] = (i == 6 && !fromV6) ? 0 : Int(f);

    if (m_eListType == eResidentialList) {
        m.nApplicDMO = Int(f);
        for (int number : kMobileHomeVintageColumns) m.aiApplicMobHomVint[number] = Int(f);
        // Residential lists fill HVAC slots 0 to 3 and non-residential ones slots 4 to 15, so one
        // position in the HVAC list indexes either kind of record.
        for (int i = 0; i <= 3; ++i) m.aiApplicHVAC[i] = Int(f);
    } else {
        for (int i = 4; i <= 15; ++i) m.aiApplicHVAC[i] = Int(f);
    }

    for (int i = 0; i < 5; ++i) m.aiApplicCase[i] = (i == 2 && !fromV6) ? 0 : Int(f);
    for (std::string& s : m.saMiscText) s = Text(f);
    m.sMiscText = Text(f);
    for (int i = 0; i < 5; ++i) m.saBaseCaseDesc[i] = (i == 2 && !fromV6) ? std::string() : Text(f);
    m.sCalcType = Text(f);
    m.sTextAfterCalcType = Text(f);
    for (int i = 0; i < 4; ++i) m.afScaleBasis[i] = (i == 2 && !fromV6) ? 0.0f : Real(f);
    // Up to version 1 there is a single reference column; later versions have one per case,
    // without the third before version 6.
    if (version <= 1) {
        m.saRefTechID[0] = Text(f);
    } else {
        for (int i = 0; i < 4; ++i) m.saRefTechID[i] = (i == 2 && !fromV6) ? std::string() : Text(f);
    }
    for (int i = 0; i < 4; ++i) {
        if (i == 2 && !fromV6) continue;
        m.saCaseTextA[i] = Text(f);
        m.saCaseTextB[i] = Text(f);
    }
    m.sLastText = Text(f);
    // Drops any further columns, so that the search for the next record does not start inside this
    // one.
    table_file::SkipRestOfLine(f);
    return RecordResult::Read;
}

// The list keeps ownership of the result. The pointer stays valid while records are appended,
// since each is held by its own unique_ptr, but not after the list is destroyed.
MeasureStruct* CMeasureList::GetMeasDataStructByTechID(const std::string& techID, int& status, int matchSuffix) {
    status = 0;
    if (m_aMeasures.empty()) {
        status = -1;
        return nullptr;
    }
    for (const auto& measure : m_aMeasures) {
        const std::string& id = measure->sTechID;
        if (!matchSuffix) {
            if (id == techID) return measure.get();
            continue;
        }
        // The argument is a TechID without its leading part ("T08-").
        size_t at = id.find(techID);
        // For "ABC" the id "T08-ABC" matches: it is found at 4, and 4 + 3 is the id's length 7. A
        // match at 0 is refused, which rules out both the whole id and an empty argument.
        if (at != std::string::npos && at > 0 && at + techID.size() == id.size()) return measure.get();
    }
    status = -2;
    return nullptr;
}
