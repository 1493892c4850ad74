/*
 * Puts a range check before each access to the annual record, because Array1 itself checks an
 * index just with assert, which NDEBUG builds drop.
 */
#include "loadshape/core/RecordSlots.h"

#include "loadshape/core/NumberFormat.h"

namespace curvato {

void SetSlot(ProcessorState& state, int slot, const std::string& text) {
    if (AnnualRecord::InRange(slot)) state.annualRecord[slot] = text;
}

std::string SlotText(const ProcessorState& state, int slot) {
    return AnnualRecord::InRange(slot) ? state.annualRecord[slot] : std::string();
}

double SlotNumber(const ProcessorState& state, int slot) {
    double value = 0;
    if (AnnualRecord::InRange(slot) && ParseNumberText(state.annualRecord[slot], value)) return value;
    return 0;
}

}  // namespace curvato
