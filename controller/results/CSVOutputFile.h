#pragma once
#include <cstddef>
#include <initializer_list>
#include <algorithm>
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

// Rows of numbers in one buffer: a year of hourly rows costs a few
// allocations, not one per row. A row reads like a std::vector<float>.
class CSVRowTable {
public:
    template <class T>
    class RowView {
    public:
        RowView(T* first, size_t count) : first_(first), count_(count) {}
        T* data() const { return first_; }
        size_t size() const { return count_; }
        bool empty() const { return count_ == 0; }
        T& operator[](size_t i) const { return first_[i]; }
        T& front() const { return first_[0]; }
        T& back() const { return first_[count_ - 1]; }
        T* begin() const { return first_; }
        T* end() const { return first_ + count_; }
        operator std::vector<float>() const { return std::vector<float>(first_, first_ + count_); }
        template <class U>
        bool operator==(const RowView<U>& other) const {
            return std::equal(begin(), end(), other.begin(), other.end());
        }
        bool operator==(const std::vector<float>& other) const {
            return std::equal(begin(), end(), other.begin(), other.end());
        }

    private:
        T* first_;
        size_t count_;
    };
    using Row = RowView<float>;
    using ConstRow = RowView<const float>;

    template <class Table, class R>
    class Iterator {
    public:
        using value_type = R;
        using difference_type = std::ptrdiff_t;
        Iterator(Table* table, size_t index) : table_(table), index_(index) {}
        R operator*() const { return (*table_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

    private:
        Table* table_;
        size_t index_;
    };

    CSVRowTable() = default;
    CSVRowTable(std::initializer_list<std::vector<float>> rows) {
        for (const auto& row : rows) push_back(row);
    }

    size_t size() const { return starts_.size() - 1; }
    bool empty() const { return size() == 0; }
    void clear() {
        values_.clear();
        starts_.assign(1, 0);
    }
    // Room for rows of width values each.
    void reserve(size_t rows, size_t width = 0) {
        starts_.reserve(rows + 1);
        if (width) values_.reserve(rows * width);
    }
    void push_back(const float* first, size_t count) {
        values_.insert(values_.end(), first, first + count);
        starts_.push_back(values_.size());
    }
    void push_back(const std::vector<float>& row) { push_back(row.data(), row.size()); }

    Row operator[](size_t r) { return {values_.data() + starts_[r], starts_[r + 1] - starts_[r]}; }
    ConstRow operator[](size_t r) const { return {values_.data() + starts_[r], starts_[r + 1] - starts_[r]}; }
    Row front() { return (*this)[0]; }
    ConstRow front() const { return (*this)[0]; }
    Row back() { return (*this)[size() - 1]; }
    ConstRow back() const { return (*this)[size() - 1]; }
    Iterator<CSVRowTable, Row> begin() { return {this, 0}; }
    Iterator<CSVRowTable, Row> end() { return {this, size()}; }
    Iterator<const CSVRowTable, ConstRow> begin() const { return {this, 0}; }
    Iterator<const CSVRowTable, ConstRow> end() const { return {this, size()}; }

private:
    std::vector<float> values_;
    std::vector<size_t> starts_ = {0};  // row r is values_[starts_[r], starts_[r + 1])
};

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
    CSVRowTable m_vecHourlyRows;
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
    CSVRowTable m_vecHourlyRows;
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
