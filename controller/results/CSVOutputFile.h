#pragma once
#include <memory>
#include <string>
#include <vector>

#include "controller/identifiers/RunID.h"
#include "controller/identifiers/TextioFile.h"
#include "platform/File.h"

// Readers of the simulation runs' result CSV files, for the residential
// thermostat weighting. Each keeps the head it read so that a weighted file
// can be written with the same head.

using CString = std::string;
using CStringArray = std::vector<std::string>;

// Splits a line at commas. position is the index of the comma before the
// next field, or 0 before the first; it becomes the index of the comma that
// ends the field, or -1 after the last. The field is converted with atof in
// the C locale (0 for text that is no number).
float ParseNextCSVValue(const CString& line, int& position);
// atof in the C locale of the text from first to last, without a copy where
// the text starts as a number does.
double ParseCSVNumber(const char* first, const char* last);

// A combined output file: lines up to "Version:" (format 2 only), lines up to
// "Run Case", the run-case fields (11 texts, 158 values), the hourly column
// header (a line with "DayType" and "COOL"), then 8760 hourly rows.
class CCSVCombinedOutputFile {
public:
    CCSVCombinedOutputFile();
    CCSVCombinedOutputFile(CString path, CString name, int flag);
    virtual ~CCSVCombinedOutputFile() = default;

    // True when the whole file was read; failures are written to the log.
    bool ReadCSVFile(CString path, CFile* log);
    bool WriteHeaderLines(CTextioFile& out);
    bool WriteInfoColumnNames(CTextioFile& out);
    bool WriteValueColumnNames(CTextioFile& out);
    bool WriteQuotedFields(CTextioFile& out, CStringArray& texts);
    float ParseNextValue(const CString& line, int& position);
    bool WriteLogLine(CString message, CFile* log);

    int m_nFormatVersion = 0;
    std::vector<float> m_aFloatValues;  // for the caller; the reader leaves it
    int m_nHourlyValueCount = 0;
    int m_nInfoColumnCount = 11;
    int m_nValueColumnCount = 158;
    int m_nCreatorFlag = 0;
    std::vector<float> m_vecHourRow;
    std::vector<std::vector<float>> m_vecHourlyRows;
    CStringArray m_saHeaderLines;
    CStringArray m_saHourlyHeaderLines;
    CStringArray m_saInfoValues;
    std::vector<float> m_vecRunCaseValues;
    CString m_strFilePath;
    CString m_strName;
    CRunID m_RunID;  // for the creator; the reader leaves it

private:
    bool ReadContents(CTextioFile& file, const CString& path, CFile* log);
};

// A per-run output file: free header lines up to the column header (a line
// with "Month," and "Day,"), then rows of numbers.
class CCSVOutputFile {
public:
    CCSVOutputFile();
    CCSVOutputFile(CString path, CString name);
    virtual ~CCSVOutputFile() = default;

    // False when the file cannot be opened (a message box), or when a row
    // holds another number of values than the first (the rows read so far
    // stay).
    bool ReadCSVFile(CString path);
    int WriteHeaderFields(CTextioFile& out);
    float ParseNextValue(const CString& line, int& position);

    CStringArray m_saHeaderLines;       // each with its line feed
    std::vector<float> m_aFloatValues;  // for the caller; the reader leaves it
    int m_nColumnCount = 0;
    std::vector<float> m_vecHourRow;
    std::vector<std::vector<float>> m_vecHourlyRows;
    CString m_strFilePath;
    CString m_strName;
    CRunID m_RunID;  // for the creator; the reader leaves it
};

// An owning list of file objects. RemoveAllFiles deletes them; the list
// deletes what is left when it goes.
template <class T>
class CSVFileList {
public:
    CSVFileList() = default;
    ~CSVFileList() { RemoveAllFiles(); }
    CSVFileList(const CSVFileList&) = delete;
    CSVFileList& operator=(const CSVFileList&) = delete;

    // Takes ownership.
    void AddTail(T* file) { files_.emplace_back(file); }
    void RemoveAllFiles() { files_.clear(); }
    int GetCount() const { return static_cast<int>(files_.size()); }
    bool IsEmpty() const { return files_.empty(); }
    T* GetAt(int index) const { return files_.at(static_cast<size_t>(index)).get(); }
    T* GetHead() const { return files_.front().get(); }
    T* GetTail() const { return files_.back().get(); }

protected:
    std::vector<std::unique_ptr<T>> files_;
};

class CCSVOutputFileList : public CSVFileList<CCSVOutputFile> {
public:
    // Reads the file into a new object and keeps the object whatever the
    // result; returns the result.
    bool AddFile(CString path);
};

class CCSVCombinedOutputFileList : public CSVFileList<CCSVCombinedOutputFile> {
public:
    bool AddFile(CString path, CFile* log);
};
