/*
 * Turns a units code into the text shown beside a value, in English or metric form. A constant
 * table holds one pair of labels for each code, and a short second table replaces the pair for a
 * few codes when variant 2 is asked for. UnitsLabel checks its arguments, takes the pair from the
 * main table, lets the second table override it and then picks one side. There is no state to set
 * up and no order of calls to keep. The pointers returned refer to string literals, so they stay
 * valid for the whole run and must not be freed.
 */
#include "language-extension/UnitsLabels.h"

namespace tolvane {
namespace {

// One quantity's label in both systems. It holds text only and no conversion factor, so a caller
// that switches units type has to convert the number itself. Some pairs differ in more than the
// name of the unit: code 128 has feet on one side and kPa on the other.
struct Pair {
    // Chosen by units type 0.
    const char* english;
    // Chosen by units type 1. Several codes carry the same text on both sides, such as code 28
    // with kW, where the units type makes no difference.
    const char* metric;
};

// Labels of variant 0 for the units codes 1 to 141.
const Pair kLabels[kUnitsCodes] = {
    {"", ""},                             // 1
    {"", ""},                             // 2
    {"Btu", "Wh"},                        // 3
    {"Btu/h", "W"},                       // 4
    {"Btu/lb-°F", "J/kg-°K"},             // 5
    {"Btu/h-ft2-°F", "W/m2-°K"},          // 6
    {"deg", "deg"},                       // 7
    {"°F", "°C"},                         // 8
    {"ft2", "m2"},                        // 9
    {"ft3", "m3"},                        // 10
    {"lb/h", "kg/h"},                     // 11
    {"lb/ft3", "kg/m3"},                  // 12
    {"mph", "m/s"},                       // 13
    {"Btu/h-°F", "W/°K"},                 // 14
    {"ft", "m"},                          // 15
    {"Btu/h-ft-°F", "W/m-°K"},            // 16
    {"Btu/h-ft2", "W/m2"},                // 17
    {"in", "cm"},                         // 18
    {"units/in", "units/cm"},             // 19
    {"units", "units"},                   // 20
    {"lb", "kg"},                         // 21
    {"ratio", "ratio"},                   // 22
    {"h", "h"},                           // 23
    {"% rh", "% rh"},                     // 24
    {"cfm", "m3/h"},                      // 25
    {"in. water", "mm water"},            // 26
    {"lb/ft2", "kg/m2"},                  // 27
    {"kW", "kW"},                         // 28
    {"W/ft2", "W/m2"},                    // 29
    {"therms", "thermies"},               // 30
    {"knots", "m/s"},                     // 31
    {"h-ft2-°F/Btu", "m2-°K/W"},          // 32
    {"$", "$"},                           // 33
    {"MBtu/h", "MW"},                     // 34
    {"yr", "yr"},                         // 35
    {"$/h", "$/h"},                       // 36
    {"h/yr", "h/yr"},                     // 37
    {"%", "%"},                           // 38
    {"$/mon", "$/mon"},                   // 39
    {"gpm/ton", "l/min/kW"},              // 40
    {"Btu/lb", "Wh/kg"},                  // 41
    {"lb/in2(gage)", "mbar(gage)"},       // 42
    {"$/unit", "$/unit"},                 // 43
    {"Btu/h-person", "W/person"},         // 44
    {"lb/lb", "kg/kg"},                   // 45
    {"Btu/Btu", "kWh/kWh"},               // 46
    {"lb/kW", "kg/kW"},                   // 47
    {"rpm", "rpm"},                       // 48
    {"kW/ton", "kW/ton"},                 // 49
    {"MBtu", "MWh"},                      // 50
    {"gal", "l"},                         // 51
    {"gpm", "l/min"},                     // 52
    {"Btu/°F", "J/°K"},                   // 53
    {"kWh", "kWh"},                       // 54
    {"$/peak unit", "$/peak unit"},       // 55
    {"kW/cfm", "kW/m3-h"},                // 56
    {"Btu/ft2-°F", "J/m2-°K"},            // 57
    {"h/h", "h/h"},                       // 58
    {"Btu/ft-°F", "J/m-°K"},              // 59
    {"°R", "°K"},                         // 60
    {"in. Hg", "mbar"},                   // 61
    {"units/gpm", "units/l-min"},         // 62
    {"(h-ft2-°F/Btu)²", "(m3-°K/W)²"},    // 63
    {"kBtu/h", "kW"},                     // 64
    {"kBtu", "kWh"},                      // 65
    {"cfm", "l/s"},                       // 66
    {"cfm/ft2", "m3/h-m2"},               // 67
    {"1/°R", "1/°K"},                     // 68
    {"1/knots", "s/m"},                   // 69
    {"fc", "lux"},                        // 70
    {"ftL", "candela/m2"},                // 71
    {"lumen/W", "lumen/W"},               // 72
    {"kBtu/ft2-yr", "kWh/m2-yr"},         // 73
    {"°F (delta)", "°C (delta)"},         // 74
    {"Btu/day", "W"},                     // 75
    {"$/yr", "$/yr"},                     // 76
    {"Btu/W", "W/W"},                     // 77
    {"radians", "radians"},               // 78
    {"W/Btu", "W/W"},                     // 79
    {"Btu", "kWh"},                       // 80
    {"Watt", "Watt"},                     // 81
    {"Lumens", "Lumens"},                 // 82
    {"Btu/h-ft-°R2", "W/m-°K2"},          // 83
    {"lb/ft-s", "kg/m-s"},                // 84
    {"lb/ft-s-°R", "kg/m-s-°K"},          // 85
    {"lb/ft3-°R", "kg/m3-°K"},            // 86
    {"Btu/h-ft-°R", "W/m-°K"},            // 87
    {"therm", "m3"},                      // 88
    {"therm/hr", "m3/hr"},                // 89
    {"ton", "tonne"},                     // 90
    {"ton/hr", "tonne/hr"},               // 91
    {"Btu/unit", "Btu/unit"},             // 92
    {"$", "$"},                           // 93
    {"kW/gal/min", "kW/l/min"},           // 94
    {"ft3/gal", "m3-min/h-l"},            // 95
    {"min", "min"},                       // 96
    {"unused", "unused"},                 // 97
    {"Btu/hr-ft", "Watt/m"},              // 98
    {"CFM/ft", "m3/h-m"},                 // 99
    {"kW/ft", "kW/m"},                    // 100
    {"lb/ft", "kg/m"},                    // 101
    {"cuft/lb", "m3/kg"},                 // 102
    {"psia", "mbar"},                     // 103
    {"lb/ft-hr", "kg/m-hr"},              // 104
    {"kW/lb", "kW/kg"},                   // 105
    {"CFM/Btu/hr", "m3/h-C/watt"},        // 106
    {"hr-F/Btu", "K/W"},                  // 107
    {"Centipoise", "mPa-sec"},            // 108
    {"LOG(Centipoise)", "LOG(mPa-sec)"},  // 109
    {"ft/sec", "m/sec"},                  // 110
    {"Centistoke", "mm2/sec"},            // 111
    {"CFM-F/Btu/hr", "m3/h-C/watt"},      // 112
    {"Btu-F/Btu", "kWh-C/kWh"},           // 113
    {"unused", "unused"},                 // 114
    {"Volts", "Volts"},                   // 115
    {"°C", "°C"},                         // 116
    {"amps", "amps"},                     // 117
    {"Volts/°C", "Volts/°C"},             // 118
    {"1/°C", "1/°C"},                     // 119
    {"ft/min", "m/sec"},                  // 120
    {"gal/min", "l/hr"},                  // 121
    {"kW/cfm", "W/m3/hr"},                // 122
    {"Btu/hr-F", "kW/C"},                 // 123
    {"hp", "kW"},                         // 124
    {"cfm/ton", "(m3/hr)/kW"},            // 125
    {"cfm-F/MMBtu/hr", "(m3/hr)-°C/MW"},  // 126
    {"gpm/ton", "l/sec-kW"},              // 127
    {"feet", "kPa"},                      // 128
    {"tons", "kW"},                       // 129
    {"1/Volts", "1/Volts"},               // 130
    {"(°C-m2)/W", "(°C-m2)/W"},           // 131
    {"(°C-m-sec)/W", "(°C-m-sec)/W"},     // 132
    {"W/m2", "W/m2"},                     // 133
    {"tdv-MBtu/h", "tdv-MW"},             // 134
    {"tdv-MBtu", "tdv-MWh"},              // 135
    {"tdv-kBtu/KWh", "tdv-kWh/kWh"},      // 136
    {"tdv-kBtu/therm", "tdv-kWh/kWh"},    // 137
    {"ft2/hr", "m2/sec"},                 // 138
    {"gpm", "l/sec"},                     // 139
    {"ft/sec", "m/sec"},                  // 140
    {"h-ft-°F/Btu", "m-°K/W"},            // 141
};

// The four codes whose variant 2 differs.
struct Variant2 {
    // The 1-based units code, as callers pass it, and not an index into kLabels.
    int code;
    // Replaces the whole pair, so both sides have to be given even if only one changes. For code
    // 52 the English side stays gpm while the metric side goes from l/min to l/sec.
    Pair label;
};
// The lookup searches this list from end to end, so its order is free and a new code can go
// anywhere. Each code should appear once, since a later entry would override an earlier one. Codes
// that are not listed keep their kLabels pair under variant 2.
const Variant2 kVariant2[] = {
    {49, {"kW/ton", "kW/kW"}},
    {52, {"gpm", "l/sec"}},
    {90, {"ton-hrs", "tonne-hrs"}},
    {91, {"tons", "tonnes"}},
};

}  // namespace

// For code 90 and units type 1, variant 0 reads kLabels[89] and gives tonne, while variant 2 finds
// the override and gives tonne-hrs. With units type 0 the same two calls give ton and ton-hrs.
const char* UnitsLabel(int code, int variant, int unitsType) {
    // This test guards the array access below: code 0 would read before the table and code 142
    // past its end. Null therefore means that the combination does not exist, and
    // VexlExt_SetUnitsString reports it as 0 with an empty string.
    if (code < 1 || code > kUnitsCodes || variant < 0 || variant > 2 || unitsType < 0 || unitsType > 1) return nullptr;
    // Codes count from 1 and the array from 0, so the position of a row is its meaning. Inserting
    // or removing a row would shift the label of every code after it. The pair is copied, which
    // lets the override below replace it without touching the constant table.
    Pair p = kLabels[code - 1];
    // Variant 1 is accepted but has no labels of its own, so it gives the same text as variant 0.
    if (variant == 2)
        for (const Variant2& v : kVariant2)
            if (v.code == code) p = v.label;
    // The range check has left only 0 and 1, so anything that is not English here is metric.
    return unitsType == 0 ? p.english : p.metric;
}

}  // namespace tolvane
