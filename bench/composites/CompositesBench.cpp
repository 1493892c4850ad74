// Composites over the embedded store, each beside hand-written statements
// timed in the same run:
// - the compact measure format on 10^4 and 10^5 rows in each annual table
//   with 8 conversion rows, beside the same REPLACE and UPDATE per table,
//   each side from an empty energyimpacts table, taking turns to go first
//   (goal: median ratio at most 1.2);
// - the normalizing units from impact fields on 10^4 and 10^5 rows, beside
//   the UPDATE JOINs of the pairs that do work, each side from no unit values,
//   taking turns to go first (goal: at most 1.5);
// - the normalizing units per impact on 10^4 and 10^5 rows (no pauses), in
//   records per second beside one select of the record's fields and one
//   UPDATE per record (goal: ratio at most 3; tenfold records at most 12x).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "controller/composites/CompactMeasureFormat.h"
#include "controller/weighting/WeightImpacts.h"
#include "platform/StringUtil.h"

namespace fs = std::filesystem;

namespace {

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Exec(DataStore& store, const std::string& sql) { store.executeSQLStatement(sql); }

constexpr int kTechnologies = 100;

// N rows in each annual table over 100 technologies, all "Customer Average",
// and 8 conversion rows (3 of them without an annual column).
void Seed(DataStore& store, int rows) {
    Exec(store, "SET SESSION max_recursive_iterations = 1000000");
    for (const char* table :
         {"annual_sim", "annual_wtd", "energyimpacts", "technologies", "convert_annual_to_energyimpacts"})
        Exec(store, std::string("DELETE FROM ") + table);
    Exec(store, plat::Format("INSERT INTO technologies (id, techid, UnitCalcType1CA, UnitCalcType2CA, UnitCalcType1MA, "
                             "ImpFld1A, ImpFld1B, ImpFld2A, ImpCst1CA, ImpCst2CA, ImpCst1MA) "
                             "WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < %d) "
                             "SELECT n, CONCAT('T', n), 'Calc1-CA', 'Calc2-CA', 'Calc3-MA', 'impact001', 'impact002', "
                             "'impact003', '4', '8', '7' FROM seq",
                             kTechnologies));
    for (const char* table : {"annual_sim", "annual_wtd"})
        Exec(store, plat::Format("INSERT INTO %s (ImpactID, techid, techindex, basecase, impact001, impact002, "
                                 "impact003, base001) "
                                 "WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < %d) "
                                 "SELECT CONCAT('%s-', n), CONCAT('T', n %% %d + 1), n %% %d + 1, 'Customer Average', "
                                 "n %% 17, n %% 5 + 1, n %% 11, n %% 3 + 1 FROM seq",
                                 table, rows, table, kTechnologies, kTechnologies));
    Exec(store,
         "INSERT INTO convert_annual_to_energyimpacts (cmpt_format_col_name, tresk2008_col_name, "
         "tresk2008_divisor_col_name) VALUES ('kwh_savings', 'impact001', 'NULL'), ('kw_savings', 'impact002', "
         "'base001'), ('therm_savings', 'impact003', ''), ('unit1val', 'unit1val', 'NULL'), ('unit2val', 'unit2val', "
         "'NULL'), ('kwh_savings', 'NULL', ''), ('kw_savings', '', ''), ('therm_savings', 'NULL', 'NULL')");
    std::string count;
    store.executeSQLStatement("SELECT COUNT(*) FROM annual_sim", &count);
    if (count != std::to_string(rows)) std::printf("seeding made %s rows, not %d\n", count.c_str(), rows);
}

using bench_support::Median;

void Report(const char* what, const char* unit, int rows, const bench_support::Rounds& r, double goal, bool ok) {
    std::printf("%s, %6d %s: %8.3f s, hand-written %8.3f s, ratio %.2f (%.2f-%.2f over %zu rounds; goal <= %.1f)%s\n",
                what, rows, unit, Median(r.a), Median(r.b), Median(r.ratios),
                *std::min_element(r.ratios.begin(), r.ratios.end()), bench_support::Max(r.ratios), r.ratios.size(),
                goal, ok ? "" : "  FAILED");
}

// Both sides start from an empty energyimpacts table, and take turns going
// first: a REPLACE into a filled table deletes every row it replaces.
void CompactFormat(CGlobal& global, int rows, int rounds) {
    DataStore& store = *global.m_store;
    auto handWritten = [&] {
        Exec(store, "START TRANSACTION");
        for (const char* table : {"annual_sim", "annual_wtd"})
            Exec(store, std::string("REPLACE INTO energyimpacts ( ImpactID,msr_tech_desc,msr_sub_tech_desc,"
                                    "msr_tech_Index )  ( SELECT ImpactID,techid,techid,technologies.id FROM ") +
                            table + " JOIN technologies USING (techid))");
        for (const char* table : {"annual_sim", "annual_wtd"})
            Exec(store, std::string("UPDATE energyimpacts JOIN ") + table +
                            " USING (ImpactID) SET kwh_savings = impact001,kw_savings = impact002/base001,"
                            "therm_savings = impact003,energyimpacts.unit1val = " +
                            table + ".unit1val,energyimpacts.unit2val = " + table + ".unit2val");
        Exec(store, "COMMIT");
    };
    bool ok = true;
    auto program = [&] { ok = compact_format::ConvertT08ToCompactMsrFormat(&global, nullptr, 3) && ok; };
    auto fromEmpty = [&](const std::function<void()>& side) {
        return [&store, side] {
            Exec(store, "DELETE FROM energyimpacts");
            return Seconds(side);
        };
    };
    const bench_support::Rounds r = bench_support::TakeTurns(rounds, fromEmpty(program), fromEmpty(handWritten));
    Report("compact format", "rows per table", rows, r, 1.2, ok);
}

// Both sides start from the same state (no unit values) and take turns
// going first; the median ratio over the rounds is printed.
void ImpactFields(CWeightImpacts& weighter, CGlobal& global, int rows, int rounds) {
    DataStore& store = *global.m_store;
    auto handWritten = [&] {
        const char* join = "UPDATE annual_sim JOIN technologies ON annual_sim.techindex = technologies.id SET ";
        Exec(store, std::string(join) +
                        "unit1val = impact001 * impact002 / ImpCst1CA WHERE UnitCalcType1CA = 'Calc1-CA' AND "
                        "ImpCst1CA != 'na' AND ImpCst1CA != 0 AND basecase = 'Customer Average' AND "
                        "ImpFld1A = 'impact001' AND ImpFld1B = 'impact002'");
        Exec(store, std::string(join) +
                        "unit2val = impact003 / ImpCst2CA WHERE UnitCalcType2CA = 'Calc2-CA' AND ImpCst2CA != 'na' "
                        "AND ImpCst2CA != 0 AND basecase = 'Customer Average' AND ImpFld2A = 'impact003'");
    };
    bool ok = true;
    auto program = [&] {
        ok = weighter.GenNormalizingUnitValuesFromImpField(nullptr, nullptr, nullptr, nullptr, nullptr, false,
                                                           "annual_sim") &&
             ok;
    };
    // Each side from no unit values; both must leave the same values.
    std::string units[2];
    auto fromNoUnits = [&](const std::function<void()>& side, std::string& left) {
        return [&store, side, &left] {
            Exec(store, "UPDATE annual_sim SET unit1val = NULL, unit2val = NULL");
            const double seconds = Seconds(side);
            store.executeSQLStatement("SELECT CONCAT(SUM(unit1val), '/', SUM(unit2val)) FROM annual_sim", &left);
            return seconds;
        };
    };
    const bench_support::Rounds r =
        bench_support::TakeTurns(rounds, fromNoUnits(program, units[0]), fromNoUnits(handWritten, units[1]));
    Report("units from impact fields", "rows", rows, r, 1.5, ok && units[0] == units[1]);
}

double PerImpact(CWeightImpacts& weighter, CGlobal& global, int rows) {
    DataStore& store = *global.m_store;
    const double handWritten = Seconds([&] {
        for (int n = 1; n <= rows; ++n) {
            const std::string id = plat::Format("'annual_sim-%d'", n);
            std::vector<std::vector<std::string>> values;
            store.executeSQLStatement(
                "SELECT impact001, impact002, impact003, techid, basecase FROM annual_sim "
                "WHERE ImpactID = " +
                    id,
                values);
            Exec(store, "UPDATE annual_sim SET unit1val = '1.000000' WHERE ImpactID = " + id);
        }
    });
    bool ok = true;
    const double program = Seconds(
        [&] { ok = weighter.GenNormalizingUnitValues(nullptr, nullptr, nullptr, nullptr, nullptr, false, false); });
    std::printf("units per impact, %6d rows: %8.0f records/s, hand-written %8.0f records/s, ratio %.2f (goal <= 3)%s\n",
                rows, rows / program, rows / handWritten, program / handWritten,
                ok && weighter.m_nLoadedOK == 2 * rows ? "" : "  FAILED");
    return program;
}

}  // namespace

int main() {
    bench_support::TempFolder folder("composites-bench");
    if (folder.Path().empty()) return 1;
    const std::string& root = folder.Path();
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    fs::copy(STORE_TEMPLATE_DIR, root + "/Tresk_v3_0", fs::copy_options::recursive);
    {
        CGlobal global(false, "tresk2008.ini", "tresk2008");
        if (!global.m_store) return 1;
        CWeightImpacts weighter(root + "/Kestrun");
        weighter.SetGlobalPtr(&global);
        weighter.m_iCancelPollPauseMs = 0;
        weighter.m_iUpdatePauseMs = 0;
        double perImpact[2] = {0, 0};
        int i = 0;
        for (int rows : {10000, 100000}) {
            Seed(*global.m_store, rows);
            CompactFormat(global, rows, rows == 10000 ? 9 : 5);
            ImpactFields(weighter, global, rows, 6);
            perImpact[i++] = PerImpact(weighter, global, rows);
        }
        std::printf("units per impact, tenfold records: %.1fx the time (goal <= 12)\n", perImpact[1] / perImpact[0]);
    }
    return 0;
}
