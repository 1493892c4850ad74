/*
 * Supplies the small helpers that plant writers build on: reads that turn a failed database read
 * into an empty optional, keyword writers that drop such values, and the makers of unit and
 * component names. An absent value therefore passes from a read straight into NumberAbove or
 * NumberAtLeast without a test by the caller. Nothing is kept between calls; problems are reported
 * through the output file passed in.
 */
#include "wizard-converter/systems/PlantKeywords.h"

#include "platform/StringUtil.h"
#include "wizard-converter/core/ComponentNames.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/DuplicateComponents.h"
#include "wizard-converter/core/VexlWriter.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/model/EnvelopeReads.h"
#include "wizard-converter/systems/RateSchedules.h"

namespace plant {

namespace {

// Letters name the units of a group.
constexpr int kMaxNamedUnits = 26;

}  // namespace

bool CheckQuotedText(const CVexlOutputFile& file, const std::string& text, const char* what) {
    if (!BreaksQuotedName(text)) return true;
    ReportConversionMessage(file,
                            plat::Format("Error:  %s holds a double quote or a control character and is left out.",
                                         what));
    return false;
}

std::string ProjectAffixedName(const ConversionNaming& naming, const std::string& name) {
    std::string out = name;
    ApplyComponentNamePrefixSuffix(out, &naming.ProjectOnly(), 1, 1);
    return out;
}

// Endings are tried in order, so callers list the preferred one first. With 4 characters of
// affixes and a name of 26, length is 30: an ending of 3 gives 33 and is passed over, one of 1
// gives 31 and is taken.
std::string NameWithEnding(const ConversionNaming& naming, const std::string& name,
                           const std::vector<std::string>& endings) {
    const size_t affixes = naming.prefix.size() + naming.suffix.size();
    const size_t length = name.size() + affixes;
    std::string out = name;
    for (const std::string& ending : endings) {
        if (length + ending.size() <= static_cast<size_t>(kMaxComponentNameLength)) {
            out += ending;
            break;
        }
    }
    // Checked again on the finished text, because a name too long for any ending may be too long
    // for the affixes as well; it is then returned bare.
    if (out.size() + affixes <= static_cast<size_t>(kMaxComponentNameLength)) out = ProjectAffixedName(naming, out);
    return out;
}

std::optional<int> Int(int id, int objectIndex) {
    int value = 0;
    // Ids below 1 are turned away before the read, so the 0 that ElementId gives for no element
    // comes out as absent.
    if (id <= 0 || !ReadWizardInt(id, value, objectIndex)) return std::nullopt;
    return value;
}

std::optional<float> Float(int id, int objectIndex) {
    float value = 0.0f;
    if (id <= 0 || !ReadWizardFloat(id, value, objectIndex)) return std::nullopt;
    return value;
}

std::optional<int> ElementInt(int id, int element, int objectIndex) {
    int value = 0;
    if (!ReadElementInt(id, element, value, objectIndex)) return std::nullopt;
    return value;
}

std::optional<float> ElementFloat(int id, int element, int objectIndex) {
    float value = 0.0f;
    if (!ReadElementFloat(id, element, value, objectIndex)) return std::nullopt;
    return value;
}

// Elements have consecutive ids, which is why the index is just added once it is known to be in
// range.
int ElementId(int id, int element) { return element >= 0 && element < PropertyElementCount(id) ? id + element : 0; }

void NumberAbove(VexlCommand& command, const char* keyword, std::optional<float> value, float bound) {
    if (value && *value > bound) command.Number(keyword, *value);
}

void NumberAtLeast(VexlCommand& command, const char* keyword, std::optional<float> value, float bound) {
    if (value && *value >= bound) command.Number(keyword, *value);
}

// Unit 2 of 3 gives "c ". An index outside the letters falls back to the blank.
std::string UnitText(int unit, int count) {
    if (count <= 1 || unit < 0 || unit >= kMaxNamedUnits) return " ";
    return std::string(1, static_cast<char>('a' + unit)) + " ";
}

// Call this before writing a group, since UnitText gives the same blank to every unit past the
// 26th and names would collide.
bool UnitCountFits(const CVexlOutputFile& file, const char* equipment, int group, int count) {
    if (count <= kMaxNamedUnits) return true;
    ReportConversionMessage(file, plat::Format("Error:  %s group %d has %d units, more than the %d that can be named; "
                                         "none of them is written.",
                                         equipment, group, count, kMaxNamedUnits));
    return false;
}

}  // namespace plant
