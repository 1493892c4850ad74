/*
 * Carries what the user typed into the wizard database over to the output file as parameters,
 * include lines and macro lines, and maps two wizard choices to their keywords. Each writer
 * follows the same path: find how many objects or elements there are, read them one by one, leave
 * out the empty ones and write the rest. User text that would break the line structure of the file
 * is refused for include names and macros, with a message. Include files may also be copied into
 * the project folder, and each copy is recorded in the output file's m_CopiedFiles.
 */
#include "wizard-converter/conversion/UserInputs.h"

#include <algorithm>
#include <vector>

#include "common/InputTextFile.h"
#include "outside/interfaces/Norvik.h"
#include "platform/FileCopy.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"

namespace {

const WizardDatabaseIDRecord& Ids() { return WizardDatabaseIDs; }

bool HoldsLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// An include name goes into a path under the project folder and into an
// input line: it must stay inside the folder and on its line. Both "/" and
// "\" count as separators, as names written on either system may use them.
bool IsSafeIncludeName(const std::string& name) {
    // The name must not be empty, as front() is called on the next line; the include walk skips
    // empty names before it asks.
    if (HoldsLineBreak(name)) return false;
    if (name.front() == '/' || name.front() == '\\') return false;
    if (name.size() >= 2 && name[1] == ':') return false;  // a drive
    std::size_t start = 0;
    // Compares whole path segments: "a/../b" gives "a", then ".." and is refused, while "a..b" is
    // one segment and passes. The last segment ends at the end of the name, after which start lies
    // one past the size and the loop stops.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

void WriteWizardParameters(CVexlOutputFile& file) {
    const int count = Nvx_GetNumObjects(Ids().VexlParam, 0, 0);
    for (int i = 0; i < count; ++i) {
        std::string name;
        if (!ReadWizardString(Ids().VexlParam_Name, name, i) || name.empty()) continue;
        int isNumeric = 0;
        // Without the flag there is no telling which of the two value properties applies, so the
        // parameter is left out.
        if (!ReadWizardInt(Ids().VexlParam_IsNumeric, isNumeric, i)) continue;
        if (isNumeric == 0) {
            std::string text;
            if (ReadWizardString(Ids().VexlParam_ParamString, text, i) && !text.empty())
                WriteStringParameter(file, name.c_str(), text.c_str());
        } else {
            float value = 0;
            // Only a failed read drops a numeric parameter; a value of 0 is written, whereas an
            // empty text above is not.
            if (ReadWizardFloat(Ids().VexlParam_ParamValue, value, i)) WriteNumericParameter(file, name.c_str(), value);
        }
    }
}

int WriteVexlIncludeFiles(int includeId, int writeLines, const char* alternativeFolder,
                          const std::string& projectFolder, CVexlOutputFile& file) {
    int error = 0;
    // The property type is needed only for its number of elements; element i is then read under
    // the ID includeId + i.
    const NvbPropertyType* type = Nvx_GetPropertyTypeFromDBID(includeId, error);
    if (!type) {
        ReportConversionMessage(
            file, plat::Format("ERROR:  Unable to find Norvik property type identifying Vexl include file(s) (%d).",
                               includeId));
        return 0;
    }
    int count = 0;
    for (int i = 0; i < type->m_iNumValues; ++i) {
        std::string name;
        // An empty element is a gap, not a problem: the walk goes on, in contrast to the breaks
        // below.
        if (!ReadWizardString(includeId + i, name) || name.empty()) continue;
        if (!IsSafeIncludeName(name)) {
            ReportConversionMessage(file, plat::Format("ERROR:  Invalid Vexl include file name:  '%s'", name.c_str()));
            break;
        }
        // Folder and name are joined as they are, so projectFolder must end with a separator, and
        // so must alternativeFolder.
        const std::string projectPath = projectFolder + name;
        // A file already in the project folder wins: it is neither compared with the one in the
        // alternative folder nor replaced by it.
        if (!FileExists(projectPath)) {
            if (!alternativeFolder) {
                ReportConversionMessage(
                    file,
                    plat::Format("ERROR:  Vexl include file not in project directory and no alternative include path "
                                 "specified:  '%s'",
                                 projectPath.c_str()));
                break;
            }
            const std::string alternativePath = alternativeFolder + name;
            if (!FileExists(alternativePath)) {
                ReportConversionMessage(file, plat::Format("ERROR:  Vexl include file not found:  '%s'",
                                                           alternativePath.c_str()));
                break;
            }
            if (plat::CopyFileAtomic(alternativePath, projectPath, false) != 0) {
                ReportConversionMessage(file, plat::Format("ERROR:  Unable to copy Vexl include file:  '%s' -->> '%s'",
                                                           alternativePath.c_str(), projectPath.c_str()));
                break;
            }
            // Reached only after a successful copy, so files that were in the project folder
            // beforehand are not in this list.
            file.m_CopiedFiles.push_back(projectPath);
        }
        // Counts whether or not lines are written. After a break the result still includes the
        // files handled before the problem.
        ++count;
        if (writeLines) {
            file.WriteNewLine();
            file.Write("##include " + name, 1);
        }
    }
    return count;
}

void WriteVexlMacros(CVexlOutputFile& file) {
    int error = 0;
    const NvbPropertyType* type = Nvx_GetPropertyTypeFromDBID(Ids().MainWiz_VexlMacro_Type, error);
    if (!type) {
        ReportConversionMessage(
            file, plat::Format("ERROR:  Unable to find Norvik property type identifying Vexl macros (%d).",
                               Ids().MainWiz_VexlMacro_Type));
        return;
    }
    // A negative element count becomes 0 here; cast directly to size_t it would ask for an
    // enormous vector.
    std::vector<VexlMacro> macros(static_cast<std::size_t>(std::max(type->m_iNumValues, 0)));
    for (std::size_t i = 0; i < macros.size(); ++i) {
        const int element = static_cast<int>(i);
        VexlMacro& m = macros[i];
        // The reads stop at the first failure, so m may be half filled. Resetting it makes the
        // writer skip the element, while its place in the list keeps the element numbers in later
        // messages right.
        if (!ReadWizardString(Ids().MainWiz_VexlMacro_Type + element, m.type) ||
            !ReadWizardString(Ids().MainWiz_VexlMacro_Name + element, m.name) ||
            !ReadWizardString(Ids().MainWiz_VexlMacro_Value + element, m.value))
            m = VexlMacro{};
    }
    WriteVexlMacroLines(file, macros);
}

void WriteVexlMacroLines(CVexlOutputFile& file, const std::vector<VexlMacro>& macros) {
    int written = 0;
    for (std::size_t i = 0; i < macros.size(); ++i) {
        const VexlMacro& m = macros[i];
        if (m.type.empty() || m.name.empty() || m.value.empty()) continue;
        // A line break would start input lines of its own.
        if (HoldsLineBreak(m.type) || HoldsLineBreak(m.name) || HoldsLineBreak(m.value)) {
            // Only this macro is dropped; those after it are still written, unlike the include
            // walk, which ends at its first problem.
            ReportConversionMessage(file,
                                    plat::Format("ERROR:  Vexl macro %d not written: its type, name or value holds a "
                                                 "line break.",
                                                 static_cast<int>(i + 1)));
            continue;
        }
        // The leading empty line waits for the first macro that is really written, so a list with
        // nothing usable leaves the file untouched. Type "set1", name "A" and value "5" give
        // "##set1  A  5".
        if (written++ == 0) file.WriteNewLine();
        file.Write(plat::Format("##%s  %s  %s", m.type.c_str(), m.name.c_str(), m.value.c_str()), 1);
    }
    if (written > 0) file.WriteNewLine();
}

void WriteFloorPolygon(CVexlOutputFile& file, std::span<const float> x, std::span<const float> y, const char* name) {
    VexlCommand polygon(file, "POLYGON", name);
    // With spans of unequal length the surplus coordinates are ignored. Vertices are numbered from
    // 1, so index 0 becomes vertex 1.
    const std::size_t n = std::min(x.size(), y.size());
    for (std::size_t k = 0; k < n; ++k) polygon.Vertex(static_cast<int>(k + 1), x[k], y[k]);
}

const char* GetHourlyReportFormatSymbol() {
    int format = 0;
    if (!ReadWizardInt(Ids().MainWiz_HrlyRptFormat, format)) return nullptr;
    switch (format) {
        case 0: return "NO-SAVE";
        case 1: return "BINARY";
        case 2: return "FORMATTED";
        default: return nullptr;
    }
}

const char* GetFuelTypeSymbol(int& value) {
    // The code goes straight into the caller's variable, so after a null answer value may still
    // hold a code that has no symbol here, such as 1.
    if (!ReadWizardInt(Ids().MainWiz_FuelType, value)) return nullptr;
    switch (value) {
        case 2: return "NATURAL-GAS";
        case 3: return "LPG";
        case 4: return "FUEL-OIL";
        case 5: return "DIESEL-OIL";
        case 6: return "COAL";
        default: return nullptr;
    }
}
