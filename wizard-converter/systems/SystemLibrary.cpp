/*
 * Turns the properties of a library item into keywords of SYSTEM, ZONE and CURVE-FIT commands, and
 * writes a system's curve keywords from its own record. A library's property types and an item's
 * values are parallel lists: type i describes value i, and the type's keyword, looked up for the
 * command being written, decides how the value is written. FindLibrarySystem comes first, because
 * WriteLibraryCurves and WriteLibrarySystemKeywords index the values without a bounds check and
 * rely on its test. Plain keywords go straight to the command, while bracketed ones are gathered
 * until a keyword of another name or a final Flush. Curve names already written are remembered in
 * the file's conversion context, so systems sharing a curve share one CURVE-FIT.
 */
#include "wizard-converter/systems/SystemLibrary.h"

#include <algorithm>

#include "keyword-reader/Pallit.h"
#include "outside/interfaces/Cantrel.h"
#include "outside/interfaces/Norvik.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/model/HVACInfo.h"
#include "wizard-converter/model/HVACKeywordTables.h"
#include "wizard-converter/systems/SystemCommand.h"

namespace {

// The comparison ignores case, so "N/A" counts as well. An empty text does not, which is why
// callers test for that separately.
bool IsNotAvailable(const std::string& text) { return plat::EqualsNoCase(text, "n/a"); }

// Keyword types the array writer handles; of them, those whose values are
// symbols (quoted when the symbol type names components, bare for code
// words) and those whose values are numbers.
bool IsArrayHandledType(int type) {
    // This set is exactly the symbolic and numeric types below taken together. A type added to one
    // of those must be added here too, or its array keywords are refused. Type 4 is absent:
    // WriteLibraryKeyword quotes it as a single value, but it has no array form here.
    switch (type) {
        case 1: case 2: case 3: case 5: case 6: case 7: case 8: case 10: case 11: case 12: case 13: case 15: case 16:
        case 18:
            return true;
        default:
            return false;
    }
}

bool IsSymbolicType(int type) {
    switch (type) {
        case 2: case 3: case 8: case 10: case 12: case 13: case 18: return true;
        default: return false;
    }
}

bool IsNumericType(int type) {
    switch (type) {
        case 1: case 5: case 6: case 7: case 11: case 15: case 16: return true;
        default: return false;
    }
}

// Library keywords of one command: plain ones written at once, the elements
// of array keywords collected until the next keyword of another name.
class LibraryKeywordWriter {
public:
    LibraryKeywordWriter(VexlCommand& command, int commandNumber) : command_(command), number_(commandNumber) {}

    // A keyword without a bracket, or starting with one, is plain: it first flushes the waiting
    // array, so keywords keep the library's order. With X[1], X[2], Y the two X elements wait, and
    // Y writes the X list and then itself. Elements of one array must be adjacent in the library,
    // since a keyword between them would split the list in two.
    void Add(const CBSLib_PropertyType* type, const CBSLib_Property* value) {
        const std::string& keyword = type->m_sKeyword;
        const std::size_t bracket = keyword.find('[');
        if (bracket == std::string::npos || bracket == 0) {
            Flush();
            if (!value->m_sValue.empty() && !IsNotAvailable(value->m_sValue))
                WriteLibraryKeyword(command_, type, number_, value);
            return;
        }
        const std::string base = keyword.substr(0, bracket);
        if (!pendingName_.empty() && pendingName_ != base) Flush();
        pendingName_ = base;
        pendingTypes_.push_back(type);
        pendingValues_.push_back(value);
    }

    // Must be called after the last Add: there is no destructor to do it, and an array at the end
    // of the library would be lost. The pending members are passed by reference and come back
    // empty, so a second call does nothing.
    void Flush() {
        if (!pendingName_.empty() || !pendingTypes_.empty())
            WriteLibraryArrayKeyword(number_, command_, pendingName_, pendingTypes_, pendingValues_);
    }

private:
    // Held by reference, so the command must outlive the writer.
    VexlCommand& command_;
    int number_;
    std::string pendingName_;
    // Parallel to pendingValues_, one entry per collected element. Both hold borrowed pointers
    // into the library.
    std::vector<const CBSLib_PropertyType*> pendingTypes_;
    std::vector<const CBSLib_Property*> pendingValues_;
};

// A CURVE-FIT of the library named by a SYSTEM keyword's value, unless written.
void WriteLibraryCurve(CVexlOutputFile& file, const CBSLib_PropertyType& type, const CBSLib_Property& value,
                       int curveSymbolType) {
    const std::string& name = value.m_sValue;
    // A name holding a double quote is cleaned in the header, as in every
    // reference to it.
    if (value.m_iKind != 3 || name.empty() || IsNotAvailable(name)) return;
    // The match is exact, case included: names differing in case give two commands.
    if (std::find(file.Context().writtenCurveNames.begin(), file.Context().writtenCurveNames.end(), name) !=
        file.Context().writtenCurveNames.end())
        return;
    const std::string keyword = KeywordBaseName(type.m_sKeyword);
    VexlInfo info{};
    info.pszKeyword = keyword.c_str();
    info.iCommand = kSystemCommandNumber;
    if (!GetVexlInfo(&info, 1) || !IsSymbolicType(info.iKeywordType) || info.iSymbolType != curveSymbolType) return;
    CBSLib_Library* curveLibrary = nullptr;
    const CBSLib_Item* curve = Nvx_GetNvbSimLibraryItemByTypeAndName("Curve", 0, name.c_str(), "NAME", curveLibrary);
    if (!curve || !curveLibrary) return;
    VexlCommand command(file, "CURVE-FIT", name);
    // Recorded once the curve has been found, so a name whose lookup failed is not marked as
    // written.
    file.Context().writtenCurveNames.push_back(name);
    LibraryKeywordWriter writer(command, kCurveFitCommandNumber);
    for (std::size_t j = 0; j < curveLibrary->m_Types.size(); ++j) {
        // NAME is skipped because the curve's name already stands in the command's header.
        const CBSLib_PropertyType* curveType = curveLibrary->m_Types[j];
        // A curve item short of values keeps what it has.
        if (curveType->m_iKind != 2 || curveType->m_sKeyword == "NAME" || j >= curve->m_Values.size()) continue;
        writer.Add(curveType, curve->m_Values[j]);
    }
    writer.Flush();
}

}  // namespace

// Returns 1 when the text was added and 0 when it was there already. The comparison is
// case-sensitive and the list keeps its order of insertion.
int AddStringIfAbsent(std::vector<std::string>& list, const std::string& text) {
    if (std::find(list.begin(), list.end(), text) != list.end()) return 0;
    list.push_back(text);
    return 1;
}

// Returns 0 when the keyword is unknown to the command or its type or value kind cannot be
// written, and 1 otherwise, which includes the call with nothing to do.
int WriteLibraryKeyword(VexlCommand& command, const CBSLib_PropertyType* propertyType, int commandNumber,
                        const CBSLib_Property* value) {
    if (commandNumber < 1 || !propertyType || !value) return 1;
    const std::string name = KeywordBaseName(propertyType->m_sKeyword);
    VexlInfo info{};
    info.pszKeyword = name.c_str();
    info.iCommand = commandNumber;
    if (!GetVexlInfo(&info, 1)) return 0;
    // The lookup above uses the base name, but the keyword is written as the library spells it.
    const char* keyword = propertyType->m_sKeyword.c_str();
    if (IsSymbolicType(info.iKeywordType)) {
        // Symbol types 1 to 99 are written as quoted names, the rest as code words.
        // WriteLibraryArrayKeyword draws the same line.
        if (info.iSymbolType >= 1 && info.iSymbolType <= 99)
            command.Quoted(keyword, value->m_sValue);
        else
            command.CheckedSymbol(keyword, value->m_sValue);
    } else if (IsNumericType(info.iKeywordType)) {
        // The value's kind says which member holds the number: 2 the float, 1 the integer. Any
        // other kind, such as text under a numeric keyword, writes nothing.
        if (value->m_iKind == 2)
            command.Number(keyword, value->m_fValue);
        else if (value->m_iKind == 1)
            command.Number(keyword, static_cast<float>(value->m_iValue));
        else
            return 0;
    } else if (info.iKeywordType == 4) {
        command.Quoted(keyword, value->m_sValue);
    } else {
        return 0;
    }
    return 1;
}

// Puts elements in place by their bracket index, fills gaps with "&D" and drops trailing ones.
// X[1]=A and X[3]=C give A, &D, C; if X[3] is "n/a" instead, the list shrinks to A. The three
// collections are emptied whatever the outcome.
int WriteLibraryArrayKeyword(int commandNumber, VexlCommand& command, std::string& baseName,
                             std::vector<const CBSLib_PropertyType*>& types,
                             std::vector<const CBSLib_Property*>& values) {
    int result = 1;
    if (commandNumber > 0 && !baseName.empty()) {
        VexlInfo info{};
        info.pszKeyword = baseName.c_str();
        info.iCommand = commandNumber;
        if (!GetVexlInfo(&info, 1) || !IsArrayHandledType(info.iKeywordType)) {
            result = 0;
        } else {
            std::vector<std::string> elements;
            const std::size_t pairs = std::min(types.size(), values.size());
            for (std::size_t i = 0; i < pairs; ++i) {
                if (!types[i] || !values[i]) continue;
                // The index is 1-based, so it is lowered by one for the vector.
                const int n = ParseBracketIndex(types[i]->m_sKeyword);
                // Elements past the keyword's array size are no elements of it.
                if (n < 1 || n > info.iArraySize) continue;
                // Grows the list only when needed, so elements may come in any order. If an index
                // appears twice, the later value wins.
                if (elements.size() < static_cast<std::size_t>(n)) elements.resize(static_cast<std::size_t>(n));
                elements[static_cast<std::size_t>(n - 1)] =
                    IsNotAvailable(values[i]->m_sValue) ? "&D" : values[i]->m_sValue;
            }
            // Filling comes before trimming: an empty element at the end would otherwise stop the
            // trimming and leave a useless tail.
            for (std::string& element : elements)
                if (element.empty()) element = "&D";
            while (!elements.empty() && plat::EqualsNoCase(elements.back(), "&D")) elements.pop_back();
            // When no element has a value of its own, the keyword is not written and the result is
            // still 1.
            if (!elements.empty()) {
                const int count = static_cast<int>(elements.size());
                if (IsSymbolicType(info.iKeywordType) && info.iSymbolType >= 1 && info.iSymbolType <= 99) {
                    // Quoted names may hold spaces. The unquoted list below may not, so one
                    // element of several words drops the whole keyword with a warning.
                    command.StringList(baseName.c_str(), elements, count, 0);
                } else if (std::all_of(elements.begin(), elements.end(),
                                       [](const std::string& e) { return IsSingleWord(e); })) {
                    command.SymbolList(baseName.c_str(), elements, count);
                } else {
                    ReportConversionMessage(
                        command.File(), plat::Format("Warning:  Keyword %s left out: its value is not a single word.",
                                                     baseName.c_str()));
                }
            }
        }
    }
    // Done on failure too, so that elements of a refused keyword do not end up in the next one.
    baseName.clear();
    types.clear();
    values.clear();
    return result;
}

// Gives nothing when the record uses no library, when the library or item is not found, or when
// the item is incomplete. The result points into the library and copies nothing.
std::optional<LibraryHeatPump> FindLibrarySystem(CVexlOutputFile& file, const CQzVexlHVACInfo& record,
                                                 const char* systemName) {
    if (!record.m_iLibraryHeatPump) return std::nullopt;
    const CBSLib_Library* library = Nvx_GetNvbSimLibrary(record.m_strLibraryName.c_str());
    const CBSLib_Item* item = Nvx_GetNvbSimLibraryItem(record.m_strLibraryName.c_str(),
                                                       record.m_strLibraryItemName.c_str(),
                                                       WizardDatabaseIDs.HVACWiz_Lib_HP_Name);
    if (!library || !item) return std::nullopt;
    // Every keyword property needs its value: an item short of them is
    // reported, and the system is written without the library.
    for (std::size_t i = 0; i < library->m_Types.size(); ++i) {
        // Kind 2 marks the properties that are keywords; gaps under other kinds do no harm, as the
        // writers skip them.
        if (library->m_Types[i]->m_iKind == 2 && (i >= item->m_Values.size() || !item->m_Values[i])) {
            ReportConversionMessage(
                file,
                plat::Format("Warning:  Library item '%s' of '%s' holds fewer values than its library has properties;\n"
                             "SYSTEM '%s' is written without the library's values.",
                             record.m_strLibraryItemName.c_str(), record.m_strLibraryName.c_str(),
                             systemName ? systemName : ""));
            return std::nullopt;
        }
    }
    return LibraryHeatPump{library, item};
}

// Expects a heat pump from FindLibrarySystem. The curves become commands of their own in the file,
// not keywords of the SYSTEM that names them.
void WriteLibraryCurves(CVexlOutputFile& file, const LibraryHeatPump& heatPump) {
    const CBSLib_Library& library = *heatPump.library;
    const int curveSymbolType = VexlExpGetSymbolTypeOfCommand(kCurveFitCommandNumber);
    for (std::size_t i = 0; i < library.m_Types.size(); ++i)
        if (library.m_Types[i]->m_iKind == 2)
            WriteLibraryCurve(file, *library.m_Types[i], *heatPump.item->m_Values[i], curveSymbolType);
}

void WriteLibrarySystemKeywords(VexlCommand& system, const CQzVexlHVACInfo& record, const LibraryHeatPump& heatPump,
                                ExcludedKeywords& excluded) {
    const CBSLib_Library& library = *heatPump.library;
    LibraryKeywordWriter writer(system, kSystemCommandNumber);
    for (std::size_t i = 0; i < library.m_Types.size(); ++i) {
        const CBSLib_PropertyType* type = library.m_Types[i];
        if (type->m_iKind != 2 || type->m_sCommand != "SYSTEM" || type->m_sKeyword == "NAME") continue;
        // Listed before the capacity test, so a keyword held back there is still in the caller's
        // list. With m_iLibraryCapacity 0 and m_iCapacity 1, the keyword is excluded but not
        // written.
        AddStringIfAbsent(excluded, KeywordBaseName(type->m_sKeyword));
        if (record.m_iLibraryCapacity || type->m_iCapacity == 0) writer.Add(type, heatPump.item->m_Values[i]);
    }
    writer.Flush();
}

// Keywords for which IsReservedDefault holds for this system type are left out.
void WriteSystemCurveKeywords(VexlCommand& system, const CQzVexlHVACInfo& record, int systemType) {
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    const int sys = record.m_iSystemIndex;
    auto reserved = [&](const char* keyword) { return IsReservedDefault("SYSTEM", keyword, systemType); };
    auto wizardText = [&](int id) {
        std::string text;
        // The wizard keeps one text per system from a base id: system index 2 reads id + 2.
        ReadWizardString(id + sys, text);
        return text;
    };
    // The curve slot's name, else the wizard's curve name.
    auto curve = [&](const char* keyword, int slot, int wizardId) {
        // A slot of -1 means the record has no curve for this keyword and the wizard's name is
        // used. If that is empty too, the keyword is left out.
        if (reserved(keyword)) return;
        const std::string name = slot >= 0 && !record.m_Curves[slot].m_strName.empty() ? record.m_Curves[slot].m_strName
                                                                                       : wizardText(wizardId);
        if (!name.empty()) system.Quoted(keyword, name);
    };
    // The second argument is the index into m_Curves. It does not follow the order of writing, so
    // move a line together with its slot.
    curve("COOL-CAP-FT", 0, ids.HVACWiz_SysCoolCap_fT);
    curve("COOL-SH-FT", 1, ids.HVACWiz_SysCoolSH_fT);
    curve("COOL-EIR-FT", 2, ids.HVACWiz_SysCoolEIR_fT);
    curve("COOL-CLOSS-FPLR", 5, ids.HVACWiz_SysCoolCL_fPLR);
    curve("COIL-BF-FT", 3, ids.HVACWiz_SysCoilBF_fT);
    curve("COIL-BF-FFLOW", 9, ids.HVACWiz_SysCoilBF_fFlow);
    curve("COIL-BF-FPLR", -1, ids.HVACWiz_SysCoilBF_fPLR);
    curve("COOL-EIR-FPLR", 4, ids.HVACWiz_SysCoolEIR_fPLR);
    curve("FURNACE-HIR-FPLR", -1, ids.HVACWiz_SysFurnHIR_fPLR);
    curve("HEAT-CAP-FT", 6, ids.HVACWiz_SysHeatCap_fT);
    curve("HEAT-EIR-FT", 7, ids.HVACWiz_SysHeatEIR_fT);
    curve("HEAT-EIR-FPLR", 8, ids.HVACWiz_SysHeatEIR_fPLR);
    // A negative value leaves the keyword out, while zero is written.
    if (record.m_iDetDXEquipType > 0 && !reserved("OUTSIDE-FAN-ELEC") && record.m_fDetDXCondFanElec >= 0.0f)
        system.Number("OUTSIDE-FAN-ELEC", record.m_fDetDXCondFanElec);
    // Slot 10 has no wizard name to fall back on: an empty slot writes nothing.
    if (!record.m_Curves[10].m_strName.empty() && !reserved("OUTSIDE-FAN-CFLT"))
        system.Quoted("OUTSIDE-FAN-CFLT", record.m_Curves[10].m_strName);
}

// Looks the item up itself, so it does not depend on FindLibrarySystem's completeness test. A
// system written without its library for lack of values can still have zones that take the values
// present.
void WriteLibraryZoneKeywords(VexlCommand& zone, const CQzVexlHVACInfo& record, int zoneKind,
                              ExcludedKeywords& excluded) {
    if (!record.m_iLibraryHeatPump) return;
    const CBSLib_Library* library = Nvx_GetNvbSimLibrary(record.m_strLibraryName.c_str());
    const CBSLib_Item* item = Nvx_GetNvbSimLibraryItem(record.m_strLibraryName.c_str(),
                                                       record.m_strLibraryItemName.c_str(),
                                                       WizardDatabaseIDs.HVACWiz_Lib_HP_Name);
    if (!library || !item) return;
    LibraryKeywordWriter writer(zone, kZoneCommandNumber);
    for (std::size_t i = 0; i < library->m_Types.size(); ++i) {
        const CBSLib_PropertyType* type = library->m_Types[i];
        if (type->m_iKind != 2 || type->m_sCommand != "ZONE" || type->m_sKeyword == "NAME") continue;
        // Recorded for zones of any kind, although values are written just for kind 1.
        AddStringIfAbsent(excluded, KeywordBaseName(type->m_sKeyword));
        // An item short of values writes the values it has.
        if (zoneKind == 1 && (record.m_iLibraryCapacity || type->m_iCapacity == 0) && i < item->m_Values.size() &&
            item->m_Values[i])
            writer.Add(type, item->m_Values[i]);
    }
    writer.Flush();
}
