#pragma once
#include "common/TypedArrays.h"

namespace tolvane {

// What a delete must bring back: one record per visited child or assignment
// and one per assignment through a list keyword, in visiting order.
struct RecreationLists {
    CLongArray childFlag, command, reference, owner, keyword, element, follow;
    CLongArray listCommand, listReference, listKeyword, listElement, listAssigned;

    void Clear();
};

}  // namespace tolvane
