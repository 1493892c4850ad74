/*
 * Builds the SQL as text and leaves running it to the caller. Both functions derive the column
 * values from the row counter by remainders, so equal arguments give equal text. The first packs
 * many measures into one INSERT; the second writes one INSERT per measure, followed by one for
 * that measure's impacts.
 */
#include "tools/mirvane-db/GeneratedMeasures.h"

#include "platform/StringUtil.h"

namespace mirvane_db {

std::string GeneratedMeasuresSql(int count, int firstIndex) {
    struct Class {
        const char* use;
        const char* sub;
        const char* group;
        const char* type;
    } classes[] = {{"Ltg", "IntLtg", "ILtg", "LED"},
                   {"Ltg", "ExtLtg", "ILtg", "CFL"},
                   {"HVAC", "Cool", "HVAC", "AC"},
                   {"HVAC", "Heat", "HVAC", "HP"},
                   {"Ltg", "IntLtg", "ILtg", "Tube"}};
    const char* ious[] = {"PGE", "SCE", "SCG", "SDG"};
    const char* calc[] = {"Standard", "Scaled", "Interpolated", "IM-Weighting", "ScaledDirectIE"};
    std::string sql;
    for (int i = 0; i < count; ++i) {
        // Each statement holds at most 1000 rows. Row 0 opens the first INSERT, row 1000 ends it
        // with a semicolon and opens the next, and the rows between are joined by commas.
        if (i % 1000 == 0)
            sql += (i ? ";\n" : "") + std::string("INSERT INTO meas.\"Measures\" VALUES\n");
        else
            sql += ",\n";
        // Class and calculation both step with i % 5, so a class keeps its calculation: LED rows
        // are "Standard", CFL rows "Scaled". The IOU steps with i % 4, so the combinations repeat
        // after 20 rows.
        const Class& c = classes[i % 5];
        const int index = firstIndex + i;
        // The arguments must keep the order of the placeholders. The second impact ID is i + 1, so
        // row 7 names IMP-GEN-00007 and IMP-GEN-00008. The unsigned product wraps without
        // overflow, and its odd factor gives each i a different hex number.
        sql += plat::Format(
            "(%d, 'GEN-%s-%05d', 'Generated measure %d for %s', '%d', 'GEN', '2024-01-%02d', "
            "'Ref GEN-%d', 'RET', 'R%d', 'IMP-GEN-%05d', 'IMP-GEN-%05d', 'Deemed', '%s', "
            "'Delta', %d.5, %d.25, 0.%d, '', 'WG%d', false, '', false, 'Res', '%s', '%s', '%s', '%s', "
            "'%s', 'MC%d', 'CC%d', 'EUL%d', 'base %d', 'std %d', 'meas %d', '', '', '', 'Standard', "
            "'comment %d: generated text that differs from every other row %x')",
            index, c.type, i, i, c.type, 2000 + i % 25, 1 + i % 28, i % 97, i % 13, i, i + 1, calc[i % 5], i % 7,
            i % 11, i % 10, i % 17, ious[i % 4], c.use, c.sub, c.group, c.type, i % 31, i % 29, i % 19, i % 41, i % 43,
            i % 47, i, static_cast<unsigned>(i) * 2654435761u);
    }
    // With a count of 0 no INSERT was opened, so the result stays empty.
    if (count > 0) sql += ";\n";
    return sql;
}

}  // namespace mirvane_db

namespace mirvane_db {

std::string GeneratedImpactMeasuresSql(int count, int firstIndex, int impactsPerMeasure) {
    const char* types[] = {"SFm", "MFm", "OfL"};
    const char* vintages[] = {"v1", "v2"};
    const char* hvac[] = {"hvA", "hvB"};
    const char* locations[] = {"CZ1", "CZ2"};
    std::string sql;
    for (int i = 0; i < count; ++i) {
        const int index = firstIndex + i;
        sql += plat::Format(
            "INSERT INTO meas.\"Measures\" VALUES (%d, 'GRP-%05d', 'Group measure %d', '2024', 'GEN', "
            "'2024-02-01', 'Ref GEN', 'RET', '', 'IMP-GRP-%05d', '', 'Deemed', 'Standard', '', "
            "NULL, NULL, NULL, '', '', false, '', false, 'Res', 'PGE', 'Ltg', 'IntLtg', 'ILtg', 'LED', '', '', "
            "'LtgLED', '', '', '', '', '', '', 'Standard', '');\n",
            index, index, index, index);
        // The statement head is written before the rows, so impactsPerMeasure must be at least 1.
        sql += "INSERT INTO meas.\"EnImpact\" VALUES\n";
        for (int k = 0; k < impactsPerMeasure; ++k) {
            const double v = 1 + (i % 17) + k * 0.25;
            // k is split like a number with mixed digits: k = 17 gives OfL, v2, hvA, CZ2 and
            // Unit0, and k = 24 starts over with Unit1. The leading number is index * 100 + k, so
            // it stays unique only up to 100 impacts per measure.
            sql += plat::Format(
                "%s(%d, 'IMP-GRP-%05d', '2024', 'GEN', '2024-02-01', 'PGE', '%s', '%s', '%s', '%s', 'Unit%d', "
                "1, 0, 'Unit', %g, %g, %g, %g, %g, %g, %g, %g, %g, %g, %g, %g, 'E%d', 'G%d', 1)",
                k ? ",\n" : "", index * 100 + k, index, types[k % 3], vintages[k / 3 % 2], hvac[k / 6 % 2],
                locations[k / 12 % 2], k / 24, v, v / 1000, -v / 10, v * 0.8, v / 1250, -v / 12.5, v * 1.2, v / 800,
                -v / 8, v * 0.9, v / 1100, -v / 11, k, k);
        }
        sql += ";\n";
    }
    return sql;
}

}  // namespace mirvane_db
