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

bool IsNotAvailable(const std::string& text) { return plat::EqualsNoCase(text, "n/a"); }

// Keyword types the array writer handles, and those of them whose values
// are symbols.
bool IsArrayHandledType(int type) {
    switch (type) {
        case 1: case 2: case 3: case 5: case 6: case 7: case 8: case 10: case 11: case 12: case 13: case 15: case 16:
        case 18:
            return true;
        default:
            return false;
    }
}

bool IsSymbolListType(int type) {
    switch (type) {
        case 2: case 3: case 8: case 10: case 12: case 13: case 18: return true;
        default: return false;
    }
}

// Library keywords of one command: plain ones written at once, the elements
// of array keywords collected until the next keyword of another name.
class LibraryKeywordWriter {
public:
    LibraryKeywordWriter(CVexlOutputFile& file, int command) : file_(file), command_(command) {}

    void Add(const CBSLib_PropertyType* type, const CBSLib_Property* value) {
        const std::string& keyword = type->m_sKeyword;
        const std::size_t bracket = keyword.find('[');
        if (bracket == std::string::npos || bracket == 0) {
            Flush();
            if (!value->m_sValue.empty() && !IsNotAvailable(value->m_sValue))
                WriteLibraryKeyword(file_, type, command_, value);
            return;
        }
        const std::string base = keyword.substr(0, bracket);
        if (!pendingName_.empty() && pendingName_ != base) Flush();
        pendingName_ = base;
        pendingTypes_.push_back(type);
        pendingValues_.push_back(value);
    }

    void Flush() {
        if (!pendingName_.empty() || !pendingTypes_.empty())
            WriteLibraryArrayKeyword(command_, file_, pendingName_, pendingTypes_, pendingValues_);
    }

private:
    CVexlOutputFile& file_;
    int command_;
    std::string pendingName_;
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
    if (std::find(file.Context().writtenCurveNames.begin(), file.Context().writtenCurveNames.end(), name) !=
        file.Context().writtenCurveNames.end())
        return;
    const std::string keyword = KeywordBaseName(type.m_sKeyword);
    VexlInfo info{};
    info.pszKeyword = keyword.c_str();
    info.iCommand = kSystemCommandNumber;
    if (!GetVexlInfo(&info, 1) || !IsSymbolListType(info.iKeywordType) || info.iSymbolType != curveSymbolType) return;
    CBSLib_Library* curveLibrary = nullptr;
    const CBSLib_Item* curve = Nvx_GetNvbSimLibraryItemByTypeAndName("Curve", 0, name.c_str(), "NAME", curveLibrary);
    if (!curve || !curveLibrary) return;
    WriteComponentHeader(file, "CURVE-FIT", name.c_str());
    file.Context().writtenCurveNames.push_back(name);
    LibraryKeywordWriter writer(file, kCurveFitCommandNumber);
    for (std::size_t j = 0; j < curveLibrary->m_Types.size(); ++j) {
        const CBSLib_PropertyType* curveType = curveLibrary->m_Types[j];
        // A curve item short of values keeps what it has.
        if (curveType->m_iKind != 2 || curveType->m_sKeyword == "NAME" || j >= curve->m_Values.size()) continue;
        writer.Add(curveType, curve->m_Values[j]);
    }
    writer.Flush();
    WriteCommandTerminator(file);
}

}  // namespace

int AddStringIfAbsent(std::vector<std::string>& list, const std::string& text) {
    if (std::find(list.begin(), list.end(), text) != list.end()) return 0;
    list.push_back(text);
    return 1;
}

int WriteLibraryArrayKeyword(int command, CVexlOutputFile& file, std::string& baseName,
                             std::vector<const CBSLib_PropertyType*>& types,
                             std::vector<const CBSLib_Property*>& values) {
    int result = 1;
    if (command > 0 && !baseName.empty()) {
        VexlInfo info{};
        info.pszKeyword = baseName.c_str();
        info.iCommand = command;
        if (!GetVexlInfo(&info, 1) || !IsArrayHandledType(info.iKeywordType)) {
            result = 0;
        } else {
            std::vector<std::string> elements;
            const std::size_t pairs = std::min(types.size(), values.size());
            for (std::size_t i = 0; i < pairs; ++i) {
                if (!types[i] || !values[i]) continue;
                const int n = ParseBracketIndex(types[i]->m_sKeyword);
                // Elements past the keyword's array size are no elements of it.
                if (n < 1 || n > info.iArraySize) continue;
                if (elements.size() < static_cast<std::size_t>(n)) elements.resize(static_cast<std::size_t>(n));
                elements[static_cast<std::size_t>(n - 1)] =
                    IsNotAvailable(values[i]->m_sValue) ? "&D" : values[i]->m_sValue;
            }
            for (std::string& element : elements)
                if (element.empty()) element = "&D";
            while (!elements.empty() && plat::EqualsNoCase(elements.back(), "&D")) elements.pop_back();
            if (!elements.empty()) {
                const int count = static_cast<int>(elements.size());
                if (IsSymbolListType(info.iKeywordType) && info.iSymbolType >= 1 && info.iSymbolType <= 99) {
                    WriteCStringListKeyword(file, baseName.c_str(), elements, count, 0, nullptr, nullptr);
                } else if (std::all_of(elements.begin(), elements.end(),
                                       [](const std::string& e) { return IsSingleWord(e); })) {
                    WriteSymbolListKeyword(file, baseName.c_str(), elements, count, nullptr);
                } else {
                    ReportConversionMessage(
                        file, plat::Format("Warning:  Keyword %s left out: its value is not a single word.",
                                           baseName.c_str()));
                }
            }
        }
    }
    baseName.clear();
    types.clear();
    values.clear();
    return result;
}

bool WriteLibrarySystem(CVexlOutputFile& file, const CQzVexlHVACInfo& record, const char* systemName,
                        ExcludedKeywords& excluded) {
    if (!record.m_iLibraryHeatPump) return false;
    const CBSLib_Library* library = Nvx_GetNvbSimLibrary(record.m_strLibraryName.c_str());
    const CBSLib_Item* item = Nvx_GetNvbSimLibraryItem(record.m_strLibraryName.c_str(),
                                                       record.m_strLibraryItemName.c_str(),
                                                       WizardDatabaseIDs.HVACWiz_Lib_HP_Name);
    if (!library || !item) return false;
    // Every keyword property needs its value: an item short of them is
    // reported, and the system is written without the library.
    for (std::size_t i = 0; i < library->m_Types.size(); ++i) {
        if (library->m_Types[i]->m_iKind == 2 && (i >= item->m_Values.size() || !item->m_Values[i])) {
            ReportConversionMessage(
                file,
                plat::Format("Warning:  Library item '%s' of '%s' holds fewer values than its library has properties;\n"
                             "SYSTEM '%s' is written without the library's values.",
                             record.m_strLibraryItemName.c_str(), record.m_strLibraryName.c_str(),
                             systemName ? systemName : ""));
            return false;
        }
    }
    const int curveSymbolType = VexlExpGetSymbolTypeOfCommand(kCurveFitCommandNumber);
    for (std::size_t i = 0; i < library->m_Types.size(); ++i)
        if (library->m_Types[i]->m_iKind == 2)
            WriteLibraryCurve(file, *library->m_Types[i], *item->m_Values[i], curveSymbolType);
    WriteComponentHeader(file, "SYSTEM", systemName);
    LibraryKeywordWriter writer(file, kSystemCommandNumber);
    for (std::size_t i = 0; i < library->m_Types.size(); ++i) {
        const CBSLib_PropertyType* type = library->m_Types[i];
        if (type->m_iKind != 2 || type->m_sCommand != "SYSTEM" || type->m_sKeyword == "NAME") continue;
        AddStringIfAbsent(excluded, KeywordBaseName(type->m_sKeyword));
        if (record.m_iLibraryCapacity || type->m_iCapacity == 0) writer.Add(type, item->m_Values[i]);
    }
    writer.Flush();
    return true;
}

void WriteSystemCurveKeywords(CVexlOutputFile& file, const CQzVexlHVACInfo& record, int systemType,
                              const ExcludedKeywords& excluded) {
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    const int sys = record.m_iSystemIndex;
    auto reserved = [&](const char* keyword) { return IsReservedDefault("SYSTEM", keyword, systemType); };
    auto wizardText = [&](int id) {
        std::string text;
        ReadWizardString(id + sys, text);
        return text;
    };
    // The curve slot's name, else the wizard's curve name.
    auto curve = [&](const char* keyword, int slot, int wizardId) {
        if (reserved(keyword)) return;
        const std::string name = slot >= 0 && !record.m_Curves[slot].m_strName.empty() ? record.m_Curves[slot].m_strName
                                                                                       : wizardText(wizardId);
        if (!name.empty()) WriteQuotedKeyword(file, keyword, name, &excluded);
    };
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
    if (record.m_iDetDXEquipType > 0 && !reserved("OUTSIDE-FAN-ELEC") && record.m_fDetDXCondFanElec >= 0.0f)
        WriteNumericKeyword(file, "OUTSIDE-FAN-ELEC", record.m_fDetDXCondFanElec, &excluded);
    if (!record.m_Curves[10].m_strName.empty() && !reserved("OUTSIDE-FAN-CFLT"))
        WriteQuotedKeyword(file, "OUTSIDE-FAN-CFLT", record.m_Curves[10].m_strName, &excluded);
}

void WriteLibraryZoneKeywords(CVexlOutputFile& file, const CQzVexlHVACInfo& record, int zoneKind,
                              ExcludedKeywords& excluded) {
    if (!record.m_iLibraryHeatPump) return;
    const CBSLib_Library* library = Nvx_GetNvbSimLibrary(record.m_strLibraryName.c_str());
    const CBSLib_Item* item = Nvx_GetNvbSimLibraryItem(record.m_strLibraryName.c_str(),
                                                       record.m_strLibraryItemName.c_str(),
                                                       WizardDatabaseIDs.HVACWiz_Lib_HP_Name);
    if (!library || !item) return;
    LibraryKeywordWriter writer(file, kZoneCommandNumber);
    for (std::size_t i = 0; i < library->m_Types.size(); ++i) {
        const CBSLib_PropertyType* type = library->m_Types[i];
        if (type->m_iKind != 2 || type->m_sCommand != "ZONE" || type->m_sKeyword == "NAME") continue;
        AddStringIfAbsent(excluded, KeywordBaseName(type->m_sKeyword));
        // An item short of values writes the values it has.
        if (zoneKind == 1 && (record.m_iLibraryCapacity || type->m_iCapacity == 0) && i < item->m_Values.size() &&
            item->m_Values[i])
            writer.Add(type, item->m_Values[i]);
    }
    writer.Flush();
}
