/*
 * Gives the store tests one shared CGlobal, direct SQL access to its database, a way to make
 * inserts fail, and annual_sim lines built from the table's real columns. The store starts on the
 * first call to Global, and the column lists are read once through it. A listener empties the
 * result tables between repeated rounds, since the tests reuse their IDs.
 */
#include "controller/results/tests/store/GlobalStoreSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "controller/results/AnnualRecord.h"
#include "controller/results/tests/ResultsTestSupport.h"
#include "platform/StringUtil.h"
#include "platform/testing/TestSupport.h"

namespace results_store_test {

// The template folder must be in place before CGlobal is built on it. The copy has no overwrite
// option, so it throws if the files already exist. The static runs this once per process.
CGlobal& Global() {
    static std::unique_ptr<CGlobal> global = [] {
        std::filesystem::copy(STORE_TEMPLATE_DIR, testing_support::UserDataRoot() + "/Tresk_v3_0",
                              std::filesystem::copy_options::recursive);
        return std::make_unique<CGlobal>(false, "tresk2008.ini", "tresk2008");
    }();
    return *global;
}

DataStore& Store() { return *Global().m_store; }

namespace {

// The tests store fixed IDs in the one shared database: every round of a
// repeated run starts from the empty tables the first one found.
class EmptyResultTables : public ::testing::EmptyTestEventListener {
public:
    void OnTestIterationStart(const ::testing::UnitTest&, int iteration) override {
        // The first round finds the tables empty, and returning here also avoids starting the
        // store for it.
        if (iteration == 0) return;
        for (const char* table : {"annual_sim", "annual_wtd", "hourly_sim", "hourly_wtd", "LoadShapes"})
            Store().executeSQLStatement(std::string("DELETE FROM ") + table);
    }
};

// Runs during static initialisation, so the listener is in place before the first round.
// GoogleTest takes ownership of it.
[[maybe_unused]] const bool kEmptyResultTables = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new EmptyResultTables);
    return true;
}();

}  // namespace

std::vector<std::vector<std::string>> Rows(const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    Store().executeSQLStatement(sql, rows);
    return rows;
}

std::string Scalar(const std::string& sql) {
    std::string value;
    Store().executeSQLStatement(sql, &value);
    return value;
}

RefuseInserts::RefuseInserts(const std::string& table) : name_("refuse_" + table) {
    // The trigger fails inserts but lets deletes through, so a delete-then-insert breaks halfway.
    // Its name comes from the table, such as refuse_hourly_sim, so only one may exist per table at
    // a time.
    Store().executeSQLStatement("CREATE TRIGGER " + name_ + " BEFORE INSERT ON " + table +
                                " FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
                                "'insert refused by the test'");
}

RefuseInserts::~RefuseInserts() { Store().executeSQLStatement("DROP TRIGGER " + name_); }

namespace {

struct Columns {
    std::vector<std::string> names, types;
    // Every line the tests build follows these: a failure to read them ends
    // the test with the store's reason rather than with empty lines.
    Columns() {
        results_test::TestLog log;
        if (!Global().GetFieldNamesTypes("annual_sim", names, types, log.File(), 2) || names.empty())
            throw std::runtime_error("the columns of annual_sim could not be read: " + log.Text());
    }
};

const Columns& AnnualColumns() {
    // If the constructor throws, the static stays unset and the next call tries again.
    static const Columns columns;
    return columns;
}

}  // namespace

const std::vector<std::string>& AnnualNames() { return AnnualColumns().names; }
const std::vector<std::string>& AnnualTypes() { return AnnualColumns().types; }

// Picks each value by column name first and type second. Column 3, if numeric, holds 3.25, or
// 103.25 with an offset of 100; int and datetime columns ignore both offset and tag.
std::string AnnualLine(const std::string& impactID, const std::string& tag, double offset) {
    std::string line;
    for (size_t i = 0; i < AnnualNames().size(); ++i) {
        const std::string& name = AnnualNames()[i];
        const std::string& type = AnnualTypes()[i];
        if (i > 0) line += ",";
        if (name == "ImpactID")
            line += impactID;
        else if (type == "datetime")
            line += "2010-03-05 14:03:59";
        else if (type.rfind("int", 0) == 0)
            line += "7";
        else if (IsNumericFieldType(type))
            line += plat::Format("%.2f", i + 0.25 + offset);
        else
            line += name + "-" + tag;
    }
    return line;
}

}  // namespace results_store_test
