// The pages' statements, built from plain values: the lines the SQL panel
// shows and the values bound to them. No window and no server.
#include <gtest/gtest.h>

#include <algorithm>

#include "browser/core/ImpactQuery.h"
#include "browser/core/MeasureQueries.h"
#include "browser/core/TechQueries.h"

using namespace mirvane;

namespace {

// Lines are compared whole, trailing spaces included, so the expected texts in these tests must
// carry the builder's exact spacing.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

long Count(const std::vector<std::string>& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
}

}  // namespace

TEST(Statements, TextEndsEveryLineAndPanelListsBoundValues) {
    // Bound values are listed after the statement as SQL comments, for reading only: the quote in
    // a'b is not doubled, and a missing value is shown as NULL. Text() leaves them out.
    const Statement s{{"SELECT $1,", "$2"}, {"a'b", std::nullopt}};
    EXPECT_EQ(s.Text(), "SELECT $1,\n$2\n");
    EXPECT_EQ(s.WithBoundValues(), (std::vector<std::string>{"SELECT $1,", "$2", "-- $1 = a'b", "-- $2 = NULL"}));
}

// Each level has its own status filter. Level 4 has none, so the first line after WHERE is already
// the join, and the unknown level 99 gets the same narrow list as level 1.
TEST(Statements, MeasureListStatusByUserLevel) {
    struct Case {
        int level;
        const char* status;  // the line after "WHERE ", or the join when none
    } cases[] = {
        {1, "(meas.\"Measures\".\"Status\" = 'Standard') AND "},
        {2, "(meas.\"Measures\".\"Status\" <> 'Exclude' AND meas.\"Measures\".\"Status\" <> 'Review') AND "},
        {3, "(meas.\"Measures\".\"Status\" <> 'Exclude') AND "},
        {4, "meas.\"Measures\".\"UseCategory\" = tech.\"UseCategory\".\"Code\" AND "},
        {99, "(meas.\"Measures\".\"Status\" = 'Standard') AND "},
    };
    for (const auto& c : cases) {
        const auto lines = MeasureListQuery{c.level, {}}.PanelLines();
        const auto where = std::find(lines.begin(), lines.end(), "WHERE ");
        // This has to stop the test, because the next check reads the line after the one found.
        ASSERT_NE(where, lines.end());
        EXPECT_EQ(*(where + 1), c.status) << "level " << c.level;
        EXPECT_EQ(lines.back(), "meas.\"Measures\".\"Index\" ASC");
    }
}

TEST(Statements, MeasureSearchIsBoundAndKeptOutOfThePanel) {
    // The typed text is upper-cased and split at the word "and", in either case, and each term
    // becomes one LIKE with its own parameter. "Lamp and o'Brien" gives %LAMP% and %O'BRIEN%,
    // whereas "lamp AND" has nothing after the word and stays a single term. The placeholder "<any
    // text>" counts as empty. Quotes need no treatment because the terms are bound.
    struct Case {
        const char* typed;
        bool inDescription;
        const char* condition;  // "" when the statement runs as the panel shows it
        PgParams params;
    } cases[] = {
        {"", false, "", {}},
        {"<any text>", true, "", {}},
        {"led", false, "AND (UPPER(meas.\"Measures\".\"MeasureID\") LIKE $1) ", {"%LED%"}},
        {"Lamp and o'Brien",
         true,
         "AND (UPPER(meas.\"Measures\".\"Description\") LIKE $1 AND UPPER(meas.\"Measures\".\"Description\") "
         "LIKE $2) ",
         {"%LAMP%", "%O'BRIEN%"}},
        {"lamp AND", false, "AND (UPPER(meas.\"Measures\".\"MeasureID\") LIKE $1) ", {"%LAMP AND%"}},
    };
    for (const auto& c : cases) {
        const MeasureListQuery query{2, MeasureSearchFor(c.typed, c.inDescription)};
        const Statement s = query.Build();
        EXPECT_EQ(s.params, c.params) << c.typed;
        std::vector<std::string> expected = query.PanelLines();
        // The condition belongs directly before ORDER BY, which keeps it inside the WHERE clause.
        // Apart from this one line, the statement that runs must equal what the panel shows.
        if (*c.condition) expected.insert(std::find(expected.begin(), expected.end(), "ORDER BY "), c.condition);
        EXPECT_EQ(s.lines, expected) << c.typed;
        // The panel shows the same lines whatever was searched for.
        EXPECT_EQ(query.PanelLines(), (MeasureListQuery{2, {}}.PanelLines()));
    }
    // The column alone does not change an empty search's statement.
    EXPECT_EQ((MeasureListQuery{1, MeasureSearchFor("", true)}.Build()),
              (MeasureListQuery{1, MeasureSearchFor("", false)}.Build()));
}

TEST(Statements, TechScaleBasisBindsTheName) {
    // The quotes in the name would break the statement if it were pasted into the text, so they
    // show that it is bound.
    const Statement s = TechScaleBasisStatement("AC 'x'");
    ASSERT_EQ(s.lines.size(), 1u);
    EXPECT_NE(s.lines[0].find("tech.\"Technology\".\"Name\" = $1"), std::string::npos);
    EXPECT_EQ(s.params, (PgParams{"AC 'x'"}));
}

// Parameters are numbered as they are added, so an optional one shifts those behind it: without an
// IOU the measure index is $2, with one the IOU takes $2 and the index becomes $3. The params and
// the lines of a case must therefore be changed together.
TEST(Statements, ImpactBoundValuesByCalculationType) {
    struct Case {
        const char* name;
        // In order, the values are the calculation type, impact ID, measure index, local flag,
        // extended flag, IOU, customer scale, standard scale and IE table name.
        ImpactRequest request;
        // Numbers are bound as text with up to 17 significant digits, enough to give the server
        // exactly the same double: 0.1 becomes 0.10000000000000001, while 2.5 is exact and stays
        // short.
        PgParams params;
        std::vector<std::string> lines;  // lines the statement holds
        // The IE types put four selects together, which takes three "Union" lines; the other types
        // are a single select.
        long unions;
    } cases[] = {
        {"standard, every IOU",
         {"Standard", "IMP-1", "7", false, false, "", 0, 0, ""},
         {"IMP-1", "7"},
         {"WHERE \"EnImpact\".\"EnergyImpactID\" = $1 ", "  AND \"Measures\".\"Index\" = CAST($2 AS integer) ",
          "INNER JOIN meas.\"Measures\" on TRUE", "\"Measures\".\"MeasureID\", "},
         0},
        {"standard, one IOU, extended",
         {"Standard", "IMP-1", "7", false, true, "SCE", 0, 0, ""},
         {"IMP-1", "SCE", "7"},
         {"  AND \"EnImpact\".\"IOU\" = $2 ", "  AND \"Measures\".\"Index\" = CAST($3 AS integer) ",
          "\"Measures\".\"MeasDesc\",\"Measures\".\"StdDesc\",\"Measures\".\"BaseDesc\", "},
         0},
        {"scaled on the server: the measure's own scale columns",
         {"Scaled", "IMP-2", "9", false, false, "", 2.5, 4, ""},
         {"IMP-2", "9"},
         {"(\"EnImpact\".\"ACustEUkWh\" * \"CustScaleVal\") AS \"ACustEUkWh\", ",
          "(\"EnImpact\".\"AStdWBtherm\" * \"CodeScaleVal\") AS \"AStdWBtherm\", "},
         0},
        {"scaled local: the shown scale values, no measure row",
         {"Scaled", "IMP-2", "9", true, true, "PGE", 2.5, 0.1, ""},
         {"IMP-2", "PGE", "2.5", "0.10000000000000001"},
         {"(\"EnImpact\".\"ACustEUkWh\" * CAST($3 AS float)) AS \"ACustEUkWh\", ",
          "(\"EnImpact\".\"AStdWBtherm\" * CAST($4 AS float)) AS \"AStdWBtherm\", "},
         0},
        {"direct IE: four members over the IE table",
         {"DirectIE", "IMP-3", "5", false, false, "", 0, 0, "ie_lamps"},
         {"IMP-3", "5"},
         {"INNER JOIN ie.\"ie_lamps\" ON (TRUE) ",
          "(\"EnImpact\".\"ACustEUkWh\" * CAST(\"therm/kWh\" AS float)) AS \"ACustWBtherm\", ",
          "WHERE \"EnImpact\".\"EnergyImpactID\" = $1 AND \"EnImpact\".\"IOU\" = 'Any' "},
         3},
        {"scaled IE, one IOU, a table name with a quote",
         {"ScaledDirectIE", "IMP-3", "5", false, false, "SCE", 2, 3, "ie\"x"},
         {"IMP-3", "SCE", "5", "2", "3"},
         {"INNER JOIN ie.\"ie\"\"x\" ON (ie.\"ie\"\"x\".\"IOU\" = $2) ",
          "(\"EnImpact\".\"ACustEUkW\" * CAST($4 AS float) * CAST(\"kW/kW\" AS float)) AS \"ACustWBkW\", ",
          "(\"EnImpact\".\"ACustEUkWh\" * CAST($5 AS float)) AS \"AStdEUkWh\", ",
          "WHERE \"EnImpact\".\"EnergyImpactID\" = $1\n  AND \"EnImpact\".\"IOU\" = $2 "},
         3},
    };
    for (const auto& c : cases) {
        // Scaled on the server multiplies by the measure row's own columns and binds no scale, but
        // ScaledDirectIE binds the shown scales even when the measure is not local, here as $4 and
        // $5. The IE table name is an identifier and cannot be bound, so it is quoted and an inner
        // quote doubled: ie"x becomes "ie""x".
        const Statement s = ImpactStatement(c.request);
        EXPECT_EQ(s.params, c.params) << c.name;
        // Only the presence of these lines is checked, not their position; the order is pinned for
        // the standard type in the next test.
        for (const auto& line : c.lines) EXPECT_TRUE(Has(s.lines, line)) << c.name << ": " << line;
        EXPECT_EQ(Count(s.lines, "Union"), c.unions) << c.name;
        // In SQL a closing ORDER BY applies to the whole union, so it must appear once at the very
        // end and not inside a member.
        EXPECT_EQ(s.lines.back(), "ORDER BY \"IOU\", \"BldgType\", \"BldgVint\", \"BldgHVAC\", \"BldgLoc\"; ");
        // A local measure has no server row to join or name.
        EXPECT_EQ(Has(s.lines, "\"Measures\".\"MeasureID\", "), !c.request.local) << c.name;
    }
}

// Spells out the whole standard statement, so any change to a line, its spacing or its place in
// the builder shows up here and must be repeated in the expected text.
TEST(Statements, StandardImpactQueryLineByLine) {
    const std::vector<std::string> extended = {
        "\"Measures\".\"Description\",\"Measures\".\"VersionSrc\",\"Measures\".\"MeasImpactType\",\"Measures\".\"EUL_"
        "ID\", ",
        "\"Measures\".\"MeasDesc\",\"Measures\".\"StdDesc\",\"Measures\".\"BaseDesc\", "};
    // Builds the expected lines for one combination of the two options. The extended columns go
    // between the measure ID and the impact columns, and the IOU condition goes before the measure
    // index.
    auto expected = [&](bool withExtended, bool withIou) {
        std::vector<std::string> l = {"SELECT ", "\"Measures\".\"MeasureID\", "};
        if (withExtended) l.insert(l.end(), extended.begin(), extended.end());
        // Each name becomes a line of its own, for example "EnImpact"."Index", with the comma
        // directly after it.
        for (const char* c : {"Index", "EnergyImpactID", "Version", "VersionSrc", "LastMod", "IOU", "BldgType",
                              "BldgVint", "BldgHVAC", "BldgLoc", "NormUnit", "NumUnits", "MeasArea", "ScalBasis"})
            l.push_back(std::string("\"EnImpact\".\"") + c + "\",");
        for (const char* line :
             {"\"EnImpact\".\"ACustWBkWh\", \"EnImpact\".\"ACustWBkW\",  \"EnImpact\".\"ACustWBtherm\",",
              "\"EnImpact\".\"AStdWBkWh\",  \"EnImpact\".\"AStdWBkW\",   \"EnImpact\".\"AStdWBtherm\",",
              "\"EnImpact\".\"ACustEUkWh\", \"EnImpact\".\"ACustEUkW\",  \"EnImpact\".\"ACustEUtherm\",",
              "\"EnImpact\".\"AStdEUkWh\",  \"EnImpact\".\"AStdEUkW\",   \"EnImpact\".\"AStdEUtherm\",",
              "\"EnImpact\".\"ElecImpProfileID\", \"EnImpact\".\"GasImpProfileID\",",
              "\"SubSector\".\"Name\" AS \"BldgType_desc\", \"BldgVint\".\"Description\" AS \"BldgVint_desc\",",
              "\"Location\".\"Description\" AS \"BldgLoc_desc\", \"IOU\".\"Name\" AS \"IOUname\"",
              "FROM meas.\"EnImpact\" ", "INNER JOIN meas.\"Measures\" on TRUE",
              "INNER JOIN mirvane.\"IOU\" on \"EnImpact\".\"IOU\" = \"IOU\".\"Code\" ",
              "INNER JOIN applic.\"Location\" on \"EnImpact\".\"BldgLoc\" = \"Location\".\"Code\" ",
              "INNER JOIN applic.\"SubSector\" on \"EnImpact\".\"BldgType\" = \"SubSector\".\"Code\" ",
              "INNER JOIN applic.\"BldgVint\" on \"EnImpact\".\"BldgVint\" = \"BldgVint\".\"Code\" ",
              "WHERE \"EnImpact\".\"EnergyImpactID\" = $1 ", "  AND \"EnImpact\".\"Flag\" > 0 "})
            l.push_back(line);
        if (withIou) l.push_back("  AND \"EnImpact\".\"IOU\" = $2 ");
        // The index is the last parameter, so its number depends on whether the IOU condition was
        // added before it.
        l.push_back(std::string("  AND \"Measures\".\"Index\" = CAST($") + (withIou ? "3" : "2") + " AS integer) ");
        l.push_back("ORDER BY \"IOU\", \"BldgType\", \"BldgVint\", \"BldgHVAC\", \"BldgLoc\"; ");
        return l;
    };
    for (bool withExtended : {false, true})
        for (bool withIou : {false, true}) {
            // The local flag keeps its default, which has to be false here: the expected lines
            // join meas."Measures", and a local measure has no row there.
            ImpactRequest r;
            r.calcType = "Standard";
            r.impactId = "IMP-1";
            r.measureIndex = "7";
            r.extended = withExtended;
            r.iou = withIou ? "SCE" : "";
            // On failure the two flags are printed as digits, extended first, so 01 means a plain
            // statement with an IOU.
            EXPECT_EQ(ImpactStatement(r).lines, expected(withExtended, withIou)) << withExtended << withIou;
        }
}

// The shown scales count for Scaled only when the measure is local, since otherwise its server row
// supplies them, but for ScaledDirectIE they count without that. The IE table is read by both IE
// types, local or not.
TEST(Statements, ImpactTypesThatReadScalesOrTables) {
    struct Case {
        const char* type;
        bool local, scales, table;
    } cases[] = {{"Standard", true, false, false},
                 {"Scaled", false, false, false},
                 {"Scaled", true, true, false},
                 {"DirectIE", true, false, true},
                 {"ScaledDirectIE", false, true, true}};
    for (const auto& c : cases) {
        ImpactRequest r;
        r.calcType = c.type;
        r.local = c.local;
        EXPECT_EQ(r.ShownScalesApply(), c.scales) << c.type;
        EXPECT_EQ(r.ReadsIeTable(), c.table) << c.type;
    }
    // Here the table name is a value to look up, so it is bound, unlike in the join, where it has
    // to be quoted as an identifier.
    EXPECT_EQ(IeTableExistsStatement("t'1").params, (PgParams{"t'1"}));
}

TEST(Statements, TechnologiesPivotOneBoundCodePerColumn) {
    // Each parameter name is used twice: bound as the value that picks the rows, and reshaped into
    // a column alias. "Cap (tons/hr)" turns into Cap_tons_hr. In the second name the double quotes
    // are doubled for the alias, while the apostrophe is ordinary inside a quoted identifier. In
    // the pivot, max() skips the NULLs of the other parameters and leaves the one value that
    // matches.
    const Statement s = TechnologiesStatement(12, {"Cap (tons/hr)", "Mfr's \"code\""});
    EXPECT_EQ(s.params, (PgParams{"Cap (tons/hr)", "Mfr's \"code\""}));
    EXPECT_TRUE(Has(s.lines,
                    ", CAST(max(CASE WHEN (r.\"param\" = $1::text) THEN r.\"val\" ELSE NULL END) as "
                    "char(255)) AS \"Cap_tons_hr\" "));
    EXPECT_TRUE(Has(s.lines,
                    ", CAST(max(CASE WHEN (r.\"param\" = $2::text) THEN r.\"val\" ELSE NULL END) as "
                    "char(255)) AS \"Mfr's_\"\"code\"\"\" "));
    // The type is a number and is written into the text, which leaves the bound values to the
    // names, so that name n is always $n.
    EXPECT_TRUE(Has(s.lines, " WHERE (tech.\"Technology\".\"TypeID\" = 12) "));
    // Without any names the fixed part of the statement remains. Adding or removing a fixed line
    // in the builder changes this count.
    EXPECT_EQ(TechnologiesStatement(3, {}).lines.size(), 18u);

    const Statement params = TechParamsStatement(12);
    EXPECT_TRUE(params.params.empty());
    EXPECT_TRUE(Has(params.lines, " tech.\"TypeID2ParamID\".\"TechTypeID\" = 12 "));
    EXPECT_EQ(ParamValuesStatement("Fuel 'A'").params, (PgParams{"Fuel 'A'"}));
    EXPECT_TRUE(Has(TechTypeNamesStatement(12).lines, " tech.\"TechType\".\"Index\" = 12 AND"));
}
