#pragma once
#include <string>

#include "loadshape/core/ProcessorState.h"

// Slots of the annual record by number; a number outside 1..400 (from the
// settings) writes nothing and reads as empty.
namespace curvato {

// Fixed slots of the annual record (the settings place the numeric ranges).
namespace record_slot {
constexpr int kImpactID = 1;
constexpr int kLoadShapeID = 2;
constexpr int kVersionText = 3;
constexpr int kVersionNumber = 4;
constexpr int kStatus = 5;
constexpr int kComment = 6;
constexpr int kWritten = 7;
constexpr int kLoaded = 8;
constexpr int kBaseRun = 9;             // field 1 of the base run's annual line
constexpr int kMeasureRun = 10;         // field 1 of the measure run's annual line
constexpr int kMeasureTextsFirst = 11;  // fields 3..8 of the measure run's line
constexpr int kMeasureTextsLast = 16;
constexpr int kSector = 17;  // from the TechID's first "-"
constexpr int kTechID = 18;  // field 9 of the measure run's line
constexpr int kZero = 19;
constexpr int kBaseRunText = 20;       // field 2 (quoted) of the base run's line
constexpr int kMeasureMoreFirst = 21;  // fields 10..16 of the measure run's line
constexpr int kMeasureMoreLast = 27;
constexpr int kShapeID = 28;  // LoadShapeID, "_EU" for an end-use shape
constexpr int kBaseKWh = 29;
constexpr int kEndUseBaseKWh = 30;
constexpr int kBaseTherms = 31;
constexpr int kEndUseBaseTherms = 32;
constexpr int kKWhSavings = 39;
constexpr int kEndUseKWhSavings = 40;
constexpr int kThermSavings = 41;
constexpr int kEndUseThermSavings = 42;
}  // namespace record_slot

void SetSlot(ProcessorState& state, int slot, const std::string& text);
std::string SlotText(const ProcessorState& state, int slot);
// The slot's text as a number; 0 when it is none (the reading of the annual
// data has reported that already).
double SlotNumber(const ProcessorState& state, int slot);

}  // namespace curvato
