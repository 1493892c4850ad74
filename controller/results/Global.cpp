/*
 * Moves simulation results between the program and a MySQL database through one DataStore: annual
 * rows, zipped hourly load shapes, column lists, single values and deletes. The store is made or
 * handed over at construction, and m_bConnected records whether there is one. A replacing load
 * goes through a fixed order: open a StoreTransaction, delete the old row, insert the new one,
 * Commit. A std::exception thrown by the store during this work ends as a log line and a false, -1
 * or empty result, so callers must test what they get back. BeginImpactUnit and EndImpactUnit let
 * a caller put several calls into one transaction. CTechJoinQueries touches no database; it
 * returns statement text for its caller to run.
 */
#include "controller/results/Global.h"
#include "controller/results/StoreTransaction.h"

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "controller/identifiers/StringConstants.h"
#include "controller/results/ResultsLog.h"
#include "controller/results/SqlText.h"
#include "platform/zip/Zip.h"
#include "platform/Messages.h"
#include "platform/StringUtil.h"

using results_log::ExceptionText;
using sqltext::Identifier;
using sqltext::Literal;

namespace {

// Upper limit for a load shape image read back from the database. GetLoadShape refuses a longer
// one before it tries to unzip it.
constexpr unsigned kMaxBlobLength = 0xFFFFF;  // 1,048,575 bytes
// Table for the load shapes that arrive as a ready blob in memory. Its rows are keyed by ImpactID,
// whereas the file and compressing forms key theirs by LoadshapeID.
const char* const kObjectFormTable = "LoadShapes";

// " exception: " and the message: the deletion lines put a blank in front.
std::string DeleteExceptionText(const std::exception& e) { return " " + ExceptionText(e); }

// Deletes the rows a replace supersedes. A failure is no error: it is logged
// ("NotRealError") and the insert goes ahead.
void RemoveBeforeReplace(DataStore* store, const std::string& keyColumn, const std::string& key,
                         const std::string& table, const char* what, const std::string& named, CFile* logFile,
                         int logLevel) {
    // The try block sits here and not in the callers so that a failed delete cannot end their
    // transaction block: control comes back and the insert is still tried. The arguments what and
    // named go into the log line and have no effect on which rows are deleted.
    try {
        store->removeRecords({{keyColumn, key}}, table);
    } catch (const std::exception& e) {
        LogAbove(logLevel, 1, logFile,
                 plat::Format("NotRealError Deleting existing record for %s dbase load Failed to "
                              "delete impactID file%s with  %s \r\n",
                              what, named.c_str(), DeleteExceptionText(e).c_str()));
    }
}

}  // namespace

// ------------------------------------------------------------ connection

CGlobal::DefaultConnection& CGlobal::DefaultConnectionSettings() {
    // One instance for the whole process, made on the first call and handed out by reference.
    // Values must be put in before a CGlobal is constructed with useBuiltInConnection, because
    // ConnectDefaultStore reads them at that moment.
    static DefaultConnection settings;
    return settings;
}

// The two strings matter when useBuiltInConnection is false; otherwise they are ignored. A failed
// connection does not throw out of here for a failure in the factory: the object exists with
// m_bConnected 0 and a null m_store, and its loads then return false.
CGlobal::CGlobal(bool useBuiltInConnection, std::string iniFile, std::string section) {
    m_store = nullptr;
    m_bConnected = useBuiltInConnection ? ConnectDefaultStore()
                                        : ConnectMySQLppStore(std::move(iniFile), std::move(section));
}

// Takes ownership: the destructor deletes the store, so the caller must not delete it or give it
// to a second CGlobal. A null pointer gives an object that counts as not connected.
CGlobal::CGlobal(DataStore* store) : m_store(store), m_bConnected(store ? 1 : 0) {}

// Deletes the store whether it came from the factory or from the caller. After a failed connection
// the pointer is null, for which delete does nothing.
CGlobal::~CGlobal() {
    delete m_store;
    m_store = nullptr;
}

namespace {

// Shared ending of both ways to connect. The callable makes the store; an exception and a null
// result are treated alike, with a message box, a null store and 0 as the result. The former
// pointer in store is overwritten and not deleted, so store must not own anything on entry.
template <class Create>
int32_t Connect(DataStore*& store, std::string& error, Create create) {
    DataStore* made = nullptr;
    // Cleared first so that the text left in error belongs to this attempt. It stays empty when
    // create returns null without throwing, and the message box then shows no second line.
    error.clear();
    try {
        made = create();
    } catch (const std::exception& e) {
        error = e.what();
        made = nullptr;
    } catch (...) {
        error = "an unknown error";
        made = nullptr;
    }
    if (!made) {
        MessageBox(
            "bConnected False, Failed To Connect to Tresk2008 database, database loads will "
            "fail" +
                (error.empty() ? std::string() : "\n" + error),
            plat::AppCaption(), MB_OK);
        store = nullptr;
        return 0;
    }
    store = made;
    return 1;
}

}  // namespace

// The lambda delays the factory call until it runs inside Connect's try block, so that a throwing
// factory is reported there and does not escape from a constructor.
int32_t CGlobal::ConnectDefaultStore() {
    const DefaultConnection& s = DefaultConnectionSettings();
    return Connect(m_store, m_strConnectError,
                   [&] { return m_dataStoreFactory.createDataStore(s.database, s.host, s.user, s.password); });
}

int32_t CGlobal::ConnectMySQLppStore(std::string iniFile, std::string section) {
    return Connect(m_store, m_strConnectError,
                   [&] { return m_dataStoreFactory.createMySQLppDataStore(iniFile, section); });
}

// ------------------------------------------------------------ annual records

bool CGlobal::LoadImpactsTableRecord(CString fileName, CString impactID, CFile* logFile, bool replace, int logLevel) {
    if (!m_bConnected) return false;
    const std::string& table = DatabaseNames::AnnualSim;
    try {
        // Opened before the delete so that the delete and the load belong to the same unit of
        // work. Commit is reached after a result of 0; the other ways out of this block leave
        // without it.
        StoreTransaction transaction(m_store, OwnTransaction(replace));
        if (replace) RemoveBeforeReplace(m_store, "ImpactID", impactID, table, "impacts", fileName, logFile, logLevel);
        // LOAD DATA INFILE without LOCAL makes the database server read the file, so fileName has
        // to be a path the server can open. The doubled backslashes leave the two escapes \r and
        // \n in the SQL text for MySQL to decode. Lines must therefore end in CR LF, and the first
        // line is skipped as a header. With replace, MySQL's own REPLACE also covers rows in the
        // file that match an existing unique key, beyond the one impactID deleted above.
        const std::string statement = "LOAD DATA INFILE " + Literal(fileName) + (replace ? " REPLACE" : "") +
                                      " INTO TABLE " + table +
                                      " FIELDS TERMINATED BY ',' LINES TERMINATED BY '\\r\\n' "
                                      "IGNORE 1 LINES";
        const int result = m_store->executeSQLStatement(statement);
        // A result of 0 means success here; any other value is logged and ends the call before the
        // Commit.
        if (result != 0) {
            LogAbove(logLevel, 1, logFile,
                     plat::Format("LoadImpactsTableRecord Failed to load %s with iNumRec = %d \r\n", fileName.c_str(),
                                  result));
            return false;
        }
        transaction.Commit();
        return true;
    } catch (const std::exception& e) {
        // Unlike the other failures of this method, this one is written without consulting
        // logLevel.
        WriteLogLineQuietly(logFile, plat::Format("LoadImpactsTableRecord Failed to load %s with  %s \r\n",
                                                  fileName.c_str(), ExceptionText(e).c_str()));
        return false;
    }
}

// Stores one row from the record's field map. There is no replace switch: the old row for impactID
// is always removed first, inside the same transaction. The impactID argument selects the row to
// delete, while the inserted row takes its values from the map, so the two have to name the same
// impact.
bool CGlobal::LoadImpactsTableRecord(CString impactID, CImpactsTableRecord* record, CFile* logFile, CString table,
                                     int logLevel) {
    if (!m_bConnected) return false;
    try {
        StoreTransaction transaction(m_store, OwnTransaction(true));
        RemoveBeforeReplace(m_store, "ImpactID", impactID, table, "impacts", impactID, logFile, logLevel);
        const int result = m_store->addRecord(record->m_RecordFieldsMap, table, false);
        if (result != 0) {
            LogAbove(logLevel, 1, logFile,
                     plat::Format("LoadImpactsTableRecord Failed to Load impactID =  %s with iNumRec "
                                  "= %d \r\n",
                                  impactID.c_str(), result));
            return false;
        }
        transaction.Commit();
        return true;
    } catch (const std::exception& e) {
        LogAbove(logLevel, 1, logFile,
                 plat::Format("LoadImpactsTableRecord Failed to load impactID =  %s with  %s \r\n", impactID.c_str(),
                              ExceptionText(e).c_str()));
        return false;
    }
}

// Fetches the one row for impactID as text, in column order, for both record readers. No row and
// several rows are failures alike, and row is then left as it was. The log call passes 3 where the
// harder failures pass 1, since a missing impact is a milder event. Exceptions are not caught
// here; both callers call it inside their own try block, after checking the connection.
bool CGlobal::SelectImpactRow(const CString& table, const CString& impactID, std::vector<std::string>& row,
                              const char* operation, CFile* logFile, int logLevel) {
    std::vector<std::vector<std::string>> rows;
    const int count = m_store->executeSQLStatement("select * from " + table + " where ImpactID = " + Literal(impactID),
                                                   rows);
    if (count != 1 || rows.size() != 1) {
        LogAbove(logLevel, 3, logFile,
                 plat::Format("%s Failed to get impactID =  %s with iNumRec = %d \r\n", operation, impactID.c_str(),
                              count));
        return false;
    }
    row = std::move(rows.front());
    return true;
}

bool CGlobal::GetImpactsTableRecord(CString impactID, CImpactsTableRecord* record, CFile* logFile, CString table,
                                    int logLevel, bool readFieldInfo) {
    // Emptied before the connection is checked, so that a failed call cannot leave the values of
    // an earlier impact in the record.
    record->m_saStringValues.clear();
    record->m_aFloatValues.clear();
    if (!m_bConnected) return false;
    try {
        // With readFieldInfo false, the field types already in the record are used. The first read
        // into a record therefore needs true; later reads can pass false and save the two extra
        // queries.
        if (readFieldInfo) {
            if (!getFieldTypes(DatabaseNames::AnnualSim, record->m_saFieldTypes, logFile, logLevel)) {
                LogAbove(logLevel, 1, logFile,
                         plat::Format("GetLoadShape Failed GetFieldTypes for impactID =  %s  \r\n", impactID.c_str()));
                return false;
            }
            record->m_saFieldNames = m_store->getFieldNames(table);
        }
        std::vector<std::string> row;
        if (!SelectImpactRow(table, impactID, row, "GetImpactsTableRecord", logFile, logLevel)) return false;
        // Splits the row by column type into two arrays. Order is kept within each array, but the
        // column's position in the row is not. For a row A, 1.5, 2 whose last two columns have
        // numeric types, m_saStringValues becomes A and m_aFloatValues becomes 1.5 and 2.
        for (size_t c = 0; c < row.size(); ++c) {
            // A row with more columns than known types ends the call without a log line. The
            // values sorted so far stay in the record, so its contents count only when the result
            // is true.
            if (c >= record->m_saFieldTypes.size()) return false;
            if (IsNumericFieldType(record->m_saFieldTypes[c]))
                record->m_aFloatValues.push_back(plat::Atof(row[c]));
            else
                record->m_saStringValues.push_back(row[c]);
        }
        return true;
    } catch (const std::exception& e) {
        LogAbove(logLevel, 1, logFile,
                 plat::Format("GetImpactsTableRecord Failed to get impactID =  %s with  %s \r\n", impactID.c_str(),
                              ExceptionText(e).c_str()));
        return false;
    }
}

// Works like GetImpactsTableRecord but asks the database for no types. The caller must have filled
// m_vecFieldKinds beforehand with one entry per column of the table, where 1 sends the column to
// the float values and any other number sends it to the strings.
bool CGlobal::GetAnnualRecord(CString impactID, CAnnualRecord* record, CFile* logFile, CString table, int logLevel) {
    record->m_vecFloatValues.clear();
    record->m_vecStringValues.clear();
    if (!m_bConnected) return false;
    try {
        std::vector<std::string> row;
        if (!SelectImpactRow(table, impactID, row, "GetAnnualRecord", logFile, logLevel)) return false;
        for (size_t c = 0; c < row.size(); ++c) {
            // The exception is caught at the end of this same method, which turns it into the
            // usual log line and false. The column is reported counting from 1: with five kinds
            // and a row of six columns, the message names column 6.
            if (c >= record->m_vecFieldKinds.size())
                throw std::out_of_range(plat::Format("column %zu of %s has no field kind", c + 1, table.c_str()));
            if (record->m_vecFieldKinds[c] == 1)
                record->m_vecFloatValues.push_back(plat::Atof(row[c]));
            else
                record->m_vecStringValues.push_back(row[c]);
        }
        return true;
    } catch (const std::exception& e) {
        LogAbove(logLevel, 1, logFile,
                 plat::Format("GetAnnualRecord Failed to get impactID =  %s with  %s \r\n", impactID.c_str(),
                              ExceptionText(e).c_str()));
        return false;
    }
}

bool CGlobal::LoadAnnualRecord(CAnnualRecord*, CFile*, CString, int) { return true; }

bool CGlobal::LoadAnnualRecordMap(std::map<std::string, std::string>& fields, CFile* logFile, CString table,
                                  int logLevel) {
    // The ID is needed for the log lines alone. It is looked up with find because operator[] would
    // add an empty ImpactID to the caller's map, and that map is what addRecord receives. Without
    // an ID the insert is still tried.
    auto id = fields.find("ImpactID");
    const std::string impactID = id == fields.end() ? std::string() : id->second;
    if (!m_bConnected) return false;
    try {
        // No old row is deleted and no StoreTransaction is opened here, unlike in the record form
        // of LoadImpactsTableRecord. The last argument to addRecord also differs: true here, false
        // there.
        const int result = m_store->addRecord(fields, table, true);
        if (result != 0) {
            LogAbove(logLevel, 1, logFile,
                     plat::Format("LoadAnnualRecordMap Failed to Load impactID =  %s with iNumRec = "
                                  "%d \r\n",
                                  impactID.c_str(), result));
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        LogAbove(logLevel, 1, logFile,
                 plat::Format("LoadAnnualRecordMap Failed to load impactID =  %s with  %s \r\n", impactID.c_str(),
                              ExceptionText(e).c_str()));
        return false;
    }
}

// ------------------------------------------------------------ load shapes

char* ReadWholeFile(std::string fileBase, int64_t& size) {
    // Opened at the end, so that tellg gives the file's size, and in binary mode, so that the size
    // matches the bytes read. The array returned comes from new[] and belongs to the caller, who
    // must release it with delete[]. Null stands for every failure.
    std::ifstream in(fileBase + DatabaseNames::HourlyZipSuffix, std::ios::binary | std::ios::ate);
    if (!in) return nullptr;
    const std::streamoff end = in.tellg();
    if (end < 0) return nullptr;
    size = static_cast<int64_t>(end);
    // Files of 10 bytes or fewer are refused like unreadable ones. The size argument has already
    // been set by then, so a caller must test the pointer and not the size.
    if (size <= 10) return nullptr;
    in.seekg(0);
    // Held by a unique_ptr until the read has succeeded, so that a short read frees the array;
    // release then passes it to the caller.
    std::unique_ptr<char[]> bytes(new char[static_cast<size_t>(size)]);
    if (!in.read(bytes.get(), static_cast<std::streamsize>(size))) return nullptr;
    return bytes.release();
}

bool CGlobal::LoadLoadshapesTableRecord(CString loadShapeID, CString fileBase, CString comment, CFile* logFile,
                                        bool replaceExisting, bool deleteFile, int logLevel) {
    const std::string& table = DatabaseNames::HourlySim;
    if (!m_bConnected) return false;
    std::unique_ptr<char[]> image;
    try {
        FieldMap fields = {{"LoadshapeID", loadShapeID}, {"comment", comment}};
        int64_t size = 0;
        // Read before the transaction is opened, so a missing zip file ends the call without
        // touching the existing row.
        image.reset(ReadWholeFile(fileBase, size));
        if (!image) {
            LogAbove(logLevel, 1, logFile,
                     plat::Format("LoadLoadshapesTableRecord Failed to read zip file char data from "
                                  "file %s  \r\n",
                                  fileBase.c_str()));
            return false;
        }
        // Set after Commit has returned. An exception from the insert or from Commit leaves it
        // false, which keeps the zip file on disk and becomes the result of the method.
        bool stored = false;
        // This inner block gives database failures their own log line and lets the method carry on
        // to its common ending. The outer catch is for what goes wrong around it, such as a failed
        // allocation while the file is read.
        try {
            StoreTransaction transaction(m_store, OwnTransaction(replaceExisting));
            if (replaceExisting)
                RemoveBeforeReplace(m_store, "LoadshapeID", loadShapeID, table, "loadshape", loadShapeID, logFile,
                                    logLevel);
            m_store->addRecord(fields, table, image.get(), size, false);
            transaction.Commit();
            stored = true;
        } catch (const std::exception& e) {
            LogAbove(logLevel, 1, logFile,
                     plat::Format("LoadLoadShapesTableRecord exception from m_store->addRecord "
                                  "impactID file%s with  %s \r\n",
                                  loadShapeID.c_str(), DeleteExceptionText(e).c_str()));
        }
        image.reset();
        // The file may be the only copy: it goes only once its row is stored.
        if (deleteFile && stored) {
            // The error_code form of remove does not throw for a file system error. A file that
            // cannot be deleted thus leaves the result true, as its row is already stored.
            std::error_code ec;
            std::filesystem::remove(fileBase + DatabaseNames::HourlyZipSuffix, ec);
        }
        return stored;
    } catch (const std::exception& e) {
        LogAbove(logLevel, 1, logFile,
                 plat::Format("LoadLoadshapesTableRecord Failed to load zip file%s with  %s \r\n", fileBase.c_str(),
                              ExceptionText(e).c_str()));
        return false;
    }
}

bool CGlobal::LoadLoadshapesTableRecord(CString comment, CLoadshapeData* loadShape, CFile* logFile, int logLevel,
                                        bool replaceExisting) {
    // Stores a blob the caller has already built in loadShape, with its length in m_iBlobLength.
    // The null check below comes before the transaction, so an object without a blob cannot cause
    // the existing row to be deleted.
    if (!m_bConnected) return false;
    try {
        FieldMap fields = {{"ImpactID", loadShape->sImpactID}, {"comment", comment}};
        if (!loadShape->m_pBlob) {
            LogAbove(logLevel, 1, logFile,
                     plat::Format("LoadLoadshapesTableRecord Failed load Loadshapes w/ char data from "
                                  "memory from ImpactID %s  \r\n",
                                  loadShape->sImpactID.c_str()));
            return false;
        }
        StoreTransaction transaction(m_store, OwnTransaction(replaceExisting));
        if (replaceExisting)
            RemoveBeforeReplace(m_store, "ImpactID", loadShape->sImpactID, kObjectFormTable, "loadshape",
                                loadShape->sImpactID, logFile, logLevel);
        m_store->addRecord(fields, kObjectFormTable, loadShape->m_pBlob, static_cast<int64_t>(loadShape->m_iBlobLength),
                           false);
        transaction.Commit();
        // On success the blob is freed and the object no longer holds one, so a second call with
        // the same object fails at the null check. The memory must come from new[] to match this
        // delete[]. On failure the blob stays with the object, and the caller can try again or
        // free it.
        delete[] loadShape->m_pBlob;
        loadShape->m_pBlob = nullptr;
        loadShape->m_iBlobLength = 0;
        return true;
    } catch (const std::exception& e) {
        LogAbove(logLevel, 1, logFile,
                 plat::Format("LoadLoadshapesTableRecord Failed  load Loadshapes w/ char data from "
                              "memory from ImpactID %s with  %s \r\n",
                              loadShape->sImpactID.c_str(), ExceptionText(e).c_str()));
        return false;
    }
}

// Formats the hourly data as CSV text, zips it in memory and inserts the image, with no file
// involved. Two IDs take part: structInputData.sImpactID names the CSV entry inside the zip, and
// loadShape->sImpactID is the key of the row. The blob pointer of the shape is not touched, as the
// image lives in a local string.
template <class Shape>
bool CGlobal::StoreCompressed(CString comment, Shape* loadShape, CFile* logFile, CString table, int logLevel,
                              bool replaceExisting) {
    if (loadShape->structInputData.sImpactID.empty()) {
        LogAbove(logLevel, 1, logFile,
                 "Failed LoadLoadShapeTableRecordByCompressingStruct,structInputData.sImpactID Was "
                 "Empty   \r\n");
        return false;
    }
    CString text;
    loadShape->FormatLoadShapeText(loadShape->structInputData, text, logFile, logLevel, true);
    std::string image;
    // A failed zip is recorded as an empty image. It is reported further down, after the
    // connection check, so an unconnected object returns false without that log line.
    if (!plat::BuildSingleEntryZip(lsc::HourlyCsvName(loadShape->structInputData.sImpactID), text,
                                   plat::kZipDefaultLevel, image))
        image.clear();
    // Set before the connection is tested, so the caller learns the compressed size even when
    // nothing can be stored. It is 0 when zipping failed.
    loadShape->m_iBlobLength = static_cast<int>(image.size());
    if (!m_bConnected) return false;
    const CString& impactID = loadShape->sImpactID;
    try {
        FieldMap fields = {{"LoadshapeID", impactID}, {"comment", comment}};
        if (image.empty()) {
            LogAbove(logLevel, 1, logFile,
                     plat::Format("LoadLoadShapeTableRecordByCompressingStruct Failed load Loadshapes "
                                  "w/ char data from memory from ImpactID %s  \r\n",
                                  impactID.c_str()));
            return false;
        }
        // Separates a failed insert from the failures around it, so that the log tells the two
        // apart. Both lead to false.
        try {
            StoreTransaction transaction(m_store, OwnTransaction(replaceExisting));
            if (replaceExisting)
                RemoveBeforeReplace(m_store, "LoadshapeID", impactID, table, "loadshape", impactID, logFile, logLevel);
            m_store->addRecord(fields, table, image.data(), static_cast<int64_t>(image.size()), false);
            transaction.Commit();
        } catch (const std::exception& e) {
            LogAbove(logLevel, 1, logFile,
                     plat::Format("LoadLoadShapeTableRecordByCompressingStruct addRecord Failed to "
                                  "load impactID =  %s with  %s \r\n",
                                  impactID.c_str(), ExceptionText(e).c_str()));
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        LogAbove(logLevel, 1, logFile,
                 plat::Format("LoadLoadShapeTableRecordByCompressingStruct Failed  load Loadshapes w/ "
                              "char data from memory from ImpactID %s with  %s \r\n",
                              impactID.c_str(), ExceptionText(e).c_str()));
        return false;
    }
}

// The template is defined in this source file, so each shape type needs a plain overload here to
// be usable from elsewhere. A further type would have to offer structInputData, sImpactID,
// m_iBlobLength and FormatLoadShapeText with the same meaning.
bool CGlobal::LoadLoadShapeTableRecordByCompressingStruct(CString comment, CLoadshapeData* loadShape, CFile* logFile,
                                                          CString table, int logLevel, bool replaceExisting) {
    return StoreCompressed(std::move(comment), loadShape, logFile, std::move(table), logLevel, replaceExisting);
}

bool CGlobal::LoadLoadShapeTableRecordByCompressingStruct(CString comment, CLdShape* loadShape, CFile* logFile,
                                                          CString table, int logLevel, bool replaceExisting) {
    return StoreCompressed(std::move(comment), loadShape, logFile, std::move(table), logLevel, replaceExisting);
}

bool CGlobal::GetLoadShape(CString loadShapeID, CLoadshapeData* loadShape, CFile* logFile, CString table,
                           int logLevel) {
    // Filled with zeros before anything can fail, so the caller finds a full year of values in
    // m_dHourlyData whatever the result. A false result means zeros there, not the values of an
    // earlier load shape.
    loadShape->m_dHourlyData.assign(kHoursPerYear, 0.0);
    if (!m_bConnected || !m_store) return false;
    const char* id = loadShapeID.c_str();
    std::unique_ptr<char[]> image;
    try {
        char* buffer = nullptr;
        unsigned int length = 0;
        const unsigned int rows = m_store->getSingleLoadShape(loadShapeID, table, &buffer, length);
        // Takes over the buffer at once, before the row count is looked at, so that every return
        // below frees it. This relies on getSingleLoadShape allocating with new[].
        image.reset(buffer);
        if (rows != 1) {
            LogAbove(logLevel, 2, logFile,
                     plat::Format("GetLoadShape Failed to get loadshape impactID =  %s with iNumRec = "
                                  "%d \r\n",
                                  id, static_cast<int>(rows)));
            return false;
        }
        // Tested before the pointer and before unzipping: an empty image and one above
        // kMaxBlobLength are both refused. A length of 1,048,575 still passes; 1,048,576 does not.
        if (length == 0 || length > kMaxBlobLength) {
            LogAbove(logLevel, 1, logFile,
                     plat::Format("GetLoadShape Failed returned bad buffer length = %d impactID =  %s "
                                  " \r\n",
                                  static_cast<int>(length), id));
            return false;
        }
        if (!image) {
            LogAbove(logLevel, 1, logFile,
                     plat::Format("m_store->getSingleLoadShape, Failed returned bad buffer pointer  "
                                  "impactID =  %s  \r\n",
                                  id));
            return false;
        }
        CZipAutoBuffer entry;
        std::string zipError;
        // Each status has its own log line, which shows whether the blob was no zip at all, a zip
        // without an entry, or an entry that could not be read completely. Only Ok goes on to the
        // parser.
        switch (plat::ExtractFirstZipEntry(image.get(), length, entry, &zipError)) {
            case plat::ZipExtractStatus::Ok:
                break;
            case plat::ZipExtractStatus::NotAnArchive:
                LogAbove(logLevel, 1, logFile,
                         plat::Format("GetLoadShape Failed Zip.Open(mf) for impactID = %s \r\n", id));
                return false;
            case plat::ZipExtractStatus::NoEntry:
                LogAbove(logLevel, 1, logFile,
                         plat::Format("GetLoadShape Failed Zip.OpenFile(0) for impactID = %s \r\n", id));
                return false;
            case plat::ZipExtractStatus::ShortRead:
                LogAbove(logLevel, 1, logFile,
                         plat::Format("GetLoadShape Failed no exception thrown ,caught with zip read "
                                      "for ImpactID =  %s with  %s \r\n",
                                      id, zipError.c_str()));
                return false;
        }
        // The compressed image is no longer needed once the entry is unpacked, so it is freed
        // before the parser builds its own data.
        image.reset();
        // Taken before the call below because entry is moved into ParseBlob; asking for the size
        // within the same argument list could read it after the move.
        const unsigned size = static_cast<unsigned>(entry.size());
        int count = 0;
        if (!ParseBlob(std::move(entry), size, &loadShape->structInputData, logFile, logLevel, &count)) {
            LogAbove(logLevel, 1, logFile, plat::Format("GetLoadShape Failed ParseBlob for impactID = %s \r\n", id));
            return false;
        }
        // A year that is one hour short is accepted as well as a full one. With 8760 hours in a
        // year, counts of 8760 and 8759 pass and 8758 fails. ParseBlob has already been given
        // structInputData by then, so after a failure here that member may hold new data while
        // m_dHourlyData is still zeros.
        if (count != kHoursPerYear && count != kHoursPerYear - 1) {
            LogAbove(logLevel, 1, logFile,
                     plat::Format("GetLoadShape Failed to get 8760 values for 8760 data, n =  %d for "
                                  "impactID = %s \r\n",
                                  count, id));
            return false;
        }
        const std::vector<double>& values = loadShape->structInputData.dHourlyData;
        // With 8759 values the loop stops one short, and the last hour keeps the 0.0 it was given
        // at the start.
        for (int h = 0; h < count && h < kHoursPerYear; ++h) loadShape->m_dHourlyData[h] = values[h];
        return true;
    } catch (const std::exception& e) {
        LogAbove(logLevel, 1, logFile,
                 plat::Format("GetLoadShape Failed to get loadshape for impactID =  %s with  %s \r\n", id,
                              ExceptionText(e).c_str()));
        return false;
    }
}

// Cuts at the first CR or LF, not just at the end of the text, so later lines are dropped too:
// "12,5\r\nnext" becomes "12,5". Text without a line end comes back unchanged.
CString CGlobal::StripLineEnd(CString text) {
    const size_t end = text.find_first_of("\r\n");
    if (end != std::string::npos) text.erase(end);
    return text;
}

// ------------------------------------------------------------ columns

bool CGlobal::ShowColumns(const CString& table, const char* operation,
                          const std::function<bool(const std::string&, const std::string&)>& take, CFile* logFile,
                          int logLevel) {
    // Runs "show columns" and passes the name and type of each column to take, in table order.
    // When take returns false the walk stops and the result is false, but whatever take has
    // already stored stays with the caller. The test is on m_store itself, as that is the pointer
    // used here.
    if (!m_store) return false;
    try {
        const std::string statement = "show columns from " + table;
        std::vector<std::vector<std::string>> rows;
        const int count = m_store->executeSQLStatement(statement, rows);
        // A table without columns does not exist, so an empty answer is a failure and not an empty
        // list.
        if (rows.empty()) {
            LogAbove(logLevel, 1, logFile,
                     plat::Format("%s Failed to get Table =  %s with iNumRec = %d  sqlQuery = %s \r\n", operation,
                                  table.c_str(), count, statement.c_str()));
            return false;
        }
        // Stands in for a cell that a short row lacks. As a named string it lets both sides of the
        // conditional be references, so no cell is copied. The callbacks in this file refuse an
        // empty type, so a row without one ends the walk.
        static const std::string none;
        for (const auto& row : rows) {
            if (!take(row.size() > 0 ? row[0] : none, row.size() > 1 ? row[1] : none)) {
                LogAbove(logLevel, 1, logFile,
                         plat::Format("%s Failed with empty strings for fieldtypes for table =  %s "
                                      "\r\n",
                                      operation, table.c_str()));
                return false;
            }
        }
        return true;
    } catch (const std::exception& e) {
        LogAbove(logLevel, 1, logFile,
                 plat::Format("%s Failed to get Table =  %s with  %s \r\n", operation, table.c_str(),
                              ExceptionText(e).c_str()));
        return false;
    }
}

// Gives the types in column order, so entry c belongs to column c of a "select *" on the same
// table. GetImpactsTableRecord depends on that match when it sorts a row's values.
bool CGlobal::getFieldTypes(CString table, CStringArray& types, CFile* logFile, int logLevel) {
    types.clear();
    return ShowColumns(
        table, "getFieldTypes",
        [&](const std::string&, const std::string& type) {
            if (type.empty()) return false;
            types.push_back(type);
            return true;
        },
        logFile, logLevel);
}

// Unlike the list form, this one does not clear its result first: entries for other names stay,
// and an entry with the same name is overwritten. Pass an empty map to get the columns of one
// table alone.
bool CGlobal::getFieldTypes(CString table, std::map<std::string, std::string>& types, CFile* logFile, int logLevel) {
    return ShowColumns(
        table, "getFieldTypes",
        [&](const std::string& name, const std::string& type) {
            if (name.empty() || type.empty()) return false;
            types[name] = type;
            return true;
        },
        logFile, logLevel);
}

// When the result is true, names and types have the same length and entry i of each describes the
// same column. After a false result that does not hold, and neither list should be indexed by the
// other's size.
bool CGlobal::GetFieldNamesTypes(CString table, std::vector<std::string>& names, std::vector<std::string>& types,
                                 CFile* logFile, int logLevel) {
    names.clear();
    types.clear();
    return ShowColumns(
        table, "GetFieldNamesTypes",
        [&](const std::string& name, const std::string& type) {
            if (name.empty()) return false;
            names.push_back(name);  // kept even when the type turns out empty
            if (type.empty()) return false;
            types.push_back(type);
            return true;
        },
        logFile, logLevel);
}

bool CGlobal::GetFieldNames(CString table, CStringArray& names, CFile* logFile, int logLevel) {
    names.clear();
    if (!m_bConnected) return false;
    try {
        for (auto& name : m_store->getFieldNames(table)) names.push_back(std::move(name));
        return true;
    } catch (const std::exception& e) {
        LogAbove(logLevel, 1, logFile,
                 plat::Format("GetFieldNames Failed to load table named  %s with  %s \r\n", table.c_str(),
                              ExceptionText(e).c_str()));
        return false;
    }
}

// Guards statements that are put together from a column name. The comparison ignores case, as
// MySQL does for column names. An empty name is refused without a query, and a failed lookup of
// the names counts as a no, so the caller skips its statement in both cases.
bool CGlobal::IsColumnOfTable(CString table, CString column, CFile* logFile, int logLevel) {
    if (!m_bConnected) return false;
    CStringArray names;
    if (!column.empty() && GetFieldNames(table, names, logFile, logLevel)) {
        for (const auto& name : names)
            if (plat::EqualsNoCase(name, column)) return true;
    }
    LogAbove(logLevel, 1, logFile,
             plat::Format("IsColumnOfTable: \"%s\" is not a column of table %s, statement skipped \r\n", column.c_str(),
                          table.c_str()));
    return false;
}

// ------------------------------------------------------------ single values

bool CGlobal::AskSingleValue(const std::string& statement, std::string& value,
                             const std::function<std::string(int)>& wrongCountLine, const char* exceptionLine,
                             CFile* logFile, int logLevel) {
    // Runs a statement that must yield exactly one row. The two messages come from the caller:
    // wrongCountLine is called with the row count when that is not 1, and exceptionLine is a
    // format that must hold a single %s for the exception text. The connection is not checked
    // here, so callers do that first.
    try {
        const int rows = m_store->executeSQLStatement(statement, &value);
        if (rows == 1) return true;
        LogAbove(logLevel, 1, logFile, wrongCountLine(rows));
    } catch (const std::exception& e) {
        LogAbove(logLevel, 1, logFile, plat::Format(exceptionLine, ExceptionText(e).c_str()));
    }
    // Reached on failure alone. Clearing the value lets the callers that return a string ignore
    // the bool: they hand back the empty string.
    value.clear();
    return false;
}

namespace {

// The value goes through Literal, while the field name is inserted as given and so has to be the
// name of a column. The text starts with a blank and can be appended directly to a table name.
std::string KeyCondition(const CString& keyField, const CString& keyValue) {
    return " where " + keyField + " = " + Literal(keyValue);
}

}  // namespace

// Returns -1 on failure, so that it can be told from an empty table, which gives 0. Callers must
// test for a negative number before using the count.
int CGlobal::CountTableRows(CString table, CFile* logFile, int logLevel) {
    if (!m_bConnected) return -1;
    std::string value;
    if (!AskSingleValue(
            "select count(*) from " + table, value,
            [&](int rows) {
                return plat::Format(
                    "CGlobal::CountTableRows Failed to count Table Rows for table "
                    "=  %s with incorrect number records returned iNumRec = %d \r\n",
                    table.c_str(), rows);
            },
            "CGlobal::CountTableRows Failed to count rows  with exception =  %s \r\n", logFile, logLevel))
        return -1;
    return plat::Atoi(value);
}

// The index counts from 0, as the first number after limit is how many rows to skip: index 5 gives
// "limit 5 ,1", the sixth row. An index past the end yields no row, which is logged and returned
// as an empty string, the same as an empty techid.
CString CGlobal::GetTechIDFromImpactsTableByIndex(int index, CFile* logFile, int logLevel) {
    if (!m_bConnected) return {};
    std::string value;
    AskSingleValue(
        "select techid from " + DatabaseNames::AnnualSim + plat::Format(" limit %d ,1", index), value,
        [](int rows) {
            return plat::Format(
                "GetTechIDFromImpactsTableByIndex Failed  incorrect number records "
                "returned iNumRec = %d \r\n",
                rows);
        },
        "CGlobal::GetTechIDFromImpactsTableByIndex Failed   with exception =  %s \r\n", logFile, logLevel);
    return value;
}

// Does the same for any column and table. A row that is missing and a field that is empty both
// come back as an empty string; the log line is what tells them apart.
CString CGlobal::GetFieldValFromTableByFieldNameAndIndex(CString fieldName, CString table, int index, CFile* logFile,
                                                         int logLevel) {
    if (!m_bConnected) return {};
    std::string value;
    AskSingleValue(
        "select " + fieldName + " from " + table + plat::Format(" limit %d ,1", index), value,
        [](int rows) {
            return plat::Format(
                "GetFieldValFromTableByFieldNameAndIndex Failed  incorrect number "
                "records returned iNumRec = %d \r\n",
                rows);
        },
        "CGlobal::GetFieldValFromTableByFieldNameAndIndex Failed   with exception =  %s \r\n", logFile, logLevel);
    return value;
}

// The key must match exactly one row. With two matches the result is an empty string and a log
// line with the count, not the value from the first row.
CString CGlobal::GetFieldValFromTableByFieldNameAndKeyValue(CString sFieldName, CString table, CString sKeyField,
                                                            CString sKeyValue, CFile* logFile, int logLevel) {
    if (!m_bConnected) return {};
    std::string value;
    AskSingleValue(
        "select " + sFieldName + " from " + table + KeyCondition(sKeyField, sKeyValue), value,
        [&](int rows) {
            return plat::Format(
                "GetFieldValFromTableByFieldNameAndKeyValue Failed,incorrect num "
                "records returned iNumRec = %d sFieldName = %s sKeyField = %s "
                "sKeyValue = %s\r\n",
                rows, sFieldName.c_str(), sKeyField.c_str(), sKeyValue.c_str());
        },
        "CGlobal::GetFieldValFromTableByFieldNameAndKeyValue Failed   with exception =  %s \r\n", logFile, logLevel);
    return value;
}

// Here no match is a regular answer, 0, because count(*) always yields one row. A failure gives
// -1. This makes it the call to use for asking whether a key exists, where the value getter above
// would log an error.
int CGlobal::GetFieldRowCountFromTableByKeyFieldAndKeyValue(CString table, CString keyField, CString keyValue,
                                                            CFile* logFile, int logLevel) {
    if (!m_bConnected) return -1;
    std::string value;
    if (!AskSingleValue(
            "select count(*) from " + table + KeyCondition(keyField, keyValue), value,
            [](int rows) {
                return plat::Format(
                    "GetFieldRowCountFromTableByKeyFieldAndKeyValue Failed "
                    "incorrect number records returned iNumRec = %d \r\n",
                    rows);
            },
            "CGlobal::GetFieldRowCountFromTableByKeyFieldAndKeyValue Failed with exception =  %s "
            "\r\n",
            logFile, logLevel))
        return -1;
    return plat::Atoi(value);
}

bool CGlobal::DeleteRecord(CString table, CString keyField, CString keyValue, CFile* logFile, int logLevel) {
    if (!m_bConnected) return false;
    try {
        const int result = m_store->executeSQLStatement("delete from " + table + KeyCondition(keyField, keyValue));
        // Results 0 and 1 both count as success. For any other result the statement has already
        // run, so false does not mean that the table is unchanged.
        if (result != 0 && result != 1) {
            LogAbove(logLevel, 1, logFile,
                     plat::Format("DeleteRecord Failed  incorrect number records returned iNumRec = "
                                  "%d \r\n",
                                  result));
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        LogAbove(logLevel, 1, logFile,
                 plat::Format("CGlobal::DeleteRecord Failed   with exception =  %s \r\n", ExceptionText(e).c_str()));
        return false;
    }
}

// ------------------------------------------------------------ impact units

bool CGlobal::BeginImpactUnit(CString impactID, CFile* logFile, int logLevel) {
    // Units do not nest. MySQL commits an open transaction when it meets START TRANSACTION, so a
    // second start would make the first half of a unit permanent; the flag prevents that. A
    // refused call leaves the running unit as it is and writes no log line.
    if (!m_bConnected || m_bInImpactUnit) return false;
    try {
        m_store->executeSQLStatement("START TRANSACTION");
        // Set after the statement has succeeded, so a failed start leaves no unit for
        // EndImpactUnit to close.
        m_bInImpactUnit = true;
        return true;
    } catch (const std::exception& e) {
        LogAbove(logLevel, 1, logFile,
                 plat::Format("BeginImpactUnit Failed for impactID =  %s with  %s \r\n", impactID.c_str(),
                              ExceptionText(e).c_str()));
        return false;
    }
}

// True means that the unit was committed. A rollback that worked returns false too, as does a call
// without an open unit, so the result says whether the data is stored and not whether the call
// went well.
bool CGlobal::EndImpactUnit(bool commit, CString impactID, CFile* logFile, int logLevel) {
    if (!m_bInImpactUnit) return false;
    // Cleared before the statement runs, so the unit is over even when COMMIT or ROLLBACK throws,
    // and the next BeginImpactUnit is not blocked by it.
    m_bInImpactUnit = false;
    try {
        m_store->executeSQLStatement(commit ? "COMMIT" : "ROLLBACK");
        return commit;
    } catch (const std::exception& e) {
        LogAbove(logLevel, 1, logFile,
                 plat::Format("EndImpactUnit Failed to %s impactID =  %s with  %s \r\n",
                              commit ? "commit" : "roll back", impactID.c_str(), ExceptionText(e).c_str()));
        // After a failed COMMIT the transaction may still be open on the connection, and later
        // statements would join it; the ROLLBACK closes it. A failed ROLLBACK is not tried a
        // second time.
        if (commit) {
            try {
                m_store->executeSQLStatement("ROLLBACK");
            } catch (const std::exception&) {
                // The connection is gone; the server drops the transaction itself.
            }
        }
        return false;
    }
}

// ------------------------------------------------------------ technology joins

namespace {

// Start of the UPDATE statements below: it joins the given table to the technologies table where
// techindex equals id, and ends in " = " so that the builder can append the expression. Other
// columns are written without a table name, so each must exist in just one of the two tables, or
// MySQL reports it as ambiguous.
std::string JoinHead(const CString& table, const CString& targetColumn) {
    const std::string t = Identifier(table);
    const std::string tech = Identifier(DatabaseNames::Technologies);
    return "UPDATE " + t + " JOIN " + tech + " ON " + t + "." + Identifier("techindex") + " = " + tech + "." +
           Identifier("id") + " SET " + Identifier(targetColumn) + " = ";
}

std::string Equals(const CString& column, const CString& value) { return Identifier(column) + " = " + Literal(value); }

// Leaves out rows whose divisor is the text 'na' or zero. Without this, MySQL would give NULL for
// a division by zero and the UPDATE would write that to the target. The text starts with AND, so
// it has to follow another condition.
std::string DivisorConditions(const CString& divisorColumn) {
    return " AND " + Identifier(divisorColumn) + " != 'na' AND " + Identifier(divisorColumn) + " != 0";
}

}  // namespace

// Sets the target to first * second / divisor. Each field argument is used twice: as the column to
// read, and as the text that the matching field column must contain. With firstField cap,
// secondField hrs and divisorColumn d, the target becomes cap * hrs / d in the rows whose
// firstFieldColumn says 'cap' and whose secondFieldColumn says 'hrs'. Rows that name other fields
// need a statement of their own.
CString CTechJoinQueries::BuildScaledUpdateQuery(CString table, CString keyColumn, CString keyValue,
                                                 CString targetColumn, CString baseCase, CString divisorColumn,
                                                 CString firstField, CString secondField, CString firstFieldColumn,
                                                 CString secondFieldColumn) {
    return JoinHead(table, targetColumn) + Identifier(firstField) + " * " + Identifier(secondField) + " / " +
           Identifier(divisorColumn) + " WHERE " + Equals(keyColumn, keyValue) + DivisorConditions(divisorColumn) +
           " AND " + Equals("basecase", baseCase) + " AND " + Equals(firstFieldColumn, firstField) + " AND " +
           Equals(secondFieldColumn, secondField);
}

// The form with one factor: the target becomes field / divisor, in rows whose fieldColumn holds
// the name of that field. The divisor conditions are the same as in the scaled form.
CString CTechJoinQueries::BuildRatioUpdateQuery(CString table, CString keyColumn, CString keyValue,
                                                CString targetColumn, CString baseCase, CString divisorColumn,
                                                CString field, CString fieldColumn) {
    return JoinHead(table, targetColumn) + Identifier(field) + " / " + Identifier(divisorColumn) + " WHERE " +
           Equals(keyColumn, keyValue) + DivisorConditions(divisorColumn) + " AND " + Equals("basecase", baseCase) +
           " AND " + Equals(fieldColumn, field);
}

// Copies a column without dividing, so a zero in the source is copied like any other value and
// just 'na' is left out. Nothing here depends on a column that names the field, so every row with
// the key and base case qualifies.
CString CTechJoinQueries::BuildCopyUpdateQuery(CString table, CString keyColumn, CString keyValue, CString targetColumn,
                                               CString baseCase, CString sourceColumn) {
    return JoinHead(table, targetColumn) + Identifier(sourceColumn) + " WHERE " + Equals(keyColumn, keyValue) +
           " AND " + Identifier(sourceColumn) + " != 'na' AND " + Equals("basecase", baseCase);
}

// USING needs a techid column in both tables and pairs the rows in which it is equal. The answer
// is one row with one number, 0 when nothing matches.
CString CTechJoinQueries::BuildCountJoinTechQuery(CString table, CString keyColumn, CString keyValue,
                                                  CString baseCase) {
    return "SELECT COUNT(*) FROM " + Identifier(table) + " JOIN " + Identifier(DatabaseNames::Technologies) +
           " USING (" + Identifier("techid") + ") WHERE " + Equals(keyColumn, keyValue) + " AND " +
           Equals("basecase", baseCase);
}
