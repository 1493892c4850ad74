#pragma once
#include <string>
#include <vector>

#include "controller/results/tests/store/GlobalStoreSupport.h"

// The composites tests share the results folder's store: one embedded server
// for the executable, tables emptied by each test that uses them.
namespace composites_test {

using results_store_test::Global;
using results_store_test::Rows;
using results_store_test::Scalar;
using results_store_test::Store;

inline void EmptyTables(const std::vector<std::string>& tables) {
    for (const auto& table : tables) Store().executeSQLStatement("DELETE FROM " + table);
}

}  // namespace composites_test
