#pragma once
#include <exception>

#include "store/DataStore.h"

// Statements as one unit: rolled back unless committed, so a failed step
// leaves the tables as they were (a failed insert keeps the old row).
class StoreTransaction {
public:
    StoreTransaction(DataStore* store, bool active) : store_(active ? store : nullptr) {
        if (store_) store_->executeSQLStatement("START TRANSACTION");
    }
    ~StoreTransaction() {
        if (!store_) return;
        try {
            store_->executeSQLStatement("ROLLBACK");
        } catch (const std::exception&) {
            // The connection is gone; the server drops the transaction itself.
        }
    }
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    void Commit() {
        if (!store_) return;
        DataStore* store = store_;
        store_ = nullptr;
        store->executeSQLStatement("COMMIT");
    }

private:
    DataStore* store_;
};
