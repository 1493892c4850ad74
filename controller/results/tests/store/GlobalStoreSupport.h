#pragma once
#include <string>
#include <vector>

#include "controller/results/Global.h"

// The embedded store starts once per process: every test of this executable
// shares one CGlobal over the database "tresk2008" in the process's per-user
// folder, made on first use from the installation folder of data/.
namespace results_store_test {

CGlobal& Global();
DataStore& Store();

// Rows of a statement, straight from the store.
std::vector<std::vector<std::string>> Rows(const std::string& sql);
std::string Scalar(const std::string& sql);

// A trigger that refuses every insert into table while it lives.
class RefuseInserts {
public:
    explicit RefuseInserts(const std::string& table);
    ~RefuseInserts();

private:
    std::string name_;
};

// The columns of annual_sim in table order with their types.
const std::vector<std::string>& AnnualNames();
const std::vector<std::string>& AnnualTypes();

// One annual_sim line as the load-shape processor writes it: every column in
// table order, comma-separated. Numeric columns hold <column index>.25 +
// offset, text columns their name and tag.
std::string AnnualLine(const std::string& impactID, const std::string& tag, double offset = 0);

}  // namespace results_store_test
