// Rows per second of the store's addRecord beside the same statements sent
// through the MariaDB C API directly, over the same embedded server:
// 330-column annual rows, and 40 KB load-shape blobs. The store should cost
// no more than 1.3 times the direct calls.
#include <mysql.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "platform/StringUtil.h"
#include "store/DataStore.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(const std::function<void()>& work) {
    auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Check(MYSQL* db, int rc) {
    if (rc != 0) {
        std::fprintf(stderr, "direct call failed: %s\n", mysql_error(db));
        std::exit(1);
    }
}

void AppendLiteral(MYSQL* db, std::string& sql, const char* data, size_t length) {
    size_t start = sql.size();
    sql.resize(start + 2 * length + 2);
    sql[start] = '\'';
    size_t written = mysql_real_escape_string(db, &sql[start + 1], data, length);
    sql[start + 1 + written] = '\'';
    sql.resize(start + written + 2);
}

// The statement the store sends for addRecord, built through the C API.
void DirectInsert(MYSQL* db, const FieldMap& fields, const std::string& table, const std::string* blob) {
    std::string sql = "INSERT INTO " + table + " (";
    bool first = true;
    for (const auto& f : fields) {
        if (!first) sql += ", ";
        first = false;
        sql += f.first;
    }
    if (blob) sql += ", LoadShape";
    sql += ") VALUES (";
    first = true;
    for (const auto& f : fields) {
        if (!first) sql += ", ";
        first = false;
        AppendLiteral(db, sql, f.second.data(), f.second.size());
    }
    if (blob) {
        sql += ", ";
        AppendLiteral(db, sql, blob->data(), blob->size());
    }
    sql += ")";
    Check(db, mysql_real_query(db, sql.data(), sql.size()));
}

struct Result {
    double store = 1e30, direct = 1e30;
};

void Report(const char* what, int rows, const Result& r) {
    std::printf("%-34s store %10.0f rows/s   direct %10.0f rows/s   store/direct %.2f\n", what, rows / r.store,
                rows / r.direct, r.store / r.direct);
}

}  // namespace

int main(int argc, char** argv) {
    int rows = argc > 1 ? std::atoi(argv[1]) : 10000;
    bench_support::TempFolder folder("tresk-store-bench");
    if (folder.Path().empty()) return 1;
    const std::string& root = folder.Path();
    fs::copy(STORE_TEMPLATE_DIR, root + "/Tresk_v3_0", fs::copy_options::recursive);
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    {
        std::unique_ptr<DataStore> store(DataStoreFactory().createDataStore("tresk2008.ini", "tresk2008"));
        std::printf("\n");
        MYSQL* db = mysql_init(nullptr);
        mysql_options(db, MYSQL_OPT_USE_EMBEDDED_CONNECTION, nullptr);
        mysql_options(db, MYSQL_SET_CHARSET_NAME, "latin1");
        if (!mysql_real_connect(db, nullptr, nullptr, nullptr, "tresk2008", 0, nullptr, 0)) {
            std::fprintf(stderr, "direct connect failed: %s\n", mysql_error(db));
            return 1;
        }

        // Annual rows: every column of annual_sim, texts then numbers.
        std::vector<std::string> columns = store->getFieldNames("annual_sim");
        std::vector<FieldMap> annual(rows);
        for (int i = 0; i < rows; ++i) {
            for (size_t c = 0; c < columns.size(); ++c)
                annual[i][columns[c]] = c < 28 ? plat::Format("text %zu of row %d", c, i)
                                               : plat::Format("%.6f", i * 0.5 + c);
            annual[i]["ImpactID"] = plat::Format("BENCH-%06d", i);
            annual[i]["time_stamp"] = "2009-03-14 15:07:09";
        }
        // 40 KB blobs with every byte value.
        std::string blob(40 * 1024, '\0');
        for (size_t b = 0; b < blob.size(); ++b) blob[b] = static_cast<char>((b * 131) % 256);
        std::vector<FieldMap> shapes(rows);
        for (int i = 0; i < rows; ++i)
            shapes[i] = {{"loadshapeid", plat::Format("BENCH-%06d", i)},
                         {"ImpactID", plat::Format("BENCH-%06d", i)},
                         {"comment", "bench"}};

        auto clear = [&] {
            store->executeSQLStatement("DELETE FROM annual_sim");
            store->executeSQLStatement("DELETE FROM hourly_sim");
        };
        Result annualResult, blobResult;
        // Alternating rounds; the best of each side counts.
        for (int round = 0; round < 3; ++round) {
            clear();
            annualResult.store = std::min(annualResult.store, Seconds([&] {
                                              for (auto& row : annual) store->addRecord(row, "annual_sim", false);
                                          }));
            clear();
            annualResult.direct = std::min(annualResult.direct, Seconds([&] {
                                               for (auto& row : annual) DirectInsert(db, row, "annual_sim", nullptr);
                                           }));
            clear();
            blobResult.store = std::min(blobResult.store, Seconds([&] {
                                            for (auto& row : shapes)
                                                store->addRecord(row, "hourly_sim", blob.data(),
                                                                 static_cast<int64_t>(blob.size()), false);
                                        }));
            clear();
            blobResult.direct = std::min(blobResult.direct, Seconds([&] {
                                             for (auto& row : shapes) DirectInsert(db, row, "hourly_sim", &blob);
                                         }));
        }
        clear();
        mysql_close(db);
        Report("addRecord, 330-column annual rows", rows, annualResult);
        Report("addRecord, 40 KB blobs", rows, blobResult);

        // "SELECT 1" through the store from this, the main thread, beside the
        // same statement through the C API from a thread of its own (the
        // server's stack look-up is cheap there). Six rounds taking turns
        // to go first; aim: at most 2 times in every round. A round takes
        // some tenths of a second, so that one turn of another program on a
        // shared machine (several ms) does not decide it.
        const int selects = 50000;
        std::string one;
        auto throughStore = [&] {
            return Seconds([&] {
                for (int i = 0; i < selects; ++i) store->executeSQLStatement("SELECT 1", &one);
            });
        };
        auto throughApi = [&] {
            double direct = 0;
            std::thread other([&] {
                mysql_thread_init();
                MYSQL* own = mysql_init(nullptr);
                mysql_options(own, MYSQL_OPT_USE_EMBEDDED_CONNECTION, nullptr);
                if (!mysql_real_connect(own, nullptr, nullptr, nullptr, "tresk2008", 0, nullptr, 0)) std::exit(1);
                direct = Seconds([&] {
                    for (int i = 0; i < selects; ++i) {
                        Check(own, mysql_query(own, "SELECT 1"));
                        mysql_free_result(mysql_store_result(own));
                    }
                });
                mysql_close(own);
                mysql_thread_end();
            });
            other.join();
            return direct;
        };
        const bench_support::Rounds r = bench_support::TakeTurns(6, throughStore, throughApi);
        std::printf("%-34s store %10.0f rows/s   direct %10.0f rows/s   store/direct %.2f (max %.2f over 6 "
                    "rounds; aim <= 2)\n",
                    "SELECT 1 (main thread / own thread)", selects / bench_support::Median(r.a),
                    selects / bench_support::Median(r.b), bench_support::Median(r.ratios), bench_support::Max(r.ratios));
    }
    return 0;
}
