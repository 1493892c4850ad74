#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "outside/interfaces/Cantrel.h"

// What the compiler stand-in holds, and the VexlStruct that points into it.
namespace cantrel {

constexpr int kUserStatus = 5, kDefaultStatus = 7;
constexpr int kListAreaWords = 4096, kReferenceListLimit = 10000, kLibLinkCapacity = 8;

class CompilerData {
public:
    // False with the data empty and error set.
    bool Load(const std::string& keyFile, const std::string& buildingFile, std::string& error);
    void Clear();
    bool Loaded() const { return loaded_; }
    VexlStruct* Struct() { return loaded_ ? &vs_ : nullptr; }

    const VexlCommandRecord* Command(int command) const;
    const VexlKeywordRecord* Keyword(int keyword) const;
    // The keyword number of a keyword of the command (all sets), 0 when none.
    int KeywordOf(int command, const std::string& name) const;
    bool KeywordInCommand(int command, int keyword) const;
    bool ReferenceInCommand(int command, int reference) const;
    // Value words of one element (a text: its words per text).
    int ElementWords(const VexlKeywordRecord& k) const;
    // Elements of the keyword: texts of a literal, else its array size.
    int Elements(const VexlKeywordRecord& k) const;
    // Words of the keyword in a row: a literal's array size, else one per
    // element. A list's value word holds the position of its block's length
    // word in the list area (a header word, the length word, the elements),
    // or the reserved value while it has no block; its further words keep
    // the statuses of its elements.
    int KeywordWords(const VexlKeywordRecord& k) const;
    static bool IsList(const VexlKeywordRecord& k) { return k.type > 10 && k.type != 4; }
    // Where a keyword lies in a row: its value offset less that of the
    // command's first keyword (component rows) or of its set's first keyword
    // (default rows, inSet).
    int RowOffset(int command, int keyword, bool inSet) const;
    // The status word of element 0 of a keyword in a component's block; the
    // value word is a row length further.
    int StatusWord(int command, int keyword, int reference) const;
    // The same in the default block for keyword set s (0-based).
    int DefaultStatusWord(int command, int keyword, int set) const;
    // The 0-based keyword set a TYPE value selects.
    int SetOfType(int command, int typeValue) const;
    // The list block's length-word position behind a value slot, 0 when none.
    int ListBlock(int slot) const;
    std::string ComponentName(int reference) const;

    std::vector<std::int32_t> modifications;  // count, one word, records of seven
    std::vector<int> referenceList;
    std::vector<int> phase2Commands;
    std::vector<std::int32_t> hourlySymbolTypes;
    std::vector<VexlLibLinkRecord> libLinks;
    std::vector<std::int32_t> libraryTable;
    // Subtype values by keyword number.
    std::map<int, std::vector<int>> subtypes;
    int inputUnits = 0;
    int outputUnits = 0;
    int version = 0;
    std::string callLog;
    // Expression texts by command, keyword, reference and element.
    std::map<std::tuple<int, int, int, int>, std::string> expressions;

    // Points the structure at the tables again after one of them grew.
    void Rebind();

private:
    bool ReadBuilding(const std::string& path, std::string& error);

    bool loaded_ = false;
    VexlStruct vs_{};
    std::vector<VexlCommandRecord> commands_;
    std::vector<VexlKeywordRecord> keywords_;
    std::vector<VexlSymbolRecord> symbols_;
    std::vector<VexlComponentRecord> components_;
    std::vector<std::int32_t> referenceFlags_;
    std::vector<std::int32_t> values_;
    std::vector<VexlParameterRecord> parameters_;
};

// The one instance the exports serve.
CompilerData& Data();

// Blank-padded fixed-width text.
void PutName(char* field, size_t width, const std::string& text);
std::string NameOf(const char* field, size_t width);

}  // namespace cantrel
