/*
 * Builds the SQL that reads the energy impacts of one measure, as lines of text plus the values
 * bound to them. ImpactStatement first binds what the request needs and keeps the placeholders,
 * then goes one of two ways: a plain SELECT over the impact table, or a Union of four SELECTs that
 * join an interactive-effects table. The request's two predicates steer it: one decides whether
 * the shown scales are bound, the other which way is taken. Nothing is run here.
 */
#include "browser/core/ImpactQuery.h"

#include <iterator>

#include "browser/core/SupportTables.h"
#include "platform/StringUtil.h"

namespace mirvane {

namespace {

// Used by the plain SELECT alone; the IE members list their columns themselves because the
// building codes come from another table there. Each entry ends in a comma, so more columns must
// follow.
const char* const kEnImpactColumns[] = {"\"EnImpact\".\"Index\",",    "\"EnImpact\".\"EnergyImpactID\",",
                                        "\"EnImpact\".\"Version\",",  "\"EnImpact\".\"VersionSrc\",",
                                        "\"EnImpact\".\"LastMod\",",  "\"EnImpact\".\"IOU\",",
                                        "\"EnImpact\".\"BldgType\",", "\"EnImpact\".\"BldgVint\",",
                                        "\"EnImpact\".\"BldgHVAC\",", "\"EnImpact\".\"BldgLoc\",",
                                        "\"EnImpact\".\"NormUnit\",", "\"EnImpact\".\"NumUnits\",",
                                        "\"EnImpact\".\"MeasArea\",", "\"EnImpact\".\"ScalBasis\","};
const char* const kExtended[] = {
    "\"Measures\".\"Description\",\"Measures\".\"VersionSrc\",\"Measures\".\"MeasImpactType\",\"Measures\".\"EUL_ID\","
    " ",
    "\"Measures\".\"MeasDesc\",\"Measures\".\"StdDesc\",\"Measures\".\"BaseDesc\", "};
// Has to be the last part of a column list: its final entry carries no comma, so FROM must come
// next.
const char* const kDescriptions[] = {
    "\"SubSector\".\"Name\" AS \"BldgType_desc\", \"BldgVint\".\"Description\" AS \"BldgVint_desc\",",
    "\"Location\".\"Description\" AS \"BldgLoc_desc\", \"IOU\".\"Name\" AS \"IOUname\""};
// Names output columns without a table, which is the form a Union can be sorted by. The semicolon
// ends the statement, so nothing may be added after it.
const char* const kOrderBy = "ORDER BY \"IOU\", \"BldgType\", \"BldgVint\", \"BldgHVAC\", \"BldgLoc\"; ";

}  // namespace

// A "Scaled" measure of the server gives false: its scales are then read from the joined Measures
// row, and binding the shown ones would leave parameters the text never mentions.
bool ImpactRequest::ShownScalesApply() const { return (calcType == "Scaled" && local) || calcType == "ScaledDirectIE"; }

bool ImpactRequest::ReadsIeTable() const { return calcType == "DirectIE" || calcType == "ScaledDirectIE"; }

// Asks the catalog, so an absent table gives zero rows instead of an error. The name is compared
// as a value here and can be bound; it must match the stored name in case.
Statement IeTableExistsStatement(const std::string& table) {
    return {{"SELECT 1 FROM pg_catalog.pg_tables WHERE schemaname = 'ie' AND tablename = $1"}, {table}};
}

Statement ImpactStatement(const ImpactRequest& r) {
    Statement s;
    std::vector<std::string>& L = s.lines;
    // Stores a value and returns its placeholder, numbered by the count after the push, so the
    // order of calls is the order of binding. PostgreSQL rejects a statement given more values
    // than it refers to, hence each value is bound only on the paths that use it.
    auto param = [&](const std::string& value) {
        s.params.push_back(value);
        return "$" + std::to_string(s.params.size());
    };
    const std::string& IOU = r.iou;
    const bool local = r.local;
    // With an IOU and a server measure, a ScaledDirectIE request gets $1 for the impact ID, $2 for
    // the IOU, $3 for the measure and $4 and $5 for the scales. Without an IOU the later ones move
    // down by one.
    const std::string id = param(r.impactId);
    const std::string iou = IOU.empty() ? "" : param(IOU);
    const std::string measure = local ? "" : "CAST(" + param(r.measureIndex) + " AS integer)";
    std::string C, S;
    if (r.ShownScalesApply()) {
        // Seventeen significant digits bring a double back unchanged from its text: 0.1 is sent as
        // 0.10000000000000001.
        C = "CAST(" + param(plat::Format("%.17g", r.custScale)) + " AS float)";
        S = "CAST(" + param(plat::Format("%.17g", r.codeScale)) + " AS float)";
    }
    // Both ways call this right after SELECT. A local measure has no Measures join, so naming that
    // table's columns would make the statement fail.
    auto measureColumns = [&] {
        if (local) return;
        L.push_back("\"Measures\".\"MeasureID\", ");
        if (r.extended) L.insert(L.end(), std::begin(kExtended), std::end(kExtended));
    };
    if (!r.ReadsIeTable()) {
        L.push_back("SELECT ");
        measureColumns();
        L.insert(L.end(), std::begin(kEnImpactColumns), std::end(kEnImpactColumns));
        if (r.calcType == "Standard") {
            L.push_back("\"EnImpact\".\"ACustWBkWh\", \"EnImpact\".\"ACustWBkW\",  \"EnImpact\".\"ACustWBtherm\",");
            L.push_back("\"EnImpact\".\"AStdWBkWh\",  \"EnImpact\".\"AStdWBkW\",   \"EnImpact\".\"AStdWBtherm\",");
            L.push_back("\"EnImpact\".\"ACustEUkWh\", \"EnImpact\".\"ACustEUkW\",  \"EnImpact\".\"ACustEUtherm\",");
            L.push_back("\"EnImpact\".\"AStdEUkWh\",  \"EnImpact\".\"AStdEUkW\",   \"EnImpact\".\"AStdEUtherm\",");
        } else {
            // A local measure has no server row: its shown scale values apply.
            const std::string cust = local ? C : "\"CustScaleVal\"";
            const std::string code = local ? S : "\"CodeScaleVal\"";
            for (const char* kind : {"EU", "WB"})
                for (const char* unit : {"kWh", "kW", "therm"}) {
                    // The product keeps the stored column's name, so readers find scaled values
                    // under the same names as Standard ones. For WB and kW on the server this
                    // gives ("EnImpact"."ACustWBkW" * "CustScaleVal") AS "ACustWBkW".
                    const std::string name = std::string("ACust") + kind + unit;
                    L.push_back("(\"EnImpact\".\"" + name + "\" * " + cust + ") AS \"" + name + "\", ");
                }
            for (const char* kind : {"EU", "WB"})
                for (const char* unit : {"kWh", "kW", "therm"}) {
                    const std::string name = std::string("AStd") + kind + unit;
                    L.push_back("(\"EnImpact\".\"" + name + "\" * " + code + ") AS \"" + name + "\", ");
                }
        }
        L.push_back("\"EnImpact\".\"ElecImpProfileID\", \"EnImpact\".\"GasImpProfileID\",");
        L.insert(L.end(), std::begin(kDescriptions), std::end(kDescriptions));
        L.push_back("FROM meas.\"EnImpact\" ");
        // Joining on TRUE pairs the measure with each impact row; the "Index" test in the WHERE
        // clause narrows it to the requested measure. Without that test the rows would multiply by
        // the number of measures.
        if (!local) L.push_back("INNER JOIN meas.\"Measures\" on TRUE");
        // These inner joins also filter: an impact row whose code is absent from a look-up table
        // drops out.
        L.push_back("INNER JOIN mirvane.\"IOU\" on \"EnImpact\".\"IOU\" = \"IOU\".\"Code\" ");
        L.push_back("INNER JOIN applic.\"Location\" on \"EnImpact\".\"BldgLoc\" = \"Location\".\"Code\" ");
        L.push_back("INNER JOIN applic.\"SubSector\" on \"EnImpact\".\"BldgType\" = \"SubSector\".\"Code\" ");
        L.push_back("INNER JOIN applic.\"BldgVint\" on \"EnImpact\".\"BldgVint\" = \"BldgVint\".\"Code\" ");
        L.push_back("WHERE \"EnImpact\".\"EnergyImpactID\" = " + id + " ");
        // A null "Flag" fails this test as well as zero or less.
        L.push_back("  AND \"EnImpact\".\"Flag\" > 0 ");
        if (!IOU.empty()) L.push_back("  AND \"EnImpact\".\"IOU\" = " + iou + " ");
        if (!local) L.push_back("  AND \"Measures\".\"Index\" = " + measure + " ");
        L.push_back(kOrderBy);
        return s;
    }

    // Interactive effects: four members, from the most particular IE row to the most general.
    const std::string X = "ie." + QuotedIdentifier(r.ieTable);
    // Picks the IE table's factor column for a unit; whatever is neither kWh nor kW gets
    // "therm/kWh".
    auto m = [&](const std::string& unit) {
        return std::string("CAST(\"") +
               (unit == "kWh"  ? "kWh/kWh"
                : unit == "kW" ? "kW/kW"
                               : "therm/kWh") +
               "\" AS float)";
    };
    auto stored = [](const char* name) { return std::string("\"EnImpact\".\"") + name + "\""; };
    std::vector<std::string> impacts;
    auto line = [&](const std::string& expr, const std::string& name) {
        impacts.push_back("(" + expr + ") AS \"" + name + "\", ");
    };
    const bool scaled = r.calcType == "ScaledDirectIE";
    // Empty for DirectIE, which leaves the stored value unscaled; otherwise a multiplication
    // appended to each expression.
    const std::string c = scaled ? " * " + C : "", sc = scaled ? " * " + S : "";
    line(stored("ACustEUkWh") + c, "ACustEUkWh");
    line(stored("ACustEUkW") + c, "ACustEUkW");
    line(stored("ACustEUtherm") + c, "ACustEUtherm");
    // WB values are EU values times an IE factor. With a stored 100 kWh, a scale of 2 and a
    // kWh/kWh factor of 1.1, ACustWBkWh is 220.
    line(stored("ACustEUkWh") + c + " * " + m("kWh"), "ACustWBkWh");
    line(stored("ACustEUkW") + c + " * " + m("kW"), "ACustWBkW");
    // The therm factor is per kWh, so it multiplies the kWh value: 100 kWh at scale 2 and -0.02
    // therm/kWh gives -4.
    line(stored("ACustEUkWh") + c + " * " + m("therm"), "ACustWBtherm");
    // The AStd values start from the ACust columns too and differ by the code scale alone, so
    // under DirectIE both sets are equal.
    line(stored("ACustEUkWh") + sc, "AStdEUkWh");
    line(stored("ACustEUkW") + sc, "AStdEUkW");
    line(stored("ACustEUtherm") + sc, "AStdEUtherm");
    line(stored("ACustEUkWh") + sc + " * " + m("kWh"), "AStdWBkWh");
    line(stored("ACustEUkW") + sc + " * " + m("kW"), "AStdWBkW");
    line(stored("ACustEUkWh") + sc + " * " + m("therm"), "AStdWBtherm");
    const std::string xIou = IOU.empty() ? "" : " AND " + X + ".\"IOU\" = " + iou;
    // The join ties the impact row to IE rows, the where text narrows the impact row. From member
    // to member the impact row has 'Any' in more places: first none required, then the IOU, then
    // also the location, then also the building type. A code that is 'Any' there leaves the join,
    // and the IOU filter moves to the IE table.
    struct Member {
        std::string join;
        std::string where;
    } members[4] = {{"\"EnImpact\".\"BldgType\" = " + X + ".\"BldgType\" AND \"EnImpact\".\"BldgLoc\" = " + X +
                         ".\"BldgLoc\" AND \"EnImpact\".\"IOU\" = " + X + ".\"IOU\"",
                     IOU.empty() ? "" : "\n  AND \"EnImpact\".\"IOU\" = " + iou},
                    {"\"EnImpact\".\"BldgType\" = " + X + ".\"BldgType\" AND \"EnImpact\".\"BldgLoc\" = " + X +
                         ".\"BldgLoc\"" + xIou,
                     " AND \"EnImpact\".\"IOU\" = 'Any'"},
                    {"\"EnImpact\".\"BldgType\" = " + X + ".\"BldgType\"" + xIou,
                     " AND \"EnImpact\".\"BldgLoc\" = 'Any' AND \"EnImpact\".\"IOU\" = 'Any'"},
                    {IOU.empty() ? std::string("TRUE") : X + ".\"IOU\" = " + iou,
                     " AND \"EnImpact\".\"BldgLoc\" = 'Any' AND \"EnImpact\".\"BldgType\" = 'Any' AND "
                     "\"EnImpact\".\"IOU\" = 'Any'"}};
    for (int k = 0; k < 4; ++k) {
        // Union without ALL drops duplicates, which matters where members overlap: an impact row
        // and an IE row that both hold IOU 'Any' meet the first join and the second.
        if (k > 0) L.push_back("Union");
        L.push_back("(SELECT ");
        measureColumns();
        for (const char* col : {"\"EnImpact\".\"Index\", ", "\"EnImpact\".\"EnergyImpactID\", ",
                                "\"EnImpact\".\"Version\" As \"Version\", ",
                                "\"EnImpact\".\"VersionSrc\" As \"VersionSrc\", ", "\"EnImpact\".\"LastMod\", "})
            L.push_back(col);
        // Taken from the IE row, since the impact row may say just 'Any'. No join compares
        // BldgVint or BldgHVAC, so one impact row can return several rows that differ in these.
        for (const char* col : {"IOU", "BldgType", "BldgVint", "BldgHVAC", "BldgLoc"})
            L.push_back(X + ".\"" + col + "\" AS \"" + col + "\", ");
        for (const char* col : {"\"EnImpact\".\"NormUnit\", ", "\"EnImpact\".\"NumUnits\", ",
                                "\"EnImpact\".\"MeasArea\", ", "\"EnImpact\".\"ScalBasis\", "})
            L.push_back(col);
        // The same list goes into each member, as a Union needs matching columns in the same
        // order.
        L.insert(L.end(), impacts.begin(), impacts.end());
        L.push_back("\"EnImpact\".\"ElecImpProfileID\", \"EnImpact\".\"GasImpProfileID\", ");
        L.insert(L.end(), std::begin(kDescriptions), std::end(kDescriptions));
        L.push_back("FROM meas.\"EnImpact\" ");
        L.push_back("INNER JOIN " + X + " ON (" + members[k].join + ") ");
        if (!local) L.push_back("INNER JOIN meas.\"Measures\" on TRUE ");
        // The look-ups follow the IE row's codes, so the descriptions agree with the codes
        // selected above.
        L.push_back("INNER JOIN mirvane.\"IOU\" on " + X + ".\"IOU\" = \"IOU\".\"Code\" ");
        L.push_back("INNER JOIN applic.\"Location\" on " + X + ".\"BldgLoc\" = \"Location\".\"Code\" ");
        L.push_back("INNER JOIN applic.\"SubSector\" on " + X + ".\"BldgType\" = \"SubSector\".\"Code\" ");
        L.push_back("INNER JOIN applic.\"BldgVint\" on " + X + ".\"BldgVint\" = \"BldgVint\".\"Code\" ");
        L.push_back("WHERE \"EnImpact\".\"EnergyImpactID\" = " + id + members[k].where + " ");
        if (!local) L.push_back("  AND \"Measures\".\"Index\" = " + measure + " ");
        L.push_back(" ) ");
    }
    // Stands outside the parentheses of the members and so sorts the whole Union.
    L.push_back(kOrderBy);
    return s;
}

}  // namespace mirvane
