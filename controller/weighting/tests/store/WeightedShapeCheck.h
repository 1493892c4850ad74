#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "controller/results/LoadShape.h"
#include "controller/results/SqlText.h"
#include "controller/results/tests/store/GlobalStoreSupport.h"
#include "platform/StringUtil.h"

// What every weighting must leave behind: each weighted record names load
// shapes (whole building and end use) that the hourly table beside it holds,
// made of exactly the inputs it weighted, and no weighted shape stands
// without the record that names it.
//
// The tests give input k a 1 in the column impact0(k+1) and shapes that are 1
// in hour k+1, so that a weighted record carries its own weights in those
// columns and its shapes must show them hour by hour.
namespace weighted_shape_check {

constexpr int kColumns = 14;

inline std::string Column(int k) { return plat::Format("impact%03d", k + 1); }

// A shape that is 1 in hour (from 0) and 0 elsewhere, stored under id.
inline void AddShape(const std::string& id, int hour, const std::string& table = "hourly_sim") {
    CLoadshapeData shape;
    shape.structInputData.sImpactID = shape.sImpactID = id;
    shape.structInputData.dHourlyData.assign(8760, 0.0);
    shape.structInputData.dHourlyData[static_cast<size_t>(hour)] = 1.0;
    ASSERT_TRUE(results_store_test::Global().LoadLoadShapeTableRecordByCompressingStruct("test", &shape, nullptr, table,
                                                                                         0, true));
}

struct Tables {
    std::string annual, hourly, weighted;  // weighted: the condition that picks weighted rows of annual
};

// The first fault, empty when there is none.
inline std::string Fault(const Tables& t) {
    const auto records = results_store_test::Rows("select ImpactID, LoadshapeID, LoadShapeID_EU from " + t.annual +
                                                  " where " + t.weighted + " order by ImpactID");
    for (const auto& record : records) {
        const std::string& id = record[0];
        for (size_t named = 1; named <= 2; ++named) {
            const std::string& shapeID = record[named];
            if (named == 2 && shapeID.empty()) continue;  // no end-use shape
            CLoadshapeData shape;
            if (shapeID.empty() || !results_store_test::Global().GetLoadShape(shapeID, &shape, nullptr, t.hourly, 0))
                return id + " names " + shapeID + ", which " + t.hourly + " does not hold";
            for (int k = 0; k < kColumns; ++k) {
                const double weight = plat::Atof(
                    results_store_test::Scalar("select ifnull(" + Column(k) + ", 0) from " + t.annual +
                                               " where ImpactID = " + sqltext::Literal(id)));
                const double hour = shape.m_dHourlyData[static_cast<size_t>(k)];
                if (std::fabs(weight - hour) > 1e-5)
                    return id + ": hour " + std::to_string(k + 1) + " of " + shapeID + " is " + std::to_string(hour) +
                           ", the record weighted input " + std::to_string(k + 1) + " with " + std::to_string(weight);
            }
        }
    }
    const auto orphans = results_store_test::Rows(
        "select h.loadshapeid from " + t.hourly + " h where h.loadshapeid regexp '-v(Ex|PGx|SCx|SDx|SGx|N5|N8)-' " +
        "and h.loadshapeid not in (select ImpactID from annual_sim) and h.loadshapeid not in (select concat(ImpactID, "
        "'_EU') from annual_sim) and not exists (select 1 from " +
        t.annual + " a where a.LoadshapeID = h.loadshapeid or a.LoadShapeID_EU = h.loadshapeid)");
    if (!orphans.empty()) return "weighted shape " + orphans.front()[0] + " stands without a record";
    return "";
}

}  // namespace weighted_shape_check
