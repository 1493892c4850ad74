#include "tools/mirvane-db/GeneratedMeasures.h"

#include "platform/StringUtil.h"

namespace mirvane_db {

std::string GeneratedMeasuresSql(int count, int firstIndex) {
    struct Class {
        const char* use;
        const char* sub;
        const char* group;
        const char* type;
    } classes[] = {{"Ltg", "IntLtg", "ILtg", "LED"}, {"Ltg", "ExtLtg", "ILtg", "CFL"},
                   {"HVAC", "Cool", "HVAC", "AC"},   {"HVAC", "Heat", "HVAC", "HP"},
                   {"Ltg", "IntLtg", "ILtg", "Tube"}};
    const char* ious[] = {"PGE", "SCE", "SCG", "SDG"};
    const char* calc[] = {"Standard", "Scaled", "Interpolated", "IM-Weighting", "ScaledDirectIE"};
    std::string sql;
    for (int i = 0; i < count; ++i) {
        if (i % 1000 == 0) sql += (i ? ";\n" : "") + std::string("INSERT INTO meas.\"Measures\" VALUES\n");
        else sql += ",\n";
        const Class& c = classes[i % 5];
        const int index = firstIndex + i;
        sql += plat::Format(
            "(%d, 'GEN-%s-%05d', 'Generated measure %d for %s', '%d', 'GEN', '2024-01-%02d', "
            "'Generated workpaper %d', 'RET', 'R%d', 'IMP-GEN-%05d', 'IMP-GEN-%05d', 'Deemed', '%s', "
            "'Delta', %d.5, %d.25, 0.%d, '', 'WG%d', false, '', false, 'Res', '%s', '%s', '%s', '%s', "
            "'%s', 'MC%d', 'CC%d', 'EUL%d', 'base %d', 'std %d', 'meas %d', '', '', '', 'Standard', "
            "'comment %d: generated text that differs from every other row %x')",
            index, c.type, i, i, c.type, 2000 + i % 25, 1 + i % 28, i % 97, i % 13, i, i + 1,
            calc[i % 5], i % 7, i % 11, i % 10, i % 17, ious[i % 4], c.use, c.sub, c.group, c.type,
            i % 31, i % 29, i % 19, i % 41, i % 43, i % 47, i,
            static_cast<unsigned>(i) * 2654435761u);
    }
    if (count > 0) sql += ";\n";
    return sql;
}

}  // namespace mirvane_db
