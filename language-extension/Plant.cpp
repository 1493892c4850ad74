// The plant model: loops, equipment and their assignments, found by the
// engine's fixed command indices and keyword ids looked up once by name.
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "keyword-reader/Pallit.h"
#include "language-extension/Tolvane.h"
#include "language-extension/TolvaneApp.h"
#include "language-extension/VexlPlant.h"
#include "outside/interfaces/Cantrel.h"
#include "platform/Messages.h"

using tolvane::TheApp;

namespace {

// Pumps are also in the equipment list below, which is what lets GetPumpPointer find them; loops
// are not, as they have objects of their own.
constexpr int kLoopCommand = 64, kPumpCommand = 63, kLoopTypes = 9;
// The position in this array is stored as m_iEquipmentIndex, so a changed order changes the index
// of existing equipment.
constexpr int kEquipmentCommands[] = {48, 55, 63, 65, 66, 67, 68, 70, 71, 72, 77, 78, 82};
constexpr int kNumEquipment = static_cast<int>(std::size(kEquipmentCommands));

// The set number tells apart keywords of one command that share a name: command 82 has "HX-PUMP"
// in sets 1 to 5, each with its own id.
struct PlantKeyword {
    int command;
    const char* name;
    int set;
};

// The keyword ids the plant needs; all must be found before it can be built.
constexpr PlantKeyword kPlantKeywords[] = {
    {64, "SUBTYPE", 1},
    {64, "PRIMARY-LOOP", 1},
    {64, "PROCESS-LOAD", 1},
    {64, "PROCESS-FLOW", 1},
    {64, "LOOP-PUMP", 1},
    {48, "TYPE", 1},
    {48, "HTREC-DW-HEATER", 1},
    {48, "DESC-LOOP", 1},
    {48, "HW-LOOP", 1},
    {48, "PHW-LOOP", 1},
    {48, "CHW-LOOP", 1},
    {48, "CW-LOOP", 1},
    {48, "WSE-LOOP", 1},
    {48, "BBRD-LOOP", 1},
    {48, "DHW-LOOP", 1},
    {48, "REFG-CW-LOOP", 1},
    {48, "ZONE-HW-LOOP", 1},
    {48, "DESC-CHILLER", 1},
    {55, "TYPE", 1},
    {55, "HW-LOOP", 1},
    {55, "BBRD-LOOP", 1},
    {55, "CHW-LOOP", 1},
    {55, "CW-LOOP", 1},
    {55, "WSE-LOOP", 1},
    {55, "DHW-LOOP", 1},
    {65, "TYPE", 1},
    {65, "AUX-METER", 1},
    {65, "ELEC-METER", 1},
    {65, "FUEL-METER", 1},
    {65, "CHW-LOOP", 1},
    {65, "CHW-PUMP", 1},
    {65, "HW-LOOP", 1},
    {65, "HW-PUMP", 1},
    {65, "CW-LOOP", 1},
    {65, "CW-PUMP", 1},
    {65, "HTREC-LOOP", 1},
    {65, "HTREC-PUMP", 1},
    {66, "TYPE", 1},
    {66, "HW-LOOP", 1},
    {66, "HW-PUMP", 1},
    {67, "TYPE", 1},
    {67, "DHW-LOOP", 1},
    {67, "DHW-PUMP", 1},
    {68, "TYPE", 1},
    {68, "PAN-HEATER-LOOP", 1},
    {68, "DRY-HX", 1},
    {68, "CW-LOOP", 1},
    {68, "CW-PUMP", 1},
    {68, "CW-HX", 1},
    {70, "TYPE", 1},
    {70, "EXH-LOOP", 1},
    {70, "JAC-LOOP", 1},
    {70, "CW-LOOP", 1},
    {70, "STEAM-LOOP", 1},
    {71, "TYPE", 1},
    {71, "CHRG-LOOP", 1},
    {71, "DCHRG-LOOP", 1},
    {71, "FREEZE-LOOP", 1},
    {71, "CHRG-LOOP", 2},
    {71, "DCHRG-LOOP", 2},
    {72, "TYPE", 1},
    {77, "CIRCULATION-LOOP", 1},
    {78, "CIRCULATION-LOOP", 1},
    {82, "TYPE", 1},
    {82, "CIRCULATION-LOOP", 1},
    {82, "HX-PUMP", 1},
    {82, "CIRCULATION-LOOP", 2},
    {82, "HX-PUMP", 2},
    {82, "CIRCULATION-LOOP", 3},
    {82, "HX-PUMP", 3},
    {82, "CIRCULATION-LOOP", 4},
    {82, "HX-PUMP", 4},
    {82, "CIRCULATION-LOOP", 5},
    {82, "HX-PUMP", 5},
};
constexpr int kNumPlantKeywords = static_cast<int>(std::size(kPlantKeywords));
// Stops the build when a row is added or lost without a matching change here. Init also compares
// the row count with the number of stored ids to see whether the lookup is done.
static_assert(kNumPlantKeywords == 74);

// The looked-up id of a keyword of the table, 0 when it is not in the table.
int Id(int command, const char* name, int set = 1) {
    // The stored ids run parallel to kPlantKeywords, so the row that matches by command, set and
    // name gives the index of its id. Before the lookup has succeeded the list may be empty, and
    // the result is then 0.
    const std::vector<int>& ids = TheApp().plantKeywordIds;
    for (int i = 0; i < kNumPlantKeywords && i < static_cast<int>(ids.size()); ++i)
        if (kPlantKeywords[i].command == command && kPlantKeywords[i].set == set &&
            std::strcmp(kPlantKeywords[i].name, name) == 0)
            return ids[static_cast<size_t>(i)];
    return 0;
}

// Ids are gathered in a local list and handed to the application after the last one is found. A
// failure thus leaves the shared list as it was, and a later Init can try again.
bool InitPlantKeywordIDs() {
    std::vector<int> ids;
    for (const PlantKeyword& k : kPlantKeywords) {
        VexlInfo info{};
        info.iCommand = k.command;
        info.pszKeyword = k.name;
        const int id = GetVexlInfo(&info, k.set) == 1 ? info.iKeyword : 0;
        if (id <= 0 || id == VEXL_NOT_FOUND || id == VEXL_NOTIMP) return false;
        ids.push_back(id);
    }
    TheApp().plantKeywordIds = std::move(ids);
    return true;
}

// The symbol a component's keyword holds (element 0); 0 when not retrieved.
int Symbol(int command, int keyword, int reference) {
    // Id gives 0 for a keyword outside the table, so its result can be passed here untested.
    if (keyword <= 0) return 0;
    std::int32_t value = 0;
    if (CantrelRetrieveData(command, keyword, &value, reference, 0, 0, -1, -1, -1, 0, 2) <= 0) return 0;
    // A reserved value is not a symbol, and callers see it the same way as a failed retrieval.
    return IsVexlReservedValue(&value) ? 0 : value;
}

// Goes through the keyword's whole array and stops at the first real value above 0. Elements that
// cannot be retrieved or hold a reserved value are passed over.
bool AnyElementAbove0(int command, int keyword, int reference) {
    const VexlStruct* vs = TheApp().vexl;
    if (!vs || keyword < 1 || keyword > vs->numKeywords) return false;
    const int elements = vs->keywords[keyword - 1].arraySize;
    for (int e = 0; e < elements; ++e) {
        float value = 0;
        if (CantrelRetrieveData(command, keyword, &value, reference, e, 0, -1, -1, -1, 0, 2) > 0 &&
            !IsVexlReservedValue(&value) && value > 0)
            return true;
    }
    return false;
}

// The reference list is held outside the plant and is built by one call, read by index and then
// cleared. Copying it out first lets callers make other engine calls while they go through the
// result.
std::vector<int> ReferencesOf(int command, int typeValue) {
    std::vector<int> out;
    const int n = VexlExt_CreateVexlReferenceList(command, typeValue);
    for (int i = 0; i < n; ++i) out.push_back(Cantrel_GetReferenceInList(i));
    Cantrel_ClearReferenceList();
    return out;
}

// One row of the loop assignment tables.
struct AssignmentRow {
    int command;
    int filter;                                         // -1: any TYPE value
    std::vector<std::pair<const char*, int>> keywords;  // name, keyword set
};

using Rows = std::vector<AssignmentRow>;

// Rows per assignment list and loop type (1..9).
Rows AssignmentRows(int list, int loopType) {
    const Rows none;
    // Loop types 3, 5 and 6 have no rows in any list, so loops of those types get no assignments.
    // An empty result is fine for Init, which passes on just the closing 0.
    switch (list) {
        case 0:
            switch (loopType) {
                case 1:
                    return {{65, -1, {{"CHW-LOOP", 1}}},
                            {71, 1, {{"DCHRG-LOOP", 1}}},
                            {78, -1, {{"CIRCULATION-LOOP", 1}}}};
                case 2:
                    return {{65, -1, {{"CHW-LOOP", 1}}},
                            {66, -1, {{"HW-LOOP", 1}}},
                            {71, 2, {{"DCHRG-LOOP", 2}}},
                            {77, -1, {{"CIRCULATION-LOOP", 1}}},
                            {78, -1, {{"CIRCULATION-LOOP", 1}}}};
                case 4:
                    return {{66, -1, {{"HW-LOOP", 1}}},
                            {71, 2, {{"DCHRG-LOOP", 2}}},
                            {77, -1, {{"CIRCULATION-LOOP", 1}}}};
                case 7:
                    // For command 82 the TYPE value picks which of the five keywords with the same
                    // name is read: an item of type 3 is looked up through set 3 alone. Filter and
                    // set must therefore stay in step.
                    return {{66, -1, {{"HW-LOOP", 1}}},         {68, -1, {{"CW-LOOP", 1}}},
                            {82, 1, {{"CIRCULATION-LOOP", 1}}}, {82, 2, {{"CIRCULATION-LOOP", 2}}},
                            {82, 3, {{"CIRCULATION-LOOP", 3}}}, {82, 4, {{"CIRCULATION-LOOP", 4}}},
                            {82, 5, {{"CIRCULATION-LOOP", 5}}}};
                case 8:
                    return {{67, -1, {{"DHW-LOOP", 1}}}, {77, -1, {{"CIRCULATION-LOOP", 1}}}};
                case 9:
                    return {{68, -1, {{"CW-LOOP", 1}}}, {82, 1, {{"CIRCULATION-LOOP", 1}}}};
                default:
                    return none;
            }
        case 1:
            switch (loopType) {
                case 1:
                    // A row may name several keywords, and each is tried for every item of the
                    // command. An item of command 48 can reach a loop of type 1 through either
                    // keyword.
                    return {{48, -1, {{"CHW-LOOP", 1}, {"REFG-CW-LOOP", 1}}}, {55, -1, {{"CHW-LOOP", 1}}}};
                case 2:
                    return {{48,
                             -1,
                             {{"DESC-LOOP", 1}, {"BBRD-LOOP", 1}, {"PHW-LOOP", 1}, {"HW-LOOP", 1}, {"CHW-LOOP", 1}}},
                            {55, -1, {{"HW-LOOP", 1}, {"BBRD-LOOP", 1}, {"CHW-LOOP", 1}}}};
                case 4:
                    return {{48, -1, {{"DESC-LOOP", 1}, {"BBRD-LOOP", 1}, {"PHW-LOOP", 1}, {"HW-LOOP", 1}}},
                            {55, -1, {{"HW-LOOP", 1}, {"BBRD-LOOP", 1}}}};
                case 7:
                case 9:
                    // Loop types 7 and 9 share these rows because the same keywords can name a
                    // loop of either type; LoadLoopAssignments sorts them out by searching the
                    // loops of one type at a time.
                    return {{48, -1, {{"CW-LOOP", 1}, {"WSE-LOOP", 1}, {"REFG-CW-LOOP", 1}}},
                            {55, -1, {{"CW-LOOP", 1}, {"WSE-LOOP", 1}}}};
                case 8:
                    return {{48, -1, {{"DHW-LOOP", 1}}}, {55, -1, {{"DHW-LOOP", 1}}}};
                default:
                    return none;
            }
        case 2:
            if (loopType == 4 || loopType == 7 || loopType == 8) return {{65, -1, {{"HTREC-LOOP", 1}}}};
            return none;
        case 3:
            switch (loopType) {
                case 1:
                    return {{71, 1, {{"CHRG-LOOP", 1}}}};
                case 2:
                    return {{68, -1, {{"PAN-HEATER-LOOP", 1}}},
                            {71, 2, {{"CHRG-LOOP", 2}}},
                            {71, 1, {{"FREEZE-LOOP", 1}}}};
                case 4:
                    return {{71, 2, {{"CHRG-LOOP", 2}}},
                            {71, 1, {{"FREEZE-LOOP", 1}}},
                            {65, -1, {{"HW-LOOP", 1}}},
                            {68, -1, {{"PAN-HEATER-LOOP", 1}}}};
                case 7:
                case 9:
                    return {{65, -1, {{"CW-LOOP", 1}}}};
                default:
                    return none;
            }
        default:
            return none;
    }
}

// The pump keywords of an equipment command.
std::vector<int> PumpKeywords(int command) {
    // The order here becomes the order of the pumps in m_pumps. A command without a case has no
    // pump keywords and gets an empty list.
    switch (command) {
        case 65:
            return {Id(65, "CHW-PUMP"), Id(65, "HW-PUMP"), Id(65, "CW-PUMP"), Id(65, "HTREC-PUMP")};
        case 66:
            return {Id(66, "HW-PUMP")};
        case 67:
            return {Id(67, "DHW-PUMP")};
        case 68:
            return {Id(68, "CW-PUMP")};
        case 82:
            // All five sets are read whatever the item's TYPE, unlike the loop rows, which filter
            // on it.
            return {Id(82, "HX-PUMP", 1), Id(82, "HX-PUMP", 2), Id(82, "HX-PUMP", 3), Id(82, "HX-PUMP", 4),
                    Id(82, "HX-PUMP", 5)};
        default:
            return {};
    }
}

// Searches all nine types, since a reference alone does not tell the type of its loop. Null means
// no loop has that reference.
CVexlCirculationLoop* FindLoop(const std::vector<CVexlCirculationLoop*> (&loops)[9], int reference) {
    for (const auto& type : loops)
        for (CVexlCirculationLoop* l : type)
            if (l->m_iReference == reference) return l;
    return nullptr;
}

}  // namespace

CVexlPlantEquipment::CVexlPlantEquipment() = default;
CVexlPlantEquipment::~CVexlPlantEquipment() = default;
// Commands and references count from 1, but the equipment index is an array position, so 0 is
// valid there.
int CVexlPlantEquipment::IsValid() const {
    return m_iCommand > 0 && m_iReference > 0 && m_iEquipmentIndex >= 0 ? 1 : 0;
}

CVexlCirculationLoop::CVexlCirculationLoop() = default;
CVexlCirculationLoop::~CVexlCirculationLoop() = default;
int CVexlCirculationLoop::IsValid() const { return m_iReference > 0 ? 1 : 0; }

CVexlPlant::CVexlPlant() {
    // A failed Init is reported and the object still exists, so its users can meet empty loop and
    // equipment lists.
    if (plat::NoThrow(0, [&] { return Init(); }) == 0) AfxMessageBox("CVexlPlant::Init() failed.");
    // The order follows the loop types: type 1 is "CHW" and type 9 is "CW". They are set whether
    // or not Init succeeded.
    m_loopTypeAbbreviations = {"CHW", "2-Pipe", "HtRec", "HW", "2-PipeH", "Steam", "WLHP", "DHW", "CW"};
}

CVexlPlant::~CVexlPlant() { DeleteAll(); }

// The plant owns its loops and equipment, and these two lists are where they are deleted.
// Assignments, secondary loops and pumps are borrowed pointers to the same objects and must not be
// deleted through those. Pointers a caller got earlier are dangling after this.
void CVexlPlant::DeleteAll() {
    for (auto& type : m_loops) {
        for (CVexlCirculationLoop* l : type) delete l;
        type.clear();
    }
    for (CVexlPlantEquipment* e : m_equipment) delete e;
    m_equipment.clear();
}

// Builds the model in stages: loops, equipment, assignments, secondary loops, then pumps. The
// later stages link objects by pointer, so all loops and equipment must exist before the first
// link is made.
int CVexlPlant::Init() {
    // The ids belong to the application and outlive a plant, so a second plant skips the lookup.
    // The check comes before DeleteAll, so a failed lookup leaves the present model untouched.
    if (static_cast<int>(TheApp().plantKeywordIds.size()) != kNumPlantKeywords && !InitPlantKeywordIDs()) return 0;
    DeleteAll();

    for (int t = 1; t <= kLoopTypes; ++t) {
        for (int reference : ReferencesOf(kLoopCommand, t)) {
            auto* loop = new CVexlCirculationLoop;
            loop->m_iLoopType = t;
            loop->m_iReference = reference;
            // What is stored is a symbol index, which has to be turned into the value it stands
            // for before it can be compared with a number, as the subtype is further down. Without
            // a symbol the member keeps its initial value.
            if (const int s = Symbol(kLoopCommand, Id(64, "SUBTYPE"), reference))
                loop->m_iSubtype = VexlExpSymbolIndexToValue(s);
            // One load or flow element above 0 is enough to set the flag; the flows are not read
            // when a load already decides it.
            loop->m_iProcess = AnyElementAbove0(kLoopCommand, Id(64, "PROCESS-LOAD"), reference) ||
                                       AnyElementAbove0(kLoopCommand, Id(64, "PROCESS-FLOW"), reference)
                                   ? 1
                                   : 0;
            m_loops[t - 1].push_back(loop);
        }
    }

    for (int index = 0; index < kNumEquipment; ++index) {
        const int command = kEquipmentCommands[index];
        // This is 0 for commands 63, 77 and 78, which have no TYPE row in the keyword table. Their
        // items keep the initial m_iType, so assignment rows for 77 and 78 have to use the filter
        // -1.
        const int typeKeyword = Id(command, "TYPE");
        for (int reference : ReferencesOf(command, -1)) {
            auto* item = new CVexlPlantEquipment;
            item->m_iCommand = command;
            item->m_iReference = reference;
            item->m_iEquipmentIndex = index;
            if (const int s = Symbol(command, typeKeyword, reference)) item->m_iType = VexlExpSymbolIndexToValue(s);
            m_equipment.push_back(item);
        }
    }

    for (int typeIndex = 0; typeIndex < kLoopTypes; ++typeIndex) {
        for (int list = 0; list < 4; ++list) {
            // Flattens the rows into parallel arrays. For loop type 1 and list 1 the commands are
            // 48, 55, 0, the counts 2, 1, the filters -1, -1, and three ids follow each other: two
            // for 48 and one for 55.
            std::vector<int> commands, counts, filters, ids;
            for (const AssignmentRow& row : AssignmentRows(list, typeIndex + 1)) {
                commands.push_back(row.command);
                counts.push_back(static_cast<int>(row.keywords.size()));
                filters.push_back(row.filter);
                for (const auto& [name, set] : row.keywords) ids.push_back(Id(row.command, name, set));
            }
            // The closing 0 ends the row loop in LoadLoopAssignments, which is given no length. It
            // also means commands has an element to read when there are no rows.
            commands.push_back(0);
            LoadLoopAssignments(commands.data(), counts.data(), filters.data(), ids.data(), typeIndex, list);
        }
    }

    const int primaryKeyword = Id(64, "PRIMARY-LOOP");
    for (auto& type : m_loops) {
        for (CVexlCirculationLoop* loop : type) {
            // Subtype 2 marks the loops that hang from another one. The link is kept on the
            // primary loop, which collects them in m_secondaryLoops.
            if (loop->m_iSubtype != 2) continue;
            const int s = Symbol(kLoopCommand, primaryKeyword, loop->m_iReference);
            if (!s) continue;
            // A primary loop that is not in the model is passed over, and the secondary loop then
            // stays in its own type list without a link.
            if (CVexlCirculationLoop* primary = FindLoop(m_loops, VexlExpGetRefFromComAndSym(kLoopCommand, s)))
                primary->m_secondaryLoops.push_back(loop);
        }
    }

    // Needs the equipment built above, because pumps are found among it.
    const int pumpKeyword = Id(64, "LOOP-PUMP");
    for (auto& type : m_loops)
        for (CVexlCirculationLoop* loop : type)
            if (loop->m_iReference > 0)
                if (const int s = Symbol(kLoopCommand, pumpKeyword, loop->m_iReference))
                    loop->m_pPump = GetPumpPointer(s);

    for (CVexlPlantEquipment* item : m_equipment) {
        if (!item->IsValid()) continue;
        // Unlike a loop's single pump pointer, which may be set to null, this list takes only
        // pumps that were found, so its entries need no null test. A pump named by two keywords
        // appears twice.
        for (int keyword : PumpKeywords(item->m_iCommand))
            if (const int s = Symbol(item->m_iCommand, keyword, item->m_iReference))
                if (CVexlPlantEquipment* pump = GetPumpPointer(s)) item->m_pumps.push_back(pump);
    }
    return 1;
}

// Files equipment under the loops it names. Commands, counts and filters have one entry per row
// and commands ends with 0; keywordIds holds the ids of all rows one after another. It adds to the
// assignment lists without clearing them, so a second run for the same type and list would repeat
// the entries.
void CVexlPlant::LoadLoopAssignments(const int* commands, const int* counts, const int* filters, const int* keywordIds,
                                     int typeIndex, int list) {
    if (typeIndex < 0 || typeIndex >= kLoopTypes || list < 0 || list > 3 || !commands) return;
    auto& loops = m_loops[typeIndex];
    // Without loops of this type nothing could match, so the retrievals are spared. With no rows
    // the other arrays are not read at all.
    if (loops.empty() || commands[0] == 0) return;
    const int* ids = keywordIds;
    // The ids must step on by the finished row's count before row changes. With counts 2 and 1,
    // the second row starts at the third id.
    for (int row = 0; commands[row] > 0; ids += counts[row], ++row) {
        for (CVexlPlantEquipment* item : m_equipment) {
            // A filter of -1 takes every item of the command; any other must equal the item's
            // type.
            if (item->m_iCommand != commands[row] || (filters[row] != -1 && item->m_iType != filters[row])) continue;
            for (int k = 0; k < counts[row]; ++k) {
                const int s = Symbol(item->m_iCommand, ids[k], item->m_iReference);
                if (!s) continue;
                const int reference = VexlExpGetRefFromComAndSym(kLoopCommand, s);
                // Loops of this one type are searched, so a reference to a loop of another type is
                // dropped here and is picked up if that type has a row for the keyword.
                for (CVexlCirculationLoop* loop : loops) {
                    if (loop->m_iReference == reference) {
                        // There is no test for duplicates: an item that names the loop through two
                        // keywords of a row is listed twice.
                        loop->m_assignments[list].push_back(item);
                        break;
                    }
                }
            }
        }
    }
}

// Turns the symbol into a reference and looks for the pump built from it. Null covers a symbol
// without a component and a pump missing from m_equipment, so callers must test the result.
CVexlPlantEquipment* CVexlPlant::GetPumpPointer(int pumpSymbol) const {
    const int reference = VexlExpGetRefFromComAndSym(kPumpCommand, pumpSymbol);
    if (reference <= 0) return nullptr;
    for (CVexlPlantEquipment* item : m_equipment)
        if (item->m_iCommand == kPumpCommand && item->m_iReference == reference) return item;
    return nullptr;
}

// Gives the references in the order of GetLoops. The array is emptied first, so an unknown loop
// type leaves it with size 0.
int CVexlPlant::GetLoopReferences(CLongArray& out, int loopType, int subtype) const {
    out.SetSize(0);
    std::vector<CVexlCirculationLoop*> loops;
    for (int i = 0, n = GetLoops(loops, loopType, subtype); i < n; ++i)
        out.SetAtGrow(i, loops[static_cast<size_t>(i)]->m_iReference);
    return out.m_nSize;
}

// Replaces the contents of out with pointers the plant still owns; they last until the next Init
// or DeleteAll. A subtype of -1 takes every loop of the type.
int CVexlPlant::GetLoops(std::vector<CVexlCirculationLoop*>& out, int loopType, int subtype) const {
    out.clear();
    if (loopType < 1 || loopType > kLoopTypes) return 0;
    for (CVexlCirculationLoop* loop : m_loops[loopType - 1])
        if (loop->m_iReference != 0 && (subtype == -1 || loop->m_iSubtype == subtype)) out.push_back(loop);
    return static_cast<int>(out.size());
}

int CVexlPlant::GetEquipmentType(int command, int reference) const {
    if (command == kLoopCommand) {
        // A loop's type is read from the list it is in, so t + 1 undoes the shift made when Init
        // stored it. Other equipment answers with its m_iType, and 0 means not found.
        for (int t = 0; t < kLoopTypes; ++t)
            for (CVexlCirculationLoop* loop : m_loops[t])
                if (loop->m_iReference == reference) return t + 1;
        return 0;
    }
    for (CVexlPlantEquipment* item : m_equipment)
        if (item->m_iCommand == command && item->m_iReference == reference) return item->m_iType;
    return 0;
}

// The text belongs to the plant, so the pointer must not be freed or kept beyond the plant's life.
// An unknown type gives null.
const char* CVexlPlant::GetLoopTypeAbbreviation(int loopType) const {
    if (loopType < 1 || loopType > static_cast<int>(m_loopTypeAbbreviations.size())) return nullptr;
    return m_loopTypeAbbreviations[static_cast<size_t>(loopType - 1)].c_str();
}

// Closes the gap in the numbering once a component is gone: after reference 5 of a command is
// deleted, 6 becomes 5 and 7 becomes 6, while 4 stays. Other commands have their own numbering and
// are left alone. Links between loops, equipment and pumps need no change, because they point to
// objects and not to references.
void CVexlPlant::DecrementReferenceIndicesFollowingDeletion(int reference) {
    const int command = VexlExpGetCommandFromReference(reference);
    if (command == kLoopCommand) {
        for (auto& type : m_loops)
            for (CVexlCirculationLoop* loop : type)
                if (loop->m_iReference > reference) --loop->m_iReference;
    } else if (command > 0) {
        for (CVexlPlantEquipment* item : m_equipment)
            if (item->m_iCommand == command && item->m_iReference > reference) --item->m_iReference;
    }
}
