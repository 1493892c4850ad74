/*
 * Writes "C-" keywords for glass and collects those for constructions. The four glass writers
 * differ in the five property ids they pick and in whether these are read from an element of the
 * active object or from a given object; one shared routine does the reading, filtering and
 * writing. The construction function writes no command: it appends to vectors that the caller
 * passes on, with tolerances for comparing constructions. Values that don't read or fall outside
 * the accepted range are left out.
 */
#include "wizard-converter/envelope/ComplianceKeywords.h"

#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/model/EnvelopeReads.h"

namespace {

// Highest window type or door entry accepted, so the entries are 0, 1 and 2.
constexpr int kMaxGlassEntry = 2;

// The five glass property ids in keyword order.
struct GlassIds {
    int uFactorMethod, shgcMethod, shgcCenter, uFactor, shgc;
};

// element >= 0 reads that element of the active object; otherwise the value
// of object `object`.
void WriteGlassKeywords(VexlCommand& glass, const GlassIds& ids, int element, int object) {
    // With an element of 0 or more the object argument is not used; a negative element selects the
    // object read.
    auto read = [&](int id, float& value) {
        return element >= 0 ? ReadElementFloat(id, element, value) : ReadWizardFloat(id, value, object);
    };
    struct Row {
        const char* keyword;
        int id;
        // Tells a method, for which 0 is a valid choice, from a rating, for which 0 means nothing
        // to write. C-UFACTOR-METHOD = 0 is written, C-UFACTOR = 0 is not.
        bool zeroAllowed;
    };
    const Row rows[] = {
        {"C-UFACTOR-METHOD", ids.uFactorMethod, true}, {"C-SHGC-METHOD", ids.shgcMethod, true},
        {"C-SHGC-CENTER", ids.shgcCenter, false},      {"C-UFACTOR", ids.uFactor, false},
        {"C-SHGC", ids.shgc, false},
    };
    for (const Row& row : rows) {
        float value = 0.0f;
        if (!read(row.id, value)) continue;
        // A NaN fails both comparisons and is left out like a negative value.
        if (row.zeroAllowed ? value >= 0.0f : value > 0.0f) glass.Number(row.keyword, value);
    }
}

}  // namespace

void WriteGlassComplianceKeywords(VexlCommand& glass, int windowType) {
    // The lower bound matters as much as the upper one: a window type of -1 would make
    // WriteGlassKeywords read from an object instead of an element.
    if (windowType < 0 || windowType > kMaxGlassEntry) return;
    const auto& ids = WizardDatabaseIDs;
    WriteGlassKeywords(glass,
                       {ids.ShellWiz_GP_T24UFctrMethod, ids.ShellWiz_GP_T24SHGCMethod, ids.ShellWiz_GP_T24SHGCCenter,
                        ids.ShellWiz_GP_T24UFactor, ids.ShellWiz_GP_T24SHGC},
                       windowType, -1);
}

void WriteDoorGlassComplianceKeywords(VexlCommand& glass, int doorEntry) {
    // As for window types, a negative entry must stop here because it would select the object
    // read.
    if (doorEntry < 0 || doorEntry > kMaxGlassEntry) return;
    const auto& ids = WizardDatabaseIDs;
    WriteGlassKeywords(glass,
                       {ids.ShellWiz_DGP_T24UFctrMethod, ids.ShellWiz_DGP_T24SHGCMethod, ids.ShellWiz_DGP_T24SHGCCenter,
                        ids.ShellWiz_DGP_T24UFactor, ids.ShellWiz_DGP_T24SHGC},
                       doorEntry, -1);
}

void WriteShellSkylightComplianceKeywords(VexlCommand& glass) {
    const auto& ids = WizardDatabaseIDs;
    // Element -1 selects the object read, and the object passed on is -1 too, as these skylights
    // have no index of their own.
    WriteGlassKeywords(glass,
                       {ids.ShellWiz_SGP_T24UFctrMethod, ids.ShellWiz_SGP_T24SHGCMethod, ids.ShellWiz_SGP_T24SHGCCenter,
                        ids.ShellWiz_SGP_T24UFactor, ids.ShellWiz_SGP_T24SHGC},
                       -1, -1);
}

void WriteSkyTypeComplianceKeywords(VexlCommand& glass, int skyTypeObject) {
    const auto& ids = WizardDatabaseIDs;
    // Element -1 sends the reads to the object numbered skyTypeObject, which is passed on
    // unchanged.
    WriteGlassKeywords(glass,
                       {ids.SkyTypWiz_SGP_T24UFctrMethod, ids.SkyTypWiz_SGP_T24SHGCMethod,
                        ids.SkyTypWiz_SGP_T24SHGCCenter, ids.SkyTypWiz_SGP_T24UFactor, ids.SkyTypWiz_SGP_T24SHGC},
                       -1, skyTypeObject);
}

namespace {

// The compliance property ids of one construction kind, in keyword order.
struct ConstructionIds {
    // FMK_CONSTRUCTION_IDS fills these by position. Change the order in both places together, or
    // keywords get the values of other properties without any compile error.
    int table, row, column, thickness, insThickness, furring, insRValue, rigidInsRVal, furringRVal;
};

// Pastes the prefix into nine property names, so EWallVexlC with Table gives
// ShellWiz_EWallVexlCTable. It expands to uses of a local named ids, which must be in scope where
// it is used.
#define FMK_CONSTRUCTION_IDS(prefix)                                                                          \
    ConstructionIds {                                                                                         \
        ids.ShellWiz_##prefix##Table, ids.ShellWiz_##prefix##Row, ids.ShellWiz_##prefix##Column,              \
            ids.ShellWiz_##prefix##Thickness, ids.ShellWiz_##prefix##InsThickness,                            \
            ids.ShellWiz_##prefix##Furring, ids.ShellWiz_##prefix##InsRValue,                                 \
            ids.ShellWiz_##prefix##RigidInsRVal, ids.ShellWiz_##prefix##FurringRVal                           \
    }

// Kinds in the order EWall, Roof, ResRf, Ceilg, IWall, IFlr, GFlr, UWall,
// AFlr, GFSHL, IFSHL, ...; false for a kind without compliance properties.
bool ConstructionComplianceIds(int kind, ConstructionIds& out) {
    const auto& ids = WizardDatabaseIDs;
    // Both roof kinds, 1 and 2, share one set of properties. For a kind that returns false, out is
    // left as it was.
    switch (kind) {
    case 0: out = FMK_CONSTRUCTION_IDS(EWallVexlC); return true;
    case 1:
    case 2: out = FMK_CONSTRUCTION_IDS(RoofVexlC); return true;
    case 6: out = FMK_CONSTRUCTION_IDS(GFlrVexlC); return true;
    case 9: out = FMK_CONSTRUCTION_IDS(GSFlrVexlC); return true;
    case 10: out = FMK_CONSTRUCTION_IDS(ISFlrVexlC); return true;
    default: return false;
    }
}

#undef FMK_CONSTRUCTION_IDS

}  // namespace

// Entry k of the three vectors belongs together, so they must grow in step. Nothing is cleared:
// what the caller already holds stays in front, and a kind without properties adds nothing.
void GetConstructionComplianceKeywords(int constructionKind, std::vector<std::string>& keywords,
                                       std::vector<float>& values, std::vector<float>& tolerances, std::string&, int) {
    ConstructionIds c{};
    if (!ConstructionComplianceIds(constructionKind, c)) return;
    struct Row {
        const char* keyword;
        int id;
        bool integer;
        // Whole-number properties get 0.1, so rows 3 and 4 count as different while float rounding
        // does not matter.
        float tolerance;
    };
    const Row rows[] = {
        {"C-TABLE", c.table, true, 0.1f},
        {"C-ROW", c.row, true, 0.1f},
        {"C-COLUMN", c.column, true, 0.1f},
        {"C-THICKNESS", c.thickness, false, 0.001f},
        {"C-INS-THICKNESS", c.insThickness, false, 0.001f},
        {"C-FURRING", c.furring, true, 0.1f},
        {"C-INS-RVALUE", c.insRValue, false, 0.01f},
        {"C-RIGID-INS-RVAL", c.rigidInsRVal, false, 0.01f},
        {"C-FURRING-RVAL", c.furringRVal, false, 0.01f},
    };
    bool any = false;
    for (const Row& row : rows) {
        float value = 0.0f;
        bool read = false;
        // Integer properties need their own reader; the number is then stored as a float so that
        // one vector can hold all values.
        if (row.integer) {
            int number = 0;
            read = ReadWizardInt(row.id, number);
            value = static_cast<float>(number);
        } else {
            read = ReadWizardFloat(row.id, value);
        }
        // Zero and small negative values pass, while -999 itself is dropped. The negated form
        // drops NaN as well.
        if (!read || !(value > -999.0f)) continue;
        keywords.push_back(row.keyword);
        values.push_back(value);
        tolerances.push_back(row.tolerance);
        any = true;
    }
    // C-USE-TABLE goes last and depends on what this call found, not on entries the vectors held
    // before.
    if (any) {
        keywords.push_back("C-USE-TABLE");
        values.push_back(1.0f);
        tolerances.push_back(0.1f);
    }
}
