#pragma once
#include <set>
#include <utility>

#include "common/TypedArrays.h"

namespace tolvane {

// What a delete must bring back: one record per visited child or assignment
// and one per assignment through a list keyword, in visiting order.
struct RecreationLists {
    CLongArray childFlag, command, reference, owner, keyword, element, follow;
    CLongArray listCommand, listReference, listKeyword, listElement, listAssigned;

    void Clear();
};

// Who refers to whom, gathered in one pass for callers that ask for every
// component (the input-file writer).
struct ReferenceIndex {
    std::set<std::pair<int, int>> held;      // (keyword symbol type, symbol); -1: type 2 without a symbol type
    std::set<std::pair<int, int>> children;  // (parent reference, the child command's required parent class)

    // As ComponentReferencedByKeywordAssignment and the children count.
    bool Referenced(int command, int reference) const;
    bool HasChildren(int command, int reference) const;
};

ReferenceIndex BuildReferenceIndex();

}  // namespace tolvane
