/*
 * Builds the SQL statements that describe a tech type and list its technologies, without running
 * them. Integer indexes are written into the text, while parameter codes and list names travel as
 * bound values in the same Statement. The codes given to TechnologiesStatement decide its columns,
 * in the order given; MakeColumnAlias turns each of them into that column's name.
 */
#include "browser/core/TechQueries.h"

#include "platform/StringUtil.h"

namespace mirvane {

// Blanks and slashes become underscores and parentheses vanish: "Cap (MW/h)" gives "Cap_MW_h".
// Trimming comes first, so outer blanks leave no underscores.
std::string MakeColumnAlias(const std::string& code) {
    std::string alias = plat::Trim(code);
    alias = plat::ReplaceAll(alias, " ", "_");
    alias = plat::ReplaceAll(alias, "/", "_");
    alias = plat::ReplaceAll(alias, "(", "");
    return plat::ReplaceAll(alias, ")", "");
}

// The tech type index is an integer: it is written into the statement, as
// the SQL panel shows it.
Statement TechParamsStatement(int techTypeIndex) {
    return {{"SELECT ",
             " tech.\"TypeID2ParamID\".\"TechTypeID\", ",
             " tech.\"TypeID2ParamID\".\"ParamID\", ",
             " tech.\"TypeID2ParamID\".\"ParamOrd\", ",
             " tech.\"ParamDefn\".\"Code\", ",
             " tech.\"ParamDefn\".\"Units\", ",
             " tech.\"ParamDefn\".\"ValueType\", ",
             " tech.\"ParamDefn\".\"ValMin\", ",
             " tech.\"ParamDefn\".\"ValMax\", ",
             " tech.\"ParamDefn\".\"List\", ",
             " tech.\"ParamDefn\".\"Required\" ",
             " FROM ",
             " tech.\"TypeID2ParamID\", ",
             " tech.\"ParamDefn\" ",
             " WHERE ",
             " tech.\"TypeID2ParamID\".\"ParamID\" = tech.\"ParamDefn\".\"ID\" AND ",
             " tech.\"TypeID2ParamID\".\"TechTypeID\" = " + std::to_string(techTypeIndex) + " ",
             " ORDER BY ",
             " tech.\"TypeID2ParamID\".\"ParamOrd\" ",
             ";"},
            {}};
}

// Turns rows of one parameter value each into one row per technology. Within a group, each CASE
// keeps the value of its own parameter and is null for the others; max ignores nulls and so picks
// that value out. A technology lacking the parameter gets a null in that column.
Statement TechnologiesStatement(int techTypeIndex, const std::vector<std::string>& paramCodes) {
    Statement s;
    // The name line has no trailing comma because each parameter column brings its own leading
    // one; with no codes the statement still reads correctly with its two fixed columns.
    s.lines = {" SELECT ", " r.\"techid\" AS \"Index\", ", " r.\"name\" AS \"Tech Name\""};
    for (const auto& code : paramCodes) {
        // The code is added before its number is taken, so the size is its $n: the first code is
        // $1. The alias cannot be bound, being an identifier, so its quotes are doubled instead.
        s.params.push_back(code);
        s.lines.push_back(", CAST(max(CASE WHEN (r.\"param\" = $" + std::to_string(s.params.size()) +
                          "::text) THEN r.\"val\" ELSE NULL END) as char(255)) AS \"" +
                          plat::ReplaceAll(MakeColumnAlias(code), "\"", "\"\"") + "\" ");
    }
    for (const char* line :
         {" FROM ( ", " SELECT ", " \"Technology\".\"Index\" AS \"techid\", ", " \"Technology\".\"Name\" AS \"name\", ",
          " \"ParamDefn\".\"Code\" AS \"param\", ", " \"TechID2Param\".\"ParamVal\" AS \"val\" ",
          " FROM (((tech.\"TechID2Param\" ",
          "                LEFT JOIN tech.\"Technology\" ON (\"TechID2Param\".\"TechID\" = \"Technology\".\"Index\")) ",
          "                LEFT JOIN tech.\"ParamDefn\" ON (\"TechID2Param\".\"ParamID\" = \"ParamDefn\".\"ID\")) ",
          "                LEFT JOIN tech.\"TypeID2ParamID\" ON ((\"Technology\".\"TypeID\" = "
          "\"TypeID2ParamID\".\"TechTypeID\") ",
          "                                                AND (\"TechID2Param\".\"ParamID\" = "
          "\"TypeID2ParamID\".\"ParamID\"))) "})
        s.lines.push_back(line);
    // This test also drops rows whose left join found no technology, since a null TypeID never
    // equals the index.
    s.lines.push_back(" WHERE (tech.\"Technology\".\"TypeID\" = " + std::to_string(techTypeIndex) + ") ");
    for (const char* line : {" ) r ", " GROUP BY r.\"techid\", r.\"name\" ", " ORDER BY r.\"techid\"; "})
        s.lines.push_back(line);
    return s;
}

Statement ParamValuesStatement(const std::string& list) {
    return {{"Select \"Code\", \"Description\" from tech.\"ParamList\" Where \"List\" = $1;"}, {list}};
}

// The group is joined by its code, so a tech type whose GroupCode matches no group gives no row at
// all.
Statement TechTypeNamesStatement(int techTypeIndex) {
    return {{"SELECT ", " tech.\"TechType\".\"Description\", ", " tech.\"TechType\".\"GroupCode\", ",
             " tech.\"TechType\".\"Code\", ", " tech.\"TechGroup\".\"Name\" ", " FROM ",
             " tech.\"TechGroup\", tech.\"TechType\" ", " WHERE ",
             " tech.\"TechType\".\"Index\" = " + std::to_string(techTypeIndex) + " AND",
             " tech.\"TechGroup\".\"Code\" = tech.\"TechType\".\"GroupCode\";"},
            {}};
}

}  // namespace mirvane
