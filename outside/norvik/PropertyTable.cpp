/*
 * Turns a text table of components and properties into lookups both ways, from a name to an id and
 * from an id to its property. Parse reads the lines in order, a property belonging to the
 * COMPONENT line last read, and then spreads the ids over m_ById, which TypeOf reads. PropertyId
 * searches the name index of one component. Standard shares one table, parsed from the embedded
 * text at its first use.
 */
#include "outside/norvik/PropertyTable.h"

#include <charconv>
#include <sstream>

namespace norvik {

// The generated table, embedded at build time (PropertyTableData.cpp).
extern const char* const kPropertyTableText;

namespace {

// ComponentName returns a reference, so its empty answer for an unknown id needs a string that
// outlives the call.
const std::string kNone;

int KindOf(const std::string& word) {
    if (word == "int") return kNvbInteger;
    if (word == "float") return kNvbFloat;
    if (word == "text") return kNvbText;
    if (word == "object") return kNvbObject;
    return 0;
}

}  // namespace

const PropertyTable& PropertyTable::Standard() {
    static const PropertyTable table = [] {
        PropertyTable t;
        std::string error;
        t.Parse(kPropertyTableText, error);  // checked by the tests
        return t;
    }();
    return table;
}

bool PropertyTable::Parse(std::string_view text, std::string& error) {
    *this = PropertyTable();
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    long lastId = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == ';') continue;
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "COMPONENT") {
            long id = 0;
            std::string name;
            words >> id >> name;
            // Ids must run 1, 2, 3 without a gap, because an id less 1 is the component's place in
            // m_Components and m_PropertyIndex.
            if (id != NumComponents() + 1 || name.empty()) {
                error = "property table line " + std::to_string(lineNo) + ": bad component";
                return false;
            }
            m_Components.push_back(name);
            m_ComponentIds[name] = static_cast<int>(id);
            m_PropertyIndex.emplace_back();
            continue;
        }
        NvbPropertyType p{};
        std::string kind;
        words >> p.m_sName >> kind >> p.m_iNumValues;
        auto [ptr, ec] = std::from_chars(first.data(), first.data() + first.size(), p.m_lID);
        p.m_iType = KindOf(kind);
        p.m_lComponentID = NumComponents();
        // A property may not start inside the ids of the one before: after id 100 with 4 values
        // lastId is 104, so 103 is refused, while 110 just leaves a gap.
        if (ec != std::errc() || !words || p.m_iType == 0 || p.m_iNumValues < 1 || p.m_lID < lastId ||
            m_Components.empty() || m_PropertyIndex.back().count(p.m_sName)) {
            error = "property table line " + std::to_string(lineNo) + ": bad property";
            return false;
        }
        lastId = p.m_lID + p.m_iNumValues;
        m_PropertyIndex.back()[p.m_sName] = NumProperties();
        m_Properties.push_back(p);
    }
    if (m_Properties.empty()) return true;
    m_FirstId = m_Properties.front().m_lID;
    // lastId is one past the last element. With ids 100 to 103 and then 110 alone it is 111, which
    // gives 11 entries, and those for 104 to 109 stay -1.
    m_ById.assign(lastId - m_FirstId, -1);
    for (int i = 0; i < NumProperties(); ++i)
        for (int k = 0; k < m_Properties[i].m_iNumValues; ++k) m_ById[m_Properties[i].m_lID + k - m_FirstId] = i;
    return true;
}

const std::string& PropertyTable::ComponentName(long componentId) const {
    return componentId >= 1 && componentId <= NumComponents() ? m_Components[componentId - 1] : kNone;
}

long PropertyTable::ComponentId(std::string_view name) const {
    auto it = m_ComponentIds.find(name);
    return it == m_ComponentIds.end() ? 0 : it->second;
}

long PropertyTable::PropertyId(std::string_view name, long componentId) const {
    long element = 0;
    if (auto open = name.find('['); open != std::string_view::npos) {
        if (name.back() != ']') return 0;
        // For "Prop[12]" open is 4 and the size 8, leaving the 2 characters "12". The number must
        // use them all, so "Prop[]" and "Prop[2x]" give 0.
        std::string_view digits = name.substr(open + 1, name.size() - open - 2);
        auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), element);
        if (ec != std::errc() || ptr != digits.data() + digits.size() || element < 0) return 0;
        name = name.substr(0, open);
    }
    if (componentId < 1 || componentId > static_cast<long>(m_PropertyIndex.size())) return 0;
    const NameMap& index = m_PropertyIndex[componentId - 1];
    auto it = index.find(name);
    if (it == index.end()) return 0;
    const NvbPropertyType& p = m_Properties[it->second];
    return element < p.m_iNumValues ? p.m_lID + element : 0;
}

// The pointers lead into m_Properties and hold only until the table is parsed again or destroyed.
std::vector<const NvbPropertyType*> PropertyTable::PropertiesOf(long componentId) const {
    std::vector<const NvbPropertyType*> out;
    for (const auto& p : m_Properties)
        if (p.m_lComponentID == componentId) out.push_back(&p);
    return out;
}

}  // namespace norvik
