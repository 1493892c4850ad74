#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "controller/results/AnnualRecord.h"
#include "controller/results/LoadShape.h"
#include "platform/File.h"
#include "store/DataStore.h"

// The byte buffer that the blob reader takes and owns (the entry's bytes).
using CZipAutoBuffer = std::string;

// The controller's single gateway to the result database: one DataStore,
// created through the store library's factory, and every database operation
// of the controller.
//
// Shared rules: without a store every operation returns its failure value at
// once and logs nothing. Store failures are caught, logged through
// WriteLogLine to the caller's log when the caller's level is above the
// line's threshold (1 for nearly every line), and answered with the failure
// value (false, -1 or the empty text); no exception leaves an operation.
// Values placed into SQL are string literals with "'" and "\" escaped.
class CGlobal {
public:
    // The four settings of the built-in connection; the password has no
    // built-in value.
    struct DefaultConnection {
        std::string database = "tresk2008";
        std::string host = "localhost";
        std::string user = "root";
        std::string password;
    };
    static DefaultConnection& DefaultConnectionSettings();

    // Connects through the built-in settings (iniFile and section ignored) or
    // through the store settings file and section; a failure shows one
    // message box and leaves the object without a store.
    CGlobal(bool useBuiltInConnection, std::string iniFile, std::string section);
    // Takes over a store made elsewhere; null gives an object without a store.
    explicit CGlobal(DataStore* store);
    ~CGlobal();
    CGlobal(const CGlobal&) = delete;
    CGlobal& operator=(const CGlobal&) = delete;

    int32_t ConnectDefaultStore();
    int32_t ConnectMySQLppStore(std::string iniFile, std::string section);

    // --- Annual records

    // Bulk-loads an annual results file (first line skipped, one annual_sim
    // row per line, CR LF) into annual_sim. fileName is the plain path. With
    // replace, the impact's rows are deleted first and duplicates replaced,
    // all in one transaction: a failed load keeps the old row.
    bool LoadImpactsTableRecord(CString fileName, CString impactID, CFile* logFile, bool replace, int logLevel);
    // Replaces the impact's rows of table with record's field map, in one
    // transaction: a failed insert keeps the old row.
    bool LoadImpactsTableRecord(CString impactID, CImpactsTableRecord* record, CFile* logFile, CString table,
                                int logLevel);
    // Reads the impact's one row; with readFieldInfo the record first takes
    // the field types of annual_sim and the field names of table.
    bool GetImpactsTableRecord(CString impactID, CImpactsTableRecord* record, CFile* logFile, CString table,
                               int logLevel, bool readFieldInfo);
    bool GetAnnualRecord(CString impactID, CAnnualRecord* record, CFile* logFile, CString table, int logLevel);
    // Stores nothing.
    bool LoadAnnualRecord(CAnnualRecord* record, CFile* logFile, CString table, int logLevel);
    // Adds fields as one row, replacing a row with the same key.
    bool LoadAnnualRecordMap(std::map<std::string, std::string>& fields, CFile* logFile, CString table, int logLevel);

    // --- Load shapes

    // Stores the bytes of <fileBase>.hourly.zip as the LoadShape blob of the
    // hourly_sim row of loadShapeID. With replaceExisting the old row goes in
    // the same transaction; with deleteFile the file is deleted once the row
    // is stored. False when the file cannot be read or the row not stored.
    bool LoadLoadshapesTableRecord(CString loadShapeID, CString fileBase, CString comment, CFile* logFile,
                                   bool replaceExisting, bool deleteFile, int logLevel);
    // Stores the image the load shape holds (m_pBlob) in the table LoadShapes
    // under its impact ID, then frees the image.
    bool LoadLoadshapesTableRecord(CString comment, CLoadshapeData* loadShape, CFile* logFile, int logLevel,
                                   bool replaceExisting);
    // Zips the load shape's text in memory (entry <sImpactID>.hourly.csv of
    // structInputData) and stores it in table under the load shape's own
    // impact ID.
    bool LoadLoadShapeTableRecordByCompressingStruct(CString comment, CLoadshapeData* loadShape, CFile* logFile,
                                                     CString table, int logLevel, bool replaceExisting);
    bool LoadLoadShapeTableRecordByCompressingStruct(CString comment, CLdShape* loadShape, CFile* logFile,
                                                     CString table, int logLevel, bool replaceExisting);
    // Reads the blob of loadShapeID from table, unzips entry 0 and parses it
    // into the load shape's structInputData and hourly values. Fails unless
    // the text held 8759 or 8760 values.
    bool GetLoadShape(CString loadShapeID, CLoadshapeData* loadShape, CFile* logFile, CString table, int logLevel);
    // The text up to its first CR or LF.
    static CString StripLineEnd(CString text);

    // Reads an unzipped load-shape text (byteCount must equal the buffer's
    // size) into inputData: the ten header lines as lines, each line's fields
    // going to that line's texts (missing fields leave texts empty, surplus
    // fields join the line's last text with ","), then one value per line.
    // The values are sized to 8760 zeros and at most 8760 are stored;
    // valuesRead receives how many value lines the text held.
    static bool ParseBlob(CZipAutoBuffer buffer, unsigned byteCount, LoadShapeInputData* inputData, CFile* logFile,
                          int logLevel, int* valuesRead = nullptr);
    // Reads a NUL-terminated text of the short header (lines 1, 2 and 5 to 10,
    // no load-shape type or demand line) into m_inputData: texts 5 to 9 stay
    // as they are; more than 8770 values fail.
    bool ParseBlob(const char* text, CFile* logFile, int logLevel);
    // Reads a NUL-terminated text into inputData: at most 8760 values are
    // kept, and anything but 8760 fails.
    static bool ParseBlob(const char* text, LoadShapeInputData* inputData, CFile* logFile, int logLevel);

    // --- Columns (table names are the program's own constants)

    bool getFieldTypes(CString table, CStringArray& types, CFile* logFile, int logLevel);
    // Adds or replaces an entry per column; other entries stay.
    bool getFieldTypes(CString table, std::map<std::string, std::string>& types, CFile* logFile, int logLevel);
    bool GetFieldNamesTypes(CString table, std::vector<std::string>& names, std::vector<std::string>& types,
                            CFile* logFile, int logLevel);
    bool GetFieldNames(CString table, CStringArray& names, CFile* logFile, int logLevel);
    // True when column (any case) is a column of table. A name taken from
    // table contents (the technologies field columns) must pass this before
    // it goes into a statement; a name that fails is logged above level 1.
    bool IsColumnOfTable(CString table, CString column, CFile* logFile, int logLevel);

    // --- Single values (-1 or the empty text on failure)

    int CountTableRows(CString table, CFile* logFile, int logLevel);
    CString GetTechIDFromImpactsTableByIndex(int index, CFile* logFile, int logLevel);
    CString GetFieldValFromTableByFieldNameAndIndex(CString fieldName, CString table, int index, CFile* logFile,
                                                    int logLevel);
    CString GetFieldValFromTableByFieldNameAndKeyValue(CString sFieldName, CString table, CString sKeyField,
                                                       CString sKeyValue, CFile* logFile, int logLevel);
    int GetFieldRowCountFromTableByKeyFieldAndKeyValue(CString table, CString keyField, CString keyValue,
                                                       CFile* logFile, int logLevel);
    // True when the delete went through, whether it removed rows or not.
    bool DeleteRecord(CString table, CString keyField, CString keyValue, CFile* logFile, int logLevel);

    // --- One impact as one unit

    // Opens a transaction that the loads and deletes join until EndImpactUnit,
    // so an impact's annual row and its load shapes are stored together or
    // not at all (a kill in between leaves none of them). False, logged above
    // level 1, when it cannot be opened; the loads then run on their own.
    bool BeginImpactUnit(CString impactID, CFile* logFile, int logLevel);
    // Commits what was stored since BeginImpactUnit, or rolls it back. False
    // when the commit fails (then nothing of the unit is stored) or when
    // commit was false.
    bool EndImpactUnit(bool commit, CString impactID, CFile* logFile, int logLevel);

    DataStoreFactory m_dataStoreFactory;
    DataStore* m_store = nullptr;  // owned
    int32_t m_bConnected = 0;
    // Why the store did not start or connect; empty when it did.
    std::string m_strConnectError;
    LoadShapeInputData m_inputData;

private:
    // Whether an operation that wants a transaction of its own opens one:
    // inside an impact unit it joins the unit's.
    bool OwnTransaction(bool wanted) const { return wanted && !m_bInImpactUnit; }
    bool m_bInImpactUnit = false;
    // The impact's one row of table; another row count is logged above level 3.
    bool SelectImpactRow(const CString& table, const CString& impactID, std::vector<std::string>& row,
                         const char* operation, CFile* logFile, int logLevel);
    // Runs "show columns from" table and hands each row's name and type to
    // take, which answers false on an empty text; logs as operation.
    bool ShowColumns(const CString& table, const char* operation,
                     const std::function<bool(const std::string&, const std::string&)>& take, CFile* logFile,
                     int logLevel);
    // Runs a statement that must answer exactly one row; value is its first
    // column. Otherwise logs wrongCountLine(rows) or exceptionLine and empties value.
    bool AskSingleValue(const std::string& statement, std::string& value,
                        const std::function<std::string(int)>& wrongCountLine, const char* exceptionLine,
                        CFile* logFile, int logLevel);
    template <class Shape>
    bool StoreCompressed(CString comment, Shape* loadShape, CFile* logFile, CString table, int logLevel,
                         bool replaceExisting);
};

// Reads <fileBase>.hourly.zip whole into a new[] array that the caller
// delete[]s; null when it cannot be opened or holds 10 bytes or fewer (size
// is then the length found, or untouched when the file did not open).
char* ReadWholeFile(std::string fileBase, int64_t& size);

// Composes the technology-join statements of the normalizing units. Names
// are quoted as identifiers and values written as literals; names that come
// from table contents must pass CGlobal::IsColumnOfTable first.
class CTechJoinQueries {
public:
    CString BuildScaledUpdateQuery(CString table, CString keyColumn, CString keyValue, CString targetColumn,
                                   CString baseCase, CString divisorColumn, CString firstField, CString secondField,
                                   CString firstFieldColumn, CString secondFieldColumn);
    CString BuildRatioUpdateQuery(CString table, CString keyColumn, CString keyValue, CString targetColumn,
                                  CString baseCase, CString divisorColumn, CString field, CString fieldColumn);
    CString BuildCopyUpdateQuery(CString table, CString keyColumn, CString keyValue, CString targetColumn,
                                 CString baseCase, CString sourceColumn);
    CString BuildCountJoinTechQuery(CString table, CString keyColumn, CString keyValue, CString baseCase);
};
