// The ids: every component and property of the wizard's lists, read from the
// list file beside the generated table, and the catalog misses a fixture asks for.
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "outside/norvik/tests/NorvikTest.h"

using namespace norvik_test;

namespace {

// The component and property lists as written in table/PropertyNames.txt.
std::vector<std::pair<std::string, std::vector<std::string>>> Lists() {
    // A file that cannot be opened yields an empty list, which the caller's check for 29
    // components catches.
    std::ifstream in(std::string(TEST_SOURCE_DIR) + "/../table/PropertyNames.txt");
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string a, b;
        words >> a >> b;
        // Blank lines leave a empty, and a semicolon starts a comment line.
        if (a.empty() || a[0] == ';') continue;
        // A COMPONENT line opens a group, and the first word of each later line is a property of
        // it. The file must begin with such a line, because back() needs an entry to add to.
        if (a == "COMPONENT")
            out.push_back({b, {}});
        else
            out.back().second.push_back(a);
    }
    return out;
}

TEST(NorvikTable, HoldsEveryPropertyOfTheTwentyNineComponents) {
    // The call total checked at the end relies on counting from here.
    NorvikStandIn_Clear();
    const auto lists = Lists();
    ASSERT_EQ(29u, lists.size());
    std::size_t properties = 0;
    std::set<long> componentIds, propertyIds;
    std::map<std::string, std::set<long>> idsOfName;
    for (const auto& [component, names] : lists) {
        const long c = Comp(component.c_str());
        // Ids start at 1; anything lower means the name was not found.
        ASSERT_GE(c, 1) << component;
        componentIds.insert(c);
        for (const auto& name : names) {
            const long id = Nvx_GetDatabaseID(name.c_str(), c, 0, 0);
            ASSERT_GE(id, 1) << component << " " << name;
            propertyIds.insert(id);
            idsOfName[name].insert(id);
            ++properties;
        }
    }
    EXPECT_EQ(1493u, properties);
    EXPECT_EQ(29u, componentIds.size());
    // As many distinct ids as properties means that no two properties share one, even where their
    // names are the same.
    EXPECT_EQ(1493u, propertyIds.size());
    std::size_t recurring = 0;
    // The comparison adds 1 for a name with more than one id and 0 otherwise.
    for (const auto& [name, ids] : idsOfName) recurring += ids.size() > 1;
    EXPECT_EQ(122u, recurring);
    // 29 component lookups and 1493 property lookups make 1522. The loop reuses c for this reason:
    // the Id helper would look the component up again for every property.
    EXPECT_EQ(1522, NorvikStandIn_CallCount("Nvx_GetDBComponentID") + NorvikStandIn_CallCount("Nvx_GetDatabaseID"));
}

TEST(NorvikTable, RecurringNamesAreDistinctPerComponentAndElementsFollowTheirProperty) {
    NorvikStandIn_Clear();
    for (const char* name : {"Name", "LoopPumpHead", "AllowCooling"}) {
        std::set<long> ids;
        int holders = 0;
        for (const char* component : {"Project", "ShellWiz", "HVACWiz", "DXCWWiz", "WSECWWiz", "ZnGrpWiz"}) {
            const long id = Id(component, name);
            // Not every component has each name. Those without it are skipped, and at least two
            // must remain for the comparison of ids to mean anything.
            if (id < 1) continue;
            ++holders;
            ids.insert(id);
        }
        EXPECT_GE(holders, 2) << name;
        EXPECT_EQ(static_cast<std::size_t>(holders), ids.size()) << name;
    }
    const long base = Id("ShellWiz", "ZoneHasSupPlenum");
    EXPECT_EQ(base + 201, Id("ShellWiz", "ZoneHasSupPlenum[201]"));
    int error = 1;
    // The id of an element leads back to its whole property, whose m_lID is the base id.
    const NvbPropertyType* type = Nvx_GetPropertyTypeFromDBID(base + 201, error);
    ASSERT_NE(nullptr, type);
    EXPECT_EQ(0, error);
    EXPECT_EQ(base, type->m_lID);
    // Index 201 exists only if the array has at least 202 values.
    EXPECT_GE(type->m_iNumValues, 202);
    // Array sizes the converter bounds its loops with.
    for (const auto& [component, property] : {std::pair{"ERateWiz", "ElecMeterNames"},
                                              {"MainWiz", "HolidayChecked"},
                                              {"ShellWiz", "DayltZones"},
                                              {"TreskProto", "ElecMeterNames"}}) {
        type = Nvx_GetPropertyTypeFromDBID(Id(component, property), error);
        ASSERT_NE(nullptr, type) << property;
        EXPECT_GT(type->m_iNumValues, 1) << property;
        // An array of n values ends at index n - 1, so [n] is the first that must be refused.
        const std::string past = std::string(property) + "[" + std::to_string(type->m_iNumValues) + "]";
        EXPECT_LT(Id(component, past.c_str()), 1) << past;
    }
    EXPECT_EQ(kNvbText, Nvx_GetPropertyTypeFromDBID(Id("ShellWiz", "Name"), error)->m_iType);
    EXPECT_EQ(nullptr, Nvx_GetPropertyTypeFromDBID(0, error));
    EXPECT_EQ(1, error);
    // Names not held.
    EXPECT_LT(Comp("NoSuchWiz"), 1);
    EXPECT_LT(Id("ShellWiz", "NoSuchProperty"), 1);
    // This name exists in other components, which must not make it known here.
    EXPECT_LT(Id("ShellWiz", "LoopPumpHead"), 1);
    EXPECT_LT(Id("ShellWiz", "ZoneHasSupPlenum[x]"), 1);
}

TEST(NorvikTable, UnknownLinesMakeCatalogMisses) {
    ASSERT_EQ(1, NorvikStandIn_LoadText("UNKNOWN ShapeWiz\nUNKNOWN ShellWiz.PerimDepth\n", "misses.nvk"))
        << NorvikStandIn_LastError();
    // A bare component name hides the component, while a dotted one hides a single property: X of
    // ShellWiz is still found. Clearing lifts the misses again.
    EXPECT_LT(Comp("ShapeWiz"), 1);
    EXPECT_LT(Id("ShellWiz", "PerimDepth"), 1);
    EXPECT_GE(Id("ShellWiz", "X"), 1);
    NorvikStandIn_Clear();
    EXPECT_GE(Comp("ShapeWiz"), 1);
}

}  // namespace
