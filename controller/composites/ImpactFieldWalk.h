#pragma once
#include <ctime>
#include <functional>
#include <string>

#include "platform/File.h"

class CWeightImpacts;

// The normalizing units from impact fields, shared by the weighter's member
// forms and the worker thread's copy of the form without windows.
namespace impact_field_units {

// "Adding Normalizing Units To mysql database table = <table>" with the
// elapsed minutes and a zero estimate, lines ended by lineEnd.
std::string ProgressText(const std::string& table, double minutes, const char* lineEnd = "\n");

enum class WalkEnd { Complete, NoBaseCase, Stopped };

struct WalkOptions {
    int logLevel = 3;
    // The level-4 lines after each pair of cases.
    bool reportPairs = false;
    // Asked at the stop points of the walk (before each pair's distinct
    // query, after it, after each type-1 and type-2 UPDATE); true ends the
    // walk at once. Empty never stops.
    std::function<bool()> stop;
};

// Sets unit1val and unit2val of table, unit by unit over the pairs of
// updated and label cases.
WalkEnd RunWalk(CWeightImpacts& weighter, CFile* log, const std::string& table, std::time_t start,
                const WalkOptions& options);

// The connection steps of the form without windows on the calling thread:
// close when connected, "opt_reconnect" on (a failure is a message box), open
// and select the store's database. False, logged at level 1, when opening or
// selecting failed. The weighter must have a store.
bool ReconnectOnThisThread(CWeightImpacts& weighter, CFile* log, int logLevel);
// The closing step: false, logged, when closing failed.
bool CloseAfterWalk(CWeightImpacts& weighter, CFile* log, int logLevel);

}  // namespace impact_field_units
