// Linkages between components of one command, keyword assignments, and the
// children-and-assignments walk that says what a delete must recreate. Every
// walk along parent, link or assignment chains is bounded, so a cycle in the
// data ends it.
#include "language-extension/Linkage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "language-extension/KeywordTypes.h"
#include "language-extension/Tolvane.h"
#include "language-extension/TolvaneApp.h"
#include "outside/interfaces/Cantrel.h"
#include "platform/Export.h"

using tolvane::TheApp;

namespace {

// The command whose NEXT-TO assignments are recorded by the walk but not followed any further.
constexpr int kNextToCommand = 13;

VexlStruct* Bound() { return VexlDataValid() ? TheApp().vexl : nullptr; }

// Command numbers count from 1, so command 1 is commands[0]; a number out of range gives null,
// which the callers test for.
const VexlCommandRecord* CommandOf(int command) {
    const VexlStruct* vs = Bound();
    return vs && command >= 1 && command <= vs->numCommands ? &vs->commands[command - 1] : nullptr;
}

bool IsAlias(const VexlCommandRecord& c) { return c.maxOccurrences < 0; }

// The components of a command occupy one unbroken run of references: with a first reference of 10
// and 3 components, 10 to 12 belong to it.
bool InCommand(const VexlCommandRecord& c, int reference) {
    return c.firstReference > 0 && reference >= c.firstReference && reference < c.firstReference + c.componentCount;
}

using tolvane::IsSymbolic;

bool IsListType(int type) { return type > 10 && type != 4; }

// Components are indexed by the reference itself, without the minus one that commands, keywords
// and symbols need. A reference out of range has parent 0, which ends a chain.
int Parent(int reference) {
    const VexlStruct* vs = Bound();
    return vs && reference >= 1 && reference <= vs->numReferences ? vs->components[reference].parentReference : 0;
}

int Link(int reference) {
    const VexlStruct* vs = Bound();
    return vs && reference >= 1 && reference <= vs->numReferences ? vs->components[reference].link : 0;
}

// The TYPE value of a component; 0 when it has none.
int TypeValue(int command, int typeKeyword, int reference) {
    // Receives a symbol index, not the TYPE value; the conversion at the end turns it into the
    // value that can be compared between components.
    std::int32_t symbol = 0;
    if (!typeKeyword || CantrelRetrieveData(command, typeKeyword, &symbol, reference, 0, 0, -1, -1, -1, 0, 2) <= 0 ||
        IsVexlReservedValue(&symbol))
        return 0;
    return VexlExpSymbolIndexToValue(symbol);
}

// The reference, its parent, the parent's parent...; a cycle ends it.
std::vector<int> ParentChain(int reference) {
    // The chain starts with the component itself and ends with its topmost ancestor. If 7 has
    // parent 3 and 3 has parent 7, the result is 7, 3.
    std::vector<int> chain;
    std::set<int> seen;
    for (int r = reference; r > 0 && seen.insert(r).second; r = Parent(r)) chain.push_back(r);
    return chain;
}

// Elements of a keyword that a component holds: its array size, or the number
// defined for a list.
int ElementsOf(int command, int keyword, int reference) {
    const VexlStruct* vs = Bound();
    const VexlKeywordRecord& k = vs->keywords[keyword - 1];
    // A list may have no elements defined, and the callers' loops then do nothing; other keywords
    // count as at least one element, even with an array size of 0.
    if (IsListType(k.type)) return VexlArrayOrListMaxOrNumDefined(command, keyword, reference, 0, 0, 0, 1);
    return k.type == 4 ? 1 : std::max(1, k.arraySize);
}

// Symbol index held by one element; 0 when none or reserved.
int SymbolAt(int command, int keyword, int reference, int element, int* status = nullptr) {
    std::int32_t value = 0;
    const int s = CantrelRetrieveData(command, keyword, &value, reference, element, 0, -1, -1, -1, 0, 2);
    // Handed over before the tests below, so the caller gets the status even when the answer is 0.
    if (status) *status = s;
    if (s <= 0 || value == 0 || IsVexlReservedValue(&value)) return 0;
    return value;
}

// Every element of every symbolic keyword of symbol type `symbolType` (or of
// type 2 without one) holding `symbolIndex`: visit(command, keyword, element,
// reference) answers false to stop.
void ForEachReferringElement(int symbolType, int symbolIndex, const std::function<bool(int, int, int, int)>& visit) {
    const VexlStruct* vs = Bound();
    for (int cc = 1; cc <= vs->numCommands; ++cc) {
        const VexlCommandRecord& c = vs->commands[cc - 1];
        if (IsAlias(c) || c.firstReference <= 0 || c.componentCount <= 0) continue;
        // A negative typeSets means that the command's keywords are repeated that many times in a
        // row. With typeSets -3 and 20 keywords, 60 are walked; otherwise just the one set of 20.
        const int sets = c.typeSets < 0 ? -c.typeSets : 1;
        for (int k = c.firstKeyword; k < c.firstKeyword + c.numKeywords * sets; ++k) {
            if (k < 1 || k > vs->numKeywords) continue;
            const VexlKeywordRecord& key = vs->keywords[k - 1];
            if (!VexlExpKeyTypeNonAltSymbolic(key.type)) continue;
            // A keyword of type 2 without a symbol type is searched for whatever symbol type was
            // asked, since it can hold a symbol of another type.
            if (key.symbolType != symbolType && !(key.type == 2 && key.symbolType == 0)) continue;
            for (int r = c.firstReference; r < c.firstReference + c.componentCount; ++r)
                for (int e = 0, n = ElementsOf(cc, k, r); e < n; ++e)
                    if (SymbolAt(cc, k, r, e) == symbolIndex && !visit(cc, k, e, r)) return;
        }
    }
}

// The walk over a component's children and assignments.
struct Walk {
    // With collect set, finds go into the recreation lists and the walk goes on into them; without
    // it they go to Store and the walk stays on one level.
    bool collect = false;
    // Adds an entry for each assignment through a list keyword; it takes effect only together with
    // collect.
    bool lists = false;
    int capacity = 0;
    std::int32_t* out = nullptr;
    int stored = 0;
    // Command and reference pairs already visited. The callers that collect put the starting
    // component in first, so a cycle back to it adds no record.
    std::set<std::pair<int, int>> recorded;
    tolvane::RecreationLists* rec = nullptr;

    // Finds beyond the capacity are not written but still counted, so a short buffer is never
    // overrun.
    void Store(int reference) {
        if (out && stored < capacity) out[stored] = reference;
        ++stored;
    }

    void Record(int child, int command, int reference, int owner, int keyword, int element, int follow) {
        tolvane::RecreationLists& r = *rec;
        // The old size is read before anything grows, and the seven arrays are then written at
        // that same position. They must stay equally long, because one number reads a record from
        // all of them.
        const int n = r.childFlag.m_nSize;
        r.childFlag.SetAtGrow(n, child);
        r.command.SetAtGrow(n, command);
        r.reference.SetAtGrow(n, reference);
        r.owner.SetAtGrow(n, owner);
        r.keyword.SetAtGrow(n, keyword);
        r.element.SetAtGrow(n, element);
        r.follow.SetAtGrow(n, follow);
    }

    // Answers the number of children and assignments found directly on this component. The results
    // of the nested calls are dropped, so deeper finds show only in the records.
    int Run(int command, int reference, bool children, bool assignments, int start, bool anyClass) {
        const VexlStruct* vs = Bound();
        const VexlCommandRecord* c = CommandOf(command);
        if (!vs || !c || !InCommand(*c, reference)) return 0;
        int found = 0;
        // A parent class of 0 means that the command takes no children, so the search is skipped
        // unless anyClass asks for it.
        if (children && (c->parentClass != 0 || anyClass)) {
            for (int cc = 1; cc <= vs->numCommands; ++cc) {
                const VexlCommandRecord& child = vs->commands[cc - 1];
                // A positive start limits the search to that one command and skips the alias and
                // class tests. Otherwise a child command must not be an alias and, without
                // anyClass, must require this command's parent class.
                if (start > 0 ? cc != start
                              : (IsAlias(child) || (!anyClass && child.requiredParentClass != c->parentClass)))
                    continue;
                for (int r = child.firstReference;
                     child.firstReference > 0 && r < child.firstReference + child.componentCount; ++r) {
                    if (vs->components[r].parentReference != reference) continue;
                    // Counted before the duplicate test, so the result includes a child that was
                    // already recorded by another path.
                    ++found;
                    if (!collect) {
                        Store(r);
                    } else if (recorded.insert({cc, r}).second) {
                        // Recorded before its own children are walked, so a parent comes ahead of
                        // its descendants in the lists. The insert above has already marked it,
                        // which keeps a cycle from recursing forever.
                        Record(1, cc, r, reference, 0, 0, 1);
                        Run(cc, r, children, assignments, -1, anyClass);
                    }
                }
            }
        }
        // The lists flag alone is enough to enter this pass, and assignments are then recorded
        // even if the caller did not ask for them.
        if (assignments || lists) {
            const int first = VexlExpGetFirstKeyword(command, reference);
            for (int k = first; k > 0 && k < first + c->numKeywords && k <= vs->numKeywords; ++k) {
                const VexlKeywordRecord& key = vs->keywords[k - 1];
                if (!IsSymbolic(key.type) || key.symbolType > 99) continue;
                // For a list the status is read once, from element 0, and below it replaces the
                // status of each single element.
                const int listStatus = IsListType(key.type) ? CantrelGetVexlDataType(command, k, 0, reference, 0) : 0;
                for (int e = 0, n = ElementsOf(command, k, reference); e < n; ++e) {
                    int status = 0;
                    const int symbol = SymbolAt(command, k, reference, e, &status);
                    if (IsListType(key.type)) status = listStatus;
                    // The remainder drops multiples of 32 before the test: 35 counts as 3 and 43
                    // as 11, and both pass, while 36 counts as 4 and is skipped.
                    const int code = status % 32;
                    if (!symbol || symbol > vs->numSymbols || (code != 3 && code != 5 && code != 11 && code != 13))
                        continue;
                    const int target = GetVexlCommandFromSymbolIdx(symbol);
                    // The symbol is traced back to the component that defines it; a symbol without
                    // one gives 0 and is neither counted nor recorded.
                    const int r = target ? VexlExpGetRefFromComAndSym(target, symbol) : 0;
                    if (r <= 0) continue;
                    ++found;
                    if (!collect) {
                        Store(r);
                        continue;
                    }
                    // The position is counted from 1 at the command's very first keyword, not at
                    // this component's set. With a first keyword of 100, keyword 104 is 5.
                    const int relative = k - c->firstKeyword + 1;
                    if (lists && (key.type == 10 || key.type == 20)) {
                        tolvane::RecreationLists& l = *rec;
                        // This comes before the duplicate test because each list element needs its
                        // own entry: a component named in two lists gets two entries here but one
                        // record below.
                        const int n2 = l.listCommand.m_nSize;
                        l.listCommand.SetAtGrow(n2, command);
                        l.listReference.SetAtGrow(n2, reference);
                        l.listKeyword.SetAtGrow(n2, relative);
                        l.listElement.SetAtGrow(n2, e);
                        l.listAssigned.SetAtGrow(n2, r);
                    }
                    // Only the first path to a component is recorded, so owner, keyword and
                    // element describe the assignment that reached it first.
                    if (!recorded.insert({target, r}).second) continue;
                    // The keyword name is copied as 16 bytes without relying on a terminator; the
                    // 17th byte stays zero and ends the string.
                    char name[17] = {};
                    std::memcpy(name, key.name, 16);
                    const bool nextTo = command == kNextToCommand && std::strncmp(name, "NEXT-TO ", 8) == 0;
                    // A NEXT-TO target is recorded with follow 0 and not walked, so its own
                    // children and assignments are not brought in through it.
                    Record(0, target, r, reference, relative, e, nextTo ? 0 : 1);
                    if (!nextTo) Run(target, r, children, assignments, -1, anyClass);
                }
            }
        }
        return found;
    }
};

}  // namespace

// Visits each element of the symbolic keywords once and fills two sets, so that later questions
// are set lookups instead of a new walk over all commands. The index is a snapshot: changes to the
// data afterwards do not reach it.
tolvane::ReferenceIndex tolvane::BuildReferenceIndex() {
    ReferenceIndex index;
    const VexlStruct* vs = Bound();
    if (!vs) return index;
    for (int cc = 1; cc <= vs->numCommands; ++cc) {
        const VexlCommandRecord& c = vs->commands[cc - 1];
        if (IsAlias(c) || c.firstReference <= 0 || c.componentCount <= 0) continue;
        for (int r = c.firstReference; r < c.firstReference + c.componentCount; ++r)
            index.children.insert({vs->components[r].parentReference, c.requiredParentClass});
        const int sets = c.typeSets < 0 ? -c.typeSets : 1;
        for (int k = c.firstKeyword; k < c.firstKeyword + c.numKeywords * sets; ++k) {
            if (k < 1 || k > vs->numKeywords) continue;
            const VexlKeywordRecord& key = vs->keywords[k - 1];
            if (!IsSymbolic(key.type)) continue;
            // The -1 marks a symbol held by a keyword without a symbol type, which Referenced
            // accepts for a component of any symbol type.
            const int type = key.type == 2 && key.symbolType == 0 ? -1 : key.symbolType;
            for (int r = c.firstReference; r < c.firstReference + c.componentCount; ++r)
                for (int e = 0, n = ElementsOf(cc, k, r); e < n; ++e)
                    if (const int s = SymbolAt(cc, k, r, e)) index.held.insert({type, s});
        }
    }
    return index;
}

bool tolvane::ReferenceIndex::Referenced(int command, int reference) const {
    const VexlCommandRecord* c = CommandOf(command);
    if (!c || c->symbolType <= 0 || !InCommand(*c, reference)) return false;
    const int symbol = Bound()->components[reference].symbolIndex;
    // For symbol type 7 and symbol 42, either the pair 7, 42 or the pair -1, 42 is enough.
    return symbol > 0 && (held.count({c->symbolType, symbol}) || held.count({-1, symbol}));
}

bool tolvane::ReferenceIndex::HasChildren(int command, int reference) const {
    const VexlCommandRecord* c = CommandOf(command);
    // The class is part of the key, so a child counts only if its command requires exactly this
    // command's parent class.
    return c && InCommand(*c, reference) && c->parentClass != 0 && children.count({reference, c->parentClass});
}

// All twelve arrays are emptied together, because new records are placed by the size of childFlag
// or listCommand alone.
void tolvane::RecreationLists::Clear() {
    for (CLongArray* a : {&childFlag, &command, &reference, &owner, &keyword, &element, &follow, &listCommand,
                          &listReference, &listKeyword, &listElement, &listAssigned})
        a->SetSize(0);
}

extern "C" {

// A component is linkable when its command has another component of the same TYPE value, or simply
// another component when the command has no TYPE keyword.
int VexlExt_IsComponentLinkable(int command, int index) {
    return plat::NoThrow(0, [&] {
        const VexlCommandRecord* c = CommandOf(command);
        if (!c || c->symbolType < 1 || c->symbolType > 98 || c->componentCount <= 1 || !InCommand(*c, index)) return 0;
        const int typeKeyword = VexlExpGetTypeCommandKeywordIdx(command);
        if (!typeKeyword) return 1;
        // A missing TYPE value reads as 0, so two components without one match each other.
        const int type = TypeValue(command, typeKeyword, index);
        for (int r = c->firstReference; r < c->firstReference + c->componentCount; ++r)
            if (r != index && TypeValue(command, typeKeyword, r) == type) return 1;
        return 0;
    });
}

// A target of -1 reads the link, 0 removes it, and a reference of the same command sets it.
// Setting answers the component's own reference, or 0 when the target is the component itself or
// lies outside the command.
int VexlExt_GetSetLinkage(int command, int target, int index) {
    return plat::NoThrow(0, [&] {
        const VexlCommandRecord* c = CommandOf(command);
        if (!c || !InCommand(*c, index)) return 0;
        VexlComponentRecord& component = Bound()->components[index];
        if (target == -1) return component.link;
        if (target == index || (target != 0 && !InCommand(*c, target))) return 0;
        ++TheApp().compilerEdits;
        component.link = target;
        return index;
    });
}

// Reports how many components link to this one and what it links to itself. The list gets either
// those linked components or, with candidates set, the ones that could be linked here.
int VexlExt_GetNumLinkages(int command, int index, int* count, int* current, CVexlSymTypeArray* out, int candidates) {
    return plat::NoThrow(0, [&] {
        if (out) out->DeleteContents();
        if (count) *count = 0;
        if (current) *current = 0;
        const VexlCommandRecord* c = CommandOf(command);
        if (!c || !InCommand(*c, index)) return 0;
        if (current) *current = Link(index);
        const int typeKeyword = VexlExpGetTypeCommandKeywordIdx(command);
        const int type = typeKeyword ? TypeValue(command, typeKeyword, index) : 0;
        const std::vector<int> mine = ParentChain(index);
        std::vector<int> linkedHere, free, taken;
        int linked = 0;
        for (int i = c->firstReference; i < c->firstReference + c->componentCount; ++i) {
            if (i == index || (typeKeyword && TypeValue(command, typeKeyword, i) != type)) continue;
            if (Link(i) == index) {
                ++linked;
                linkedHere.push_back(i);
                continue;
            }
            const std::vector<int> theirs = ParentChain(i);
            // Both chains are compared from their far ends, and the first difference decides: a
            // lower reference makes a candidate. With 8, 3, 1 here, the chain 6, 2, 1 qualifies
            // because 2 is below 3, while 6, 4, 1 does not.
            for (size_t p = std::min(mine.size(), theirs.size()); p-- > 0;) {
                if (theirs[p] == mine[p]) continue;
                // A candidate without a link cannot close a loop and is accepted at once; one that
                // already links elsewhere is kept apart for the loop test below.
                if (theirs[p] < mine[p]) (Link(i) ? taken : free).push_back(i);
                break;
            }
        }
        if (count) *count = linked;
        std::vector<int> answer = candidates ? free : linkedHere;
        if (candidates) {
            // Linking here must not close a loop of links: follow the
            // candidate's links, never more steps than there are components.
            for (int t : taken) {
                bool loops = false;
                // Starting with the component itself makes a chain that leads back to it count as
                // a loop: for component 5, candidate 3 linking to 4 and 4 linking to 5 is refused.
                std::set<int> seen{index};
                for (int j = t; j > 0; j = Link(j))
                    if (!seen.insert(j).second) {
                        loops = true;
                        break;
                    }
                if (!loops) answer.push_back(t);
            }
        }
        // Can happen only when candidates were asked for, since otherwise the answer holds the
        // linked components. The count and the current link are already set by then.
        if (linked > 0 && answer.empty()) return 0;
        if (out)
            for (int r : answer) out->AddSymbol("", r);
        return 1;
    });
}

// Writes one record of nine integers for each keyword element that names the component. Answers 0
// when all were written, 1 when the room ran out and 2 when the component cannot be referred to or
// does not exist.
int VexlExt_GetNumKeywordAssignments(int command, int index, int* components, int* required, int* optional,
                                     int* requiredNoAlternative, int* optionalNoAlternative, int* records,
                                     int capacity) {
    return plat::NoThrow(2, [&] {
        int dummy[5] = {};
        int* outs[] = {components, required, optional, requiredNoAlternative, optionalNoAlternative};
        for (int i = 0; i < 5; ++i) {
            // Counters the caller left out go to a dummy, so the code below can count without null
            // tests; all are zeroed before the first early return.
            if (!outs[i]) outs[i] = &dummy[i];
            *outs[i] = 0;
        }
        const VexlCommandRecord* c = CommandOf(command);
        if (!c || c->symbolType <= 0 || !InCommand(*c, index)) return 2;
        const int symbol = Bound()->components[index].symbolIndex;
        if (symbol <= 0) return 2;
        const int typeKeyword = VexlExpGetTypeCommandKeywordIdx(command);
        std::set<int> otherTypes;
        if (c->componentCount >= 2 && typeKeyword)
            for (int r = c->firstReference; r < c->firstReference + c->componentCount; ++r)
                if (r != index) otherTypes.insert(TypeValue(command, typeKeyword, r));
        std::set<std::pair<int, int>> referring;
        int written = 0, result = 0;
        ForEachReferringElement(c->symbolType, symbol, [&](int cc, int k, int e, int r) {
            // Tested only when a further element turns up, so a buffer filled exactly still
            // answers 0. After a 1 the counters cover just the records that were written.
            if (written >= capacity || !records) {
                result = 1;
                return false;
            }
            const int required = VexlExt_DefaultEqualsRequired(cc, k, e, r, 0, 0) ? 1 : 0;
            // The referring keyword's subtypes: the TYPE values it may name.
            int subtypes[3] = {};
            const int n = std::min(std::max(VexlGetSubtypeValues(k, subtypes, 3), 0), 3);
            // Tells whether another component of the command could take this one's place. It can
            // if the command has no TYPE or the keyword names no subtypes; otherwise one of the
            // others must have a listed TYPE. Subtypes 12 and 15 with another component of TYPE 15
            // give 1.
            int alternative = 0;
            if (c->componentCount >= 2 && !typeKeyword) {
                alternative = 1;
            } else if (c->componentCount >= 2) {
                alternative = n == 0 ? 1 : 0;
                for (int i = 0; i < n && !alternative; ++i) alternative = otherTypes.count(subtypes[i]) ? 1 : 0;
            }
            const int record[9] = {required, alternative, cc, k, e, r, subtypes[0], subtypes[1], subtypes[2]};
            std::memcpy(records + 9 * written, record, sizeof record);
            ++written;
            ++*(required ? outs[1] : outs[2]);
            // The last two counters are part of the first two: a required assignment without an
            // alternative raises both required counters.
            if (!alternative) ++*(required ? outs[3] : outs[4]);
            // Counts referring components, not assignments: two keywords of one component that
            // name this symbol add two records but only one component.
            if (referring.insert({cc, r}).second) ++*outs[0];
            return true;
        });
        return result;
    });
}

int VexlExt_ComponentReferencedByKeywordAssignment(int command, int index) {
    return plat::NoThrow(0, [&] {
        const VexlCommandRecord* c = CommandOf(command);
        if (!c || c->symbolType <= 0 || !InCommand(*c, index)) return 0;
        const int symbol = Bound()->components[index].symbolIndex;
        if (symbol <= 0) return 0;
        int found = 0;
        ForEachReferringElement(c->symbolType, symbol, [&](int, int, int, int) {
            found = 1;
            // One reference is enough, so false ends the search at the first hit.
            return false;
        });
        return found;
    });
}

int VexlGetNumChildrenAndOrAssignments(int command, int index, int collect, int children, int assignments, int start,
                                       int anyClass) {
    return plat::NoThrow(0, [&] {
        Walk w;
        w.collect = collect != 0;
        // Collecting appends to the application's shared lists without emptying them, so the new
        // records follow those already there.
        w.rec = &TheApp().recreation;
        w.recorded.insert({command, index});
        return w.Run(command, index, children != 0, assignments != 0, start, anyClass != 0);
    });
}

// Answers 1 only when the number of children equals the capacity exactly, and 0 for fewer or more.
// A null buffer is allowed and the comparison still uses the capacity given.
int VexlGetChildRefs(int command, int capacity, std::int32_t* out, int index, int start, int anyClass) {
    return plat::NoThrow(0, [&] {
        Walk w;
        w.capacity = out ? capacity : 0;
        w.out = out;
        const int n = w.Run(command, index, true, false, start, anyClass != 0);
        return n == capacity ? 1 : 0;
    });
}

std::int64_t VexlGetAssignedRefs(int command, int capacity, std::int32_t* out, int index) {
    return plat::NoThrow(std::int64_t{0}, [&] {
        Walk w;
        w.capacity = out ? capacity : 0;
        w.out = out;
        const std::int64_t n = w.Run(command, index, false, true, -1, false);
        // The count goes into the upper 32 bits and the lowest bit tells whether it equals the
        // capacity: 3 finds with a capacity of 3 give 12884901889, which is 3 times 2 to the 32nd
        // plus 1.
        return (n << 32) | (n == capacity ? 1 : 0);
    });
}

// Fills the shared lists that the two functions below read by number, so it must run before them.
// Answers the number of records, or -1 when bringing them back would exceed a command's maximum.
int VexlLoadChildAndOrAssignmentRecreationInfo(int command, int index, int children, int assignments, int* outChildren,
                                               int* outAssignments, int* outLists) {
    return plat::NoThrow(0, [&] {
        tolvane::RecreationLists& rec = TheApp().recreation;
        rec.Clear();
        if (outChildren) *outChildren = 0;
        if (outAssignments) *outAssignments = 0;
        if (outLists) *outLists = 0;
        const VexlCommandRecord* c = CommandOf(command);
        if (!c) return 0;
        Walk w;
        w.collect = true;
        w.lists = outLists != nullptr;
        w.rec = &rec;
        w.recorded.insert({command, index});
        w.Run(command, index, children != 0, assignments != 0, -1, false);
        const VexlStruct* vs = Bound();
        for (int cc = 1; cc <= vs->numCommands; ++cc) {
            const int max = vs->commands[cc - 1].maxOccurrences;
            if (max <= 0) continue;
            std::set<int> distinct;
            for (int i = 0; i < rec.command.m_nSize; ++i)
                if (rec.command.m_pData[i] == cc) distinct.insert(rec.reference.m_pData[i]);
            // With a maximum of 10, 8 components present and 3 to recreate, 11 is too many and the
            // answer is -1. The three output counts are still 0 then, but the lists keep their
            // records.
            if (!distinct.empty() && vs->commands[cc - 1].componentCount + static_cast<int>(distinct.size()) > max)
                return -1;
        }
        int childCount = 0;
        for (int i = 0; i < rec.childFlag.m_nSize; ++i) childCount += rec.childFlag.m_pData[i] ? 1 : 0;
        if (outChildren) *outChildren = childCount;
        // A record is either a child or an assignment, so what is not a child must be an
        // assignment.
        if (outAssignments) *outAssignments = rec.childFlag.m_nSize - childCount;
        if (outLists) *outLists = rec.listCommand.m_nSize;
        return rec.childFlag.m_nSize;
    });
}

// Numbers run from 0 to one less than the count answered by the load; outside that range the
// answer is 0 and nothing is written.
int VexlGetChildAndOrAssignmentRecreationInfo(int number, int* childFlag, std::int32_t* record) {
    const tolvane::RecreationLists& rec = TheApp().recreation;
    if (number < 0 || number >= rec.childFlag.m_nSize) return 0;
    if (childFlag) *childFlag = rec.childFlag.m_pData[number];
    if (record) {
        record[0] = rec.command.m_pData[number];
        record[1] = rec.reference.m_pData[number];
        // This is the position within the command, counted from 1, and 0 for a child, which no
        // keyword refers to.
        record[2] = rec.keyword.m_pData[number];
        record[3] = rec.element.m_pData[number];
        record[4] = rec.owner.m_pData[number];
        // Goes to slot 6, so the caller's array needs seven entries; slot 5 is not written and
        // keeps its value.
        record[6] = rec.follow.m_pData[number];
    }
    return 1;
}

// These entries have their own numbering from 0, separate from the records above, and exist only
// if the load was given a place for the list count.
int VexlGetAssignedChildInfo(int number, std::int32_t* record) {
    const tolvane::RecreationLists& rec = TheApp().recreation;
    if (number < 0 || number >= rec.listCommand.m_nSize) return 0;
    if (record) {
        record[0] = rec.listCommand.m_pData[number];
        record[1] = rec.listReference.m_pData[number];
        record[2] = rec.listKeyword.m_pData[number];
        record[3] = rec.listElement.m_pData[number];
        record[4] = rec.listAssigned.m_pData[number];
    }
    return 1;
}

}  // extern "C"
