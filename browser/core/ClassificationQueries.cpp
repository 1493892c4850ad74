/*
 * Holds fixed SQL texts for three pairs of tables: groups and types, use categories and
 * sub-categories, sectors and sub-sectors. Each lower query joins its upper table on a code
 * column, so that the upper name stands beside the row. Names are quoted because PostgreSQL folds
 * unquoted ones to lower case. A Dataset opened with one of these texts takes the aliases as its
 * field names and finds them by exact text.
 */
#include "browser/core/ClassificationQueries.h"

namespace mirvane::classification {

const char* const kTechGroups = "SELECT * FROM tech.\"TechGroup\" ORDER BY \"Name\"";
// An inner join: a type whose GroupCode matches no group is left out. The sort uses the aliases,
// so it goes by group code, not by group name.
const char* const kTechTypes =
    "SELECT \"TechType\".\"Index\" as \"Index\", \n"
    "       \"TechGroup\".\"Name\" AS \"Group\",\n"
    "       \"TechType\".\"GroupCode\" as \"Group Code\",\n"
    "       \"TechType\".\"Description\" as \"Tech Type\", \n"
    "       \"TechType\".\"Code\" as \"TechType Code\", \n"
    "       \"TechType\".\"NormUnits\" as \"Norm Units\", \n"
    "       \"TechType\".\"defEULCode\" as \"EUL Code\",\n"
    "       \"TechType\".\"State\" as \"State\",\n"
    "       \"TechType\".\"Comment\" as \"Comment\",\n"
    "       \"TechType\".\"NumMeas\",\n"
    "       \"TechType\".\"NumTechs\"\n"
    "FROM   tech.\"TechType\", tech.\"TechGroup\"\n"
    "WHERE  (\"TechType\".\"GroupCode\" = \"TechGroup\".\"Code\")\n"
    "ORDER BY \"Group Code\", \"Tech Type\";";
const char* const kUseCategories = "SELECT * FROM tech.\"UseCategory\"";
const char* const kUseSubCategories =
    "SELECT \"UseSubCat\".\"Index\" as \"Index\", \n"
    "       \"UseCategory\".\"Name\" AS \"Category\",\n"
    "       \"UseSubCat\".\"CategoryCode\" as \"CategoryCode\",\n"
    "       \"UseSubCat\".\"Description\" as \"Sub-Category\", \n"
    "       \"UseSubCat\".\"Code\" as \"Code\", \n"
    "       \"UseSubCat\".\"State\" as \"State\",\n"
    "       \"UseSubCat\".\"comment\" as \"Comment\",\n"
    "       \"UseSubCat\".\"NumMeas\"\n"
    "FROM   tech.\"UseSubCat\", tech.\"UseCategory\"\n"
    "WHERE  (\"UseSubCat\".\"CategoryCode\" = \"UseCategory\".\"Code\")\n"
    "ORDER BY \"Category\", \"Sub-Category\";";
const char* const kSectors = "SELECT * FROM applic.\"Sector\" ORDER BY \"Index\"";
// Both tables have Code and Name, so the sector's pair is renamed; a lookup of "Name" then finds
// the sub-sector's.
const char* const kSubSectors =
    "SELECT \"SubSector\".\"Index\" AS \"Index\", \n"
    "       \"SubSector\".\"Name\" AS \"Name\", \n"
    "       \"SubSector\".\"Code\" AS \"Code\", \n"
    "       \"SubSector\".\"Treskbldg\" AS \"Treskbldg\", \n"
    "       \"SubSector\".\"State\" AS \"State\", \n"
    "       \"SubSector\".\"Comment\" AS \"Comment\",\n"
    "       \"Sector\".\"Code\" AS \"SectorCode\", \n"
    "       \"Sector\".\"Name\" AS \"SectorName\"\n"
    "FROM applic.\"Sector\", applic.\"SubSector\" \n"
    "WHERE (\"SubSector\".\"SectorCode\" = \"Sector\".\"Code\") \n"
    "ORDER BY \"SectorName\", \"Name\";";

}  // namespace mirvane::classification
