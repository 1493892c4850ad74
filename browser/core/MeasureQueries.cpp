/*
 * Builds the statements for the measure list and for a technology's scale basis. Typed text
 * becomes a MeasureSearch, whose terms Build adds as bound LIKE conditions to the lines from
 * PanelLines. PanelLines alone decides which measures a user level may list, so the text shown and
 * the statement run share that filter. Build finds its insertion point by the text of a line,
 * which ties the two methods together.
 */
#include "browser/core/MeasureQueries.h"

#include <QString>

#include "browser/core/SupportTables.h"

namespace mirvane {

// Upper-casing comes before the split, so a typed "and" separates too: "pump and fan" becomes the
// terms PUMP and FAN. QString is used because its upper-casing also covers letters outside ASCII.
MeasureSearch MeasureSearchFor(const std::string& text, bool inDescription) {
    MeasureSearch search;
    search.inDescription = inDescription;
    if (!text.empty() && text != "<any text>")
        search.terms = SearchTerms(QString::fromStdString(text).toUpper().toStdString());
    return search;
}

// Levels 2 and 3 exclude by status, level 4 has no filter, and other numbers, 0 included, fall
// back to 'Standard' measures. A null status passes none of the comparisons, so such a measure is
// listed at level 4 alone.
std::vector<std::string> MeasureListQuery::PanelLines() const {
    std::string status;
    if (userLevel == 3)
        status = "(meas.\"Measures\".\"Status\" <> 'Exclude') AND ";
    else if (userLevel == 2)
        status = "(meas.\"Measures\".\"Status\" <> 'Exclude' AND meas.\"Measures\".\"Status\" <> 'Review') AND ";
    else if (userLevel != 4)
        status = "(meas.\"Measures\".\"Status\" = 'Standard') AND ";
    // The status must stay at index 19, right after "WHERE ": it is erased by that position when
    // empty. Adding or removing a line above it means changing that number. The tables are joined
    // by the code comparisons in the WHERE clause, so a measure with a code missing from a look-up
    // table is not listed.
    std::vector<std::string> lines = {
        "SELECT ",
        "meas.\"Measures\".\"Index\", meas.\"Measures\".\"MeasureID\", meas.\"Measures\".\"Description\",",
        "meas.\"Measures\".\"Version\",meas.\"Measures\".\"VersionSrc\",meas.\"Measures\".\"LastMod\",",
        "meas.\"Measures\".\"SourceDesc\",meas.\"Measures\".\"MeasAppType\",meas.\"Measures\".\"RUL_ID\",",
        "meas.\"Measures\".\"PrimImpactID\",meas.\"Measures\".\"SecImpactID\",meas.\"Measures\".\"MeasImpactType\",",
        "meas.\"Measures\".\"EnImpCalcType\",meas.\"Measures\".\"ImpScaleBasis\",meas.\"Measures\".\"CodeScaleVal\",",
        "meas.\"Measures\".\"CustScaleVal\",meas.\"Measures\".\"InterpFrac\",meas.\"Measures\".\"ImpWeighting\",",
        "meas.\"Measures\".\"WeightGroupID\",meas.\"Measures\".\"ApplyIE\",meas.\"Measures\".\"IETableName\",",
        "meas.\"Measures\".\"TechBased\",meas.\"Measures\".\"Sector\",meas.\"Measures\".\"IOU\",",
        "meas.\"Measures\".\"UseCategory\",meas.\"Measures\".\"UseSubCat\",meas.\"Measures\".\"TechGroup\",",
        "meas.\"Measures\".\"TechType\",meas.\"Measures\".\"MeasCostID\",meas.\"Measures\".\"CodeCostID\",meas."
        "\"Measures\".\"EUL_ID\",",
        "meas.\"Measures\".\"BaseDesc\",meas.\"Measures\".\"StdDesc\",meas.\"Measures\".\"MeasDesc\",",
        "meas.\"Measures\".\"BaseTechID\",meas.\"Measures\".\"StdTechID\",meas.\"Measures\".\"MeasTechID\",",
        "meas.\"Measures\".\"Status\",meas.\"Measures\".\"Comment\",",
        "tech.\"UseCategory\".\"Name\" AS \"UseCatName\",tech.\"UseSubCat\".\"Description\" AS \"UseSubCatName\",",
        "tech.\"TechGroup\".\"Name\" AS \"TechGroupName\",tech.\"TechType\".\"Description\" AS \"TechTypeName\"",
        "FROM meas.\"Measures\", ",
        "tech.\"UseCategory\" ,tech.\"UseSubCat\" ,tech.\"TechGroup\" ,tech.\"TechType\"",
        "WHERE ",
        status,
        "meas.\"Measures\".\"UseCategory\" = tech.\"UseCategory\".\"Code\" AND ",
        "meas.\"Measures\".\"UseSubCat\" = tech.\"UseSubCat\".\"Code\" AND ",
        "meas.\"Measures\".\"TechGroup\" = tech.\"TechGroup\".\"Code\" AND ",
        "(meas.\"Measures\".\"TechGroup\"||meas.\"Measures\".\"TechType\") = "
        "(tech.\"TechType\".\"GroupCode\"||tech.\"TechType\".\"Code\") ",
        "ORDER BY ",
        "meas.\"Measures\".\"Index\" ASC"};
    // Level 4 has no status line.
    if (status.empty()) lines.erase(lines.begin() + 19);
    return lines;
}

// Without terms the result equals PanelLines and binds nothing.
Statement MeasureListQuery::Build() const {
    Statement s;
    std::string condition;
    // Upper-cases the column to match the terms, which MeasureSearchFor has already upper-cased;
    // together they make the search ignore case.
    const std::string column = search.inDescription ? "UPPER(meas.\"Measures\".\"Description\")"
                                                    : "UPPER(meas.\"Measures\".\"MeasureID\")";
    // An empty parameter list marks the first term, which takes no AND before it. PUMP and FAN
    // bind %PUMP% as $1 and %FAN% as $2.
    for (const auto& term : search.terms) {
        if (!s.params.empty()) condition += " AND ";
        s.params.push_back("%" + term + "%");
        condition += column + " LIKE $" + std::to_string(s.params.size());
    }
    for (auto& line : PanelLines()) {
        // Compares the whole line, trailing space included. If PanelLines worded it differently,
        // the condition would be left out while its values stayed bound, and the server would
        // reject the statement. The test has to come before the line is moved from.
        if (!condition.empty() && line == "ORDER BY ") s.lines.push_back("AND (" + condition + ") ");
        s.lines.push_back(std::move(line));
    }
    return s;
}

// Turns two parameter rows into two columns: each CASE is null for the other row and MAX skips
// nulls, so '12' and 'Ton' come back side by side. With no GROUP BY there is one row even for an
// unknown technology, holding nulls.
Statement TechScaleBasisStatement(const std::string& technologyName) {
    return {{"SELECT MAX(CASE WHEN (\"Code\" = 'Scale_Basis_Value') THEN tech.\"TechID2Param\".\"ParamVal\" "
             "ELSE NULL END) AS \"ScaleVal\", "
             "MAX(CASE WHEN (\"Code\" = 'Scale_Basis_Type') THEN tech.\"TechID2Param\".\"ParamVal\" "
             "ELSE NULL END) AS \"ScaleBas\" "
             "FROM tech.\"Technology\" "
             "JOIN tech.\"ParamDefn\" ON (tech.\"ParamDefn\".\"Code\" = 'Scale_Basis_Value' OR "
             "tech.\"ParamDefn\".\"Code\" = 'Scale_Basis_Type') "
             "JOIN tech.\"TechID2Param\" ON tech.\"TechID2Param\".\"TechID\" = tech.\"Technology\".\"Index\" "
             "WHERE tech.\"TechID2Param\".\"ParamID\" = tech.\"ParamDefn\".\"ID\" "
             "AND tech.\"Technology\".\"Name\" = $1"},
            {technologyName}};
}

}  // namespace mirvane
