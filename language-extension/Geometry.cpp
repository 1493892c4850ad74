// Geometry commands, change tables and the geometry objects with their
// vertex lists, read from the compiler's value words.
#include "language-extension/Geometry.h"

#include <algorithm>
#include <cstring>

#include "common/TypedArrays.h"
#include "keyword-reader/Pallit.h"
#include "language-extension/KeywordTypes.h"
#include "language-extension/Tolvane.h"
#include "language-extension/TolvaneApp.h"
#include "language-extension/ValueBuffer.h"
#include "outside/interfaces/Cantrel.h"

using tolvane::TheApp;

namespace tolvane {
namespace {

// Crosses the two lists: commands {10, 13, 14} with eleven keywords give 33 rows. The index starts
// at 0, which marks a row whose keyword number InitGeometryIds has still to look up.
void AddRows(std::vector<ChangeRow>& table, std::initializer_list<int> commands,
             std::initializer_list<const char*> keywords) {
    for (int c : commands)
        for (const char* k : keywords) table.push_back({c, k, 0});
}

}  // namespace

// Stores command numbers and keyword texts and looks nothing up, so the object can be built before
// the compiler's data exists. A keyword added here that the compiler does not know keeps the ids
// from becoming ready, and with that turns off the geometry queries.
GeometryIds::GeometryIds() {
    const auto box = {"X", "Y", "Z", "HEIGHT", "WIDTH", "AZIMUTH", "TILT"};
    AddRows(recalc, {5}, box);
    AddRows(recalc, {8}, {"ZONE-TYPE", "X", "Y", "Z", "AZIMUTH", "SHAPE", "WIDTH", "DEPTH", "POLYGON", "PARENT"});
    AddRows(recalc, {10, 13, 14},
            {"X", "Y", "Z", "HEIGHT", "WIDTH", "AZIMUTH", "TILT", "LOCATION", "SURFACE-TYPE", "POLYGON", "PARENT"});
    AddRows(recalc, {12, 33},
            {"X", "Y", "HEIGHT", "WIDTH", "SETBACK", "OVERHANG-A", "OVERHANG-B", "OVERHANG-W", "OVERHANG-D",
             "OVERHANG-ANGLE", "LEFT-FIN-A", "LEFT-FIN-B", "LEFT-FIN-H", "LEFT-FIN-D", "RIGHT-FIN-A", "RIGHT-FIN-B",
             "RIGHT-FIN-H", "RIGHT-FIN-D", "PARENT"});
    AddRows(recalc, {38}, {"X-REF", "Y-REF", "Z-REF", "HEIGHT", "WIDTH", "AZIMUTH", "TILT"});
    // The index -1 matches whatever keyword InTable is asked about, and being non-zero it also
    // keeps InitGeometryIds from looking up the empty text.
    recalc.push_back({40, "", -1});  // "All Keywords"
    AddRows(recalc, {41}, {"X", "Y", "Z", "AZIMUTH", "POLYGON"});
    AddRows(recalc, {42}, {"AZIMUTH", "X-REF", "Y-REF"});
    AddRows(refresh, {8}, {"ZONE-TYPE"});
    AddRows(daylight, {8}, {"DAYLIGHTING", "LIGHT-REF-POINT1", "LIGHT-REF-POINT2", "VIEW-AZIMUTH"});
}

}  // namespace tolvane

namespace {

using tolvane::ChangeRow;
using tolvane::GeometryIds;

constexpr int kObjectTypes = 20;

// Folds a failed lookup, a number below 1 and VEXL_NOTIMP into 0, the value that InitGeometryIds
// takes as unresolved and that Query passes over.
int CommandId(const char* name) {
    VexlInfo info{name, nullptr, 0, 0, 0, 0, 0, 0};
    return GetVexlInfo(&info, 1) && info.iCommand >= 1 && info.iCommand != VEXL_NOTIMP ? info.iCommand : 0;
}

// The command is tested before the lookup, so an unresolved command gives keyword 0. Passes reads
// keyword 0 as "no condition", so such an entry accepts each component of its command.
int KeywordId(int command, const char* name) {
    VexlInfo info{nullptr, name, command, 0, 0, 0, 0, 0};
    return command > 0 && GetVexlInfo(&info, 1) ? info.iKeyword : 0;
}

// Starts from ready and takes it back at the first name that cannot be resolved. After a failed
// run EnsureReady comes here again at the next query, so the steps must bear repeating.
void InitGeometryIds(GeometryIds& g) {
    g.ready = true;
    g.floor = CommandId("FLOOR");
    g.space = CommandId("SPACE");
    g.buildingShade = CommandId("BUILDING-SHADE");
    g.fixedShade = CommandId("FIXED-SHADE");
    const char* walls[3] = {"EXTERIOR-WALL", "INTERIOR-WALL", "UNDERGROUND-WALL"};
    for (int i = 0; i < 3; ++i) {
        g.walls[i] = CommandId(walls[i]);
        g.surfaceType[i] = KeywordId(g.walls[i], "SURFACE-TYPE");
    }
    g.window = CommandId("WINDOW");
    g.door = CommandId("DOOR");
    const int openings[2] = {g.window, g.door};
    for (int i = 0; i < 2; ++i) {
        g.overhangDepth[i] = KeywordId(openings[i], "OVERHANG-D");
        g.leftFinDepth[i] = KeywordId(openings[i], "LEFT-FIN-D");
        g.rightFinDepth[i] = KeywordId(openings[i], "RIGHT-FIN-D");
    }
    // The nine commands must all resolve. The surface-type and depth keywords found above are not
    // part of this test.
    for (int c :
         {g.floor, g.space, g.buildingShade, g.fixedShade, g.walls[0], g.walls[1], g.walls[2], g.window, g.door})
        if (c == 0) g.ready = false;
    for (std::vector<ChangeRow>* table : {&g.recalc, &g.refresh, &g.daylight}) {
        for (ChangeRow& row : *table) {
            // Passes over the -1 rows and those an earlier, incomplete run resolved, so a repeat
            // looks up just the rows still at 0.
            if (row.index != 0) continue;
            const int k = PlkGetVexlKeywordIndex(row.keyword.c_str(), row.command, -1);
            // Not found is stored as 0, which leaves the row open for the next run.
            row.index = k == VEXL_NOT_FOUND ? 0 : k;
            if (row.index < 1) g.ready = false;
        }
    }
}

// Looks the ids up on first need, once the compiler's data is valid and its structure is at hand.
// After one complete run the ids are not looked up again.
bool EnsureReady() {
    GeometryIds& g = TheApp().geometry;
    if (!g.ready && VexlDataValid() && TheApp().vexl) InitGeometryIds(g);
    return g.ready;
}

// Before the ids are resolved the named rows hold 0, so a positive keyword number matches through
// a -1 row alone: command 40 answers true from the start, the others not until a geometry query
// has run.
bool InTable(const std::vector<ChangeRow>& table, int command, int keyword) {
    for (const ChangeRow& row : table)
        if (row.command == command && (row.index == -1 || row.index == keyword)) return true;
    return false;
}

// The first word is the number of modifications and seven words follow for each, with the command
// at offset 2 and the keyword at offset 3. The second modification is thus read from words 9 and
// 10. A null table or a count of 0 gives false.
bool ModInTable(const std::vector<ChangeRow>& table) {
    const int* mods = VexlExpGetVexlMods();
    if (!mods || mods[0] <= 0) return false;
    for (int i = 0; i < mods[0]; ++i)
        if (InTable(table, mods[2 + 7 * i], mods[3 + 7 * i])) return true;
    return false;
}

enum class Compare { None, Equal, Above, AtLeast };

// One condition on the components of one command, and the geometry slot where the vertex list of a
// passing component is found.
struct FilterEntry {
    int command;
    int keyword;
    Compare compare;
    float value;
    int slot;
};

// At most three entries, built in place: a numbered query runs once per
// object, and a list built from temporaries showed in its profile.
struct FilterEntries {
    FilterEntry items[3];
    size_t count = 0;
    // A fourth entry would be dropped without notice. Filter adds two at most, and the per-entry
    // arrays in Tables also have room for three, so the two limits must grow together.
    void Add(int command, int keyword, Compare compare, float value, int slot) {
        if (count < 3) items[count++] = FilterEntry{command, keyword, compare, value, slot};
    }
    size_t size() const { return count; }
    const FilterEntry& operator[](size_t i) const { return items[i]; }
};

// Turns an object type into the entries Query walks in order. Types 13, 16, 17 and 19 are the door
// forms of the window types 12, 14, 15 and 18, and opening picks the matching half of the depth
// arrays. Type 16, for example, gives doors whose OVERHANG-D is above 0, with the list in slot 2.
void Filter(const GeometryIds& g, int type, FilterEntries& f) {
    const int opening = type == 13 || type == 16 || type == 17 || type == 19 ? 1 : 0;
    const int o = opening ? g.door : g.window;
    auto wall = [&](int i, Compare c, float v) { f.Add(g.walls[i], g.surfaceType[i], c, v, 0); };
    switch (type) {
        case 0:
            return f.Add(g.floor, 0, Compare::None, 0, 0);
        case 1:
            return f.Add(g.space, 0, Compare::None, 0, 0);
        case 2:
            return f.Add(g.buildingShade, 0, Compare::None, 0, 0);
        case 3:
            return f.Add(g.fixedShade, 0, Compare::None, 0, 0);
        case 4:
        case 5:
        case 6:
            // Subtracting 4 turns types 4, 5 and 6 into wall indexes 0, 1 and 2. The same three
            // walls return as types 9 to 11 for the value 2, while the value 1 has types for the
            // first two walls alone.
            return wall(type - 4, Compare::AtLeast, 3);
        case 7:
            return wall(0, Compare::Equal, 1);
        case 8:
            return wall(1, Compare::Equal, 1);
        case 9:
        case 10:
        case 11:
            return wall(type - 9, Compare::Equal, 2);
        case 12:
        case 13:
            // Both entries take the same openings with different slots, so each opening counts as
            // two objects: first come all the slot 0 lists, then all the slot 1 lists.
            f.Add(o, 0, Compare::None, 0, 0);
            return f.Add(o, 0, Compare::None, 0, 1);
        case 14:
        case 16:
            return f.Add(o, g.overhangDepth[opening], Compare::Above, 0, 2);
        case 15:
        case 17:
            // Left and right fins are separate entries, so an opening with both is found twice,
            // once with slot 3 and once with slot 4.
            f.Add(o, g.leftFinDepth[opening], Compare::Above, 0, 3);
            return f.Add(o, g.rightFinDepth[opening], Compare::Above, 0, 4);
        case 18:
        case 19:
            return f.Add(o, g.overhangDepth[opening], Compare::Above, 0, 5);
        default:
            return;
    }
}

// Decides whether a component meets an entry's condition. A value that cannot be read counts as
// not met, so a wall without a surface type belongs to none of the wall types.
bool Passes(const FilterEntry& e, int reference) {
    if (e.compare == Compare::None || e.keyword == 0) return true;
    const int type = VexlExpGetKeywordType(e.keyword);
    // Asked before the retrieval, which writes into an array of fixed length. Type 4 holds text
    // and has no number to compare.
    if (type == 4 || !tolvane::ValueFits(e.keyword, true)) return false;
    std::int32_t words[tolvane::kValueWords] = {};
    if (CantrelRetrieveData(e.command, e.keyword, words, reference, -1, 0, -1, -1, -1, 0, 2) <= 0) return false;
    float v;
    // A numeric word holds the bits of a float, so it is copied and not converted. Other types
    // hold a symbol's index, which is exchanged for the symbol's value before the comparison.
    if (tolvane::IsNumeric(type))
        std::memcpy(&v, words, 4);
    else
        v = static_cast<float>(VexlExpSymbolIndexToValue(words[0]));
    switch (e.compare) {
        case Compare::Equal:
            return v == e.value;
        case Compare::Above:
            return v > e.value;
        case Compare::AtLeast:
            return v >= e.value;
        default:
            return true;
    }
}

// The value-word position held at a geometry slot of a component, checked
// against the value words; 0 when none.
int SlotPosition(const VexlStruct* vs, int reference, int slot) {
    // The lookup takes two steps: the component's valueBase plus the slot names a word, and that
    // word holds the position of the list. With valueBase 500 and slot 2, word 502 might hold 900,
    // and the list then begins at word 900. References count from 1 and index the components
    // directly.
    if (!vs || reference < 1 || reference > vs->numReferences || slot < 0 || slot >= kGeometrySlots) return 0;
    const int base = vs->components[reference].valueBase;
    if (base < 1 || base + slot >= vs->numValues) return 0;
    const int at = vs->values[base + slot];
    return at >= 1 && at < vs->numValues ? at : 0;
}

// A vertex list whose count and coordinates lie in the value words and hold
// no reserved value; null otherwise.
std::int32_t* DefinedList(VexlStruct* vs, int position) {
    if (!vs || position < 1 || position >= vs->numValues) return nullptr;
    // The count is widened to 64 bits so that a senseless one cannot overflow when multiplied by
    // 3. A list of 4 vertices at position 900 takes words 900 to 912, so numValues must be at
    // least 913.
    const std::int64_t n = vs->values[position];
    if (n < 0 || position + 1 + 3 * n > vs->numValues) return nullptr;
    for (std::int64_t i = 0; i < 3 * n; ++i)
        if (vs->values[position + 1 + i] == vs->reservedValue) return nullptr;
    // Points into the compiler's own value words and is no copy: the caller must not free it, and
    // it holds no longer than that table stays in place. An empty list also gets here and is
    // returned with its count of 0.
    return vs->values + position;
}

// The compiler's tables as a numbered query last saw them: where they lie,
// their sizes, the number of recorded modifications (the compiler records
// every edit there), the writes made through this library and the components
// of each filter entry's command.
struct Tables {
    const void* commands = nullptr;
    const void* components = nullptr;
    const void* flags = nullptr;
    const void* values = nullptr;
    int numCommands = 0, numReferences = 0, numValues = 0, modifications = 0;
    std::uint64_t edits = 0;                             // made through this library
    int firstReference[3] = {}, componentCount[3] = {};  // of each entry's command
};

// The first reference and component count of a filter entry's command; 0
// and 0 for a command the tables do not hold.
int FirstReferenceOf(const VexlStruct& vs, int command) {
    // Command numbers start at 1 and the records at 0, hence the subtraction.
    return command >= 1 && command <= vs.numCommands ? vs.commands[command - 1].firstReference : 0;
}
int ComponentCountOf(const VexlStruct& vs, int command) {
    return command >= 1 && command <= vs.numCommands ? vs.commands[command - 1].componentCount : 0;
}

// Compared and taken field by field in place: a numbered query runs once per
// object, and whole-struct temporaries stalled it.
bool SameTables(const Tables& t, const VexlStruct& vs, const FilterEntries& entries, int modifications,
                std::uint64_t edits) {
    // One difference is enough to refuse. The edit counters are needed because a changed value can
    // leave the addresses and sizes as they were.
    if (t.commands != vs.commands || t.components != vs.components || t.flags != vs.referenceFlags ||
        t.values != vs.values || t.numCommands != vs.numCommands || t.numReferences != vs.numReferences ||
        t.numValues != vs.numValues || t.modifications != modifications || t.edits != edits)
        return false;
    for (size_t i = 0; i < entries.size(); ++i)
        if (t.firstReference[i] != FirstReferenceOf(vs, entries[i].command) ||
            t.componentCount[i] != ComponentCountOf(vs, entries[i].command))
            return false;
    return true;
}

// Must take the same fields that SameTables compares, so a field added to one belongs in the other
// too. Array places beyond the number of entries keep older numbers, which SameTables does not
// read.
void TakeTables(Tables& t, const VexlStruct& vs, const FilterEntries& entries, int modifications, std::uint64_t edits) {
    t.commands = vs.commands;
    t.components = vs.components;
    t.flags = vs.referenceFlags;
    t.values = vs.values;
    t.numCommands = vs.numCommands;
    t.numReferences = vs.numReferences;
    t.numValues = vs.numValues;
    t.modifications = modifications;
    t.edits = edits;
    for (size_t i = 0; i < entries.size(); ++i) {
        t.firstReference[i] = FirstReferenceOf(vs, entries[i].command);
        t.componentCount[i] = ComponentCountOf(vs, entries[i].command);
    }
}

// Where the last numbered query stopped. The next number goes on from there
// only while the tables are as they were and the object found is still in
// its place, unflagged and passing its filter; any other query walks from
// the first component.
struct Cursor {
    // The type and number last answered, the filter entry and component where that object was
    // found, and copies of its flag and record to compare with what the tables hold now.
    bool valid = false;
    int type = 0, wanted = 0;
    size_t entry = 0;
    int reference = 0, flag = 0;
    VexlComponentRecord record{};
    Tables tables;
};

// One cursor serves all object types, so a caller that alternates between two types walks from the
// first component each time. Reading one type through in rising order is the fast way.
Cursor g_cursor;

bool Resumable(const Cursor& c, const VexlStruct& vs, int type, int wanted, const FilterEntries& entries,
               int modifications, std::uint64_t edits) {
    // Just the next number can go on: after object 6 a request for 7 resumes, while 6 again or 8
    // does not. The table comparison has to come before the component is read below, because the
    // stored reference is known to be in range only while the tables are unchanged.
    if (!c.valid || c.type != type || c.wanted + 1 != wanted || c.entry >= entries.size() ||
        !SameTables(c.tables, vs, entries, modifications, edits))
        return false;
    const VexlComponentRecord& now = vs.components[c.reference];
    return now.symbolIndex == c.record.symbolIndex && now.valueBase == c.record.valueBase &&
           now.likeReference == c.record.likeReference && now.parentReference == c.record.parentReference &&
           now.link == c.record.link && vs.referenceFlags[c.reference] == c.flag &&
           Passes(entries[c.entry], c.reference);
}

// Counting (wanted -1) or finding the wanted object; the list of the found one.
// Each object number walks the components from the first, unless the call
// before found the object just before it and nothing changed since.
std::int32_t* Query(int type, int wanted, int* outReference, int& count, CLongArray* refs, CLongArray* slots) {
    // The outputs are emptied before any test, so an early return leaves a count of 0 and empty
    // arrays.
    count = 0;
    if (refs) refs->SetSize(0);
    if (slots) slots->SetSize(0);
    tolvane::CTolvaneApp& app = TheApp();
    if (!VexlDataValid() || type < 0 || type >= kObjectTypes || !EnsureReady() || !app.vexl) {
        g_cursor.valid = false;
        return nullptr;
    }
    VexlStruct* vs = app.vexl;
    FilterEntries entries;
    Filter(app.geometry, type, entries);
    // Counting does not use the cursor, so the modifications are fetched for numbered queries
    // alone. Without a modification table -1 stands for the number, which no recorded count of 0
    // or more equals.
    const int* mods = wanted >= 0 ? VexlExpGetVexlMods() : nullptr;
    const int modifications = mods ? mods[0] : -1;
    const bool resume = wanted >= 0 &&
                        Resumable(g_cursor, *vs, type, wanted, entries, modifications, app.compilerEdits);
    // Cleared only after Resumable has read it, and set again when an object is found. A walk that
    // ends in any other way therefore leaves no position to resume from.
    g_cursor.valid = false;
    std::vector<std::int32_t> foundRefs, foundSlots;
    size_t firstEntry = 0;
    int resumeAfter = 0;
    if (resume) {
        firstEntry = g_cursor.entry;
        resumeAfter = g_cursor.reference;
        // The objects up to the last one found are already counted. After object 6 the count
        // starts at 7, and the next component that passes is object 7.
        count = wanted;
    }
    for (size_t i = firstEntry; i < entries.size(); ++i) {
        const FilterEntry& e = entries[i];
        if (e.command < 1 || e.command > vs->numCommands) continue;
        const VexlCommandRecord& c = vs->commands[e.command - 1];
        int r = c.firstReference;
        // The later start applies to the entry being resumed; the entries after it begin at their
        // own first component.
        if (i == firstEntry && resumeAfter > 0) r = resumeAfter + 1;
        for (; c.firstReference > 0 && r < c.firstReference + c.componentCount; ++r) {
            if (r > vs->numReferences || !Passes(e, r)) continue;
            const int flag = GetVexlRefErrorFlag(r);
            // Flags other than 0 and 2 end the whole query. The component is reported through
            // outReference, the count stays at the objects before it, and the arrays stay empty
            // because they are filled at the end.
            if (flag != 0 && flag != 2) {
                if (outReference) *outReference = r;
                return nullptr;
            }
            // A component without a parent is left out, except for floors and the two kinds of
            // shade.
            if (vs->components[r].parentReference == 0 && type != 0 && type != 2 && type != 3) continue;
            // A component whose valueBase is 0 still uses up its number. If it is the one wanted,
            // the count steps past that number, no later component can match, and the answer is
            // null.
            if (wanted < 0 || count != wanted || vs->components[r].valueBase == 0) {
                ++count;
                if (refs) foundRefs.push_back(r);
                if (slots) foundSlots.push_back(e.slot);
                continue;
            }
            if (outReference) *outReference = r;
            g_cursor.valid = true;
            g_cursor.type = type;
            g_cursor.wanted = wanted;
            g_cursor.entry = i;
            g_cursor.reference = r;
            g_cursor.flag = flag;
            g_cursor.record = vs->components[r];
            // A resumed query has just shown the tables to be equal, so the stored copy is still
            // right and need not be taken again.
            if (!resume) TakeTables(g_cursor.tables, *vs, entries, modifications, app.compilerEdits);
            // The list can be null although the object exists. The reference and the cursor are
            // already set by then, so the caller can still ask for the next number.
            return DefinedList(vs, SlotPosition(vs, r, e.slot));
        }
    }
    // One allocation per array.
    auto fill = [](CLongArray* a, const std::vector<std::int32_t>& v) {
        if (!a) return;
        a->SetSize(static_cast<int>(v.size()));
        // The data pointer of an empty vector may be null, so nothing is copied then.
        if (!v.empty()) std::memcpy(a->m_pData, v.data(), v.size() * sizeof(std::int32_t));
    };
    fill(refs, foundRefs);
    fill(slots, foundSlots);
    return nullptr;
}

}  // namespace

extern "C" {

// These are the commands of the recalc table and also 37. The numbers are written out in both
// places, so a new geometry command has to be added to each.
int VexlExt_CommandHasGeometry(int command) {
    switch (command) {
        case 5:
        case 8:
        case 10:
        case 12:
        case 13:
        case 14:
        case 33:
        case 37:
        case 38:
        case 40:
        case 41:
        case 42:
            return 1;
        default:
            return 0;
    }
}

int VexlExt_VexlComKeyRequiresGeometryRecalc(int command, int keyword) {
    return InTable(TheApp().geometry.recalc, command, keyword) ? 1 : 0;
}

int VexlExt_VexlComKeyRequiresGeometryRefresh(int command, int keyword) {
    return InTable(TheApp().geometry.refresh, command, keyword) ? 1 : 0;
}

int VexlExt_VexlComKeyRequiresDaylightGeometryRefresh(int command, int keyword) {
    return InTable(TheApp().geometry.daylight, command, keyword) ? 1 : 0;
}

int VexlExt_VexlModRequiresGeometryRecalc() { return ModInTable(TheApp().geometry.recalc) ? 1 : 0; }

int VexlExt_VexlModRequiresGeometryRefresh() { return ModInTable(TheApp().geometry.refresh) ? 1 : 0; }

int VexlExt_VexlModRequiresDaylightGeometryRefresh() { return ModInTable(TheApp().geometry.daylight) ? 1 : 0; }

// Passing -1 makes Query count. If a component's error flag stops the walk, the result is the
// number of objects before it.
int VexlExt_GetNumObjects(int type) {
    return plat::NoThrow(0, [&] {
        int count = 0;
        Query(type, -1, nullptr, count, nullptr, nullptr);
        return count;
    });
}

// Objects are numbered from 0. A negative number would make Query count, so it is answered with
// null here.
int* VexlExt_GetGeometry(int type, int number, int* reference) {
    return plat::NoThrow<int*>(nullptr, [&] {
        int count = 0;
        return number < 0 ? nullptr : Query(type, number, reference, count, nullptr, nullptr);
    });
}

// The arrays run in parallel: entry i of the one is the component and entry i of the other the
// slot of its list. Together they can be handed to VexlExt_GetGeometryByRefIdx.
int VexlExt_GetGeometryRefsAndOffsets(int type, CLongArray* references, CLongArray* slots, int /*unused*/) {
    return plat::NoThrow(0, [&] {
        int count = 0;
        Query(type, -1, nullptr, count, references, slots);
        return count;
    });
}

// Only a geometry query makes the ids ready.
int VexlExt_GetGeometryPtrByRefIdx(int /*type*/, int reference, int slot) {
    const tolvane::CTolvaneApp& app = TheApp();
    return app.geometry.ready && VexlDataValid() ? SlotPosition(app.vexl, reference, slot) : 0;
}

int* VexlExt_GetGeometryByRefIdx(int type, int reference, int slot) {
    // A position of 0, for whatever reason, becomes null in DefinedList, as does a null structure.
    return DefinedList(TheApp().vexl, VexlExt_GetGeometryPtrByRefIdx(type, reference, slot));
}

int VexlExt_GetSpaceLRPGeometry(int reference, float* first, float* firstValue, float* second, float* secondValue) {
    const VexlStruct* vs = TheApp().vexl;
    // A point: x, y, z and a fourth value, none of the three reserved.
    auto point = [&](int slot, float* xyz, float* value) {
        const int at = VexlExt_GetGeometryPtrByRefIdx(1, reference, slot);
        // The point takes four words, at to at + 3, which must lie inside the value words.
        if (at < 1 || at + 4 > vs->numValues) return false;
        for (int i = 0; i < 3; ++i)
            if (vs->values[at + i] == vs->reservedValue) return false;
        // The words are float bits, so they are copied as bytes, 12 for the three coordinates.
        // Either pointer may be null to leave that half out, and a refused point writes nothing.
        if (xyz) std::memcpy(xyz, vs->values + at, 12);
        if (value) std::memcpy(value, vs->values + at + 3, 4);
        return true;
    };
    // The structure is tested before the first call of point, which reads through it. The result
    // is the number of points delivered, and the second is tried only after the first was good.
    if (!vs || !point(8, first, firstValue)) return 0;
    return point(9, second, secondValue) ? 2 : 1;
}

// Slot 1 is preferred, and slot 0 stands in when slot 1 has no defined list. Null therefore means
// that neither slot has one.
int* VexlExt_GetGeometryWallChildInPlaneByRefIdx(int reference) {
    if (int* list = VexlExt_GetGeometryByRefIdx(0, reference, 1)) return list;
    return VexlExt_GetGeometryByRefIdx(0, reference, 0);
}

}  // extern "C"
