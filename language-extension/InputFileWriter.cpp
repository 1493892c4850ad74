// The input-file writer: the compiler's building description back into an
// input file, in the command order, spacing and nesting that "Tolvane.INI"
// gives. The file is written under a temporary name and renamed into place
// only when every write succeeded.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "keyword-reader/Pallit.h"
#include "language-extension/CompilerLayout.h"
#include "language-extension/KeywordTypes.h"
#include "language-extension/Linkage.h"
#include "language-extension/Tolvane.h"
#include "language-extension/TolvaneApp.h"
#include "outside/interfaces/Cantrel.h"
#include "platform/File.h"
#include "platform/Messages.h"
#include "platform/StringUtil.h"
#include "platform/TextFile.h"

using tolvane::TheApp;

namespace {

// AddToOutString starts a new line when the current one would pass 77 characters, indents it by 9
// blanks where the value allows, and refuses a single value of more than 78 characters.
constexpr size_t kWrapWidth = 77, kLongestValue = 78, kIndent = 9;

using tolvane::IsNumeric;

// Symbolic keyword types are the compiler's to say.
bool IsSymbolic(int type) { return VexlExpKeyTypeNonAltSymbolic(type) != 0; }

// For types above 10 the value word holds the position of a block, whose first word is the element
// count and whose elements follow. Other types keep their elements directly in the value words.
bool IsList(int type) { return type > 10; }

// Commands whose library components are written in full when nothing refers to them.
bool IsFullWriteLibraryCommand(int command) {
    switch (command) {
        case 4:
        case 5:
        case 17:
        case 18:
        case 22:
        case 24:
        case 30:
        case 38:
        case 39:
        case 41:
        case 42:
        case 46:
        case 48:
        case 59:
        case 65:
        case 66:
        case 67:
        case 68:
        case 69:
        case 70:
        case 71:
        case 73:
        case 74:
        case 79:
        case 81:
        case 82:
        case 86:
        case 87:
        case 88:
        case 89:
        case 93:
            return true;
        default:
            return false;
    }
}

// Which data statuses a keyword element is written for.
struct StatusFlags {
    bool library = false;   // 3, 4
    bool user = false;      // 5, 6
    bool defaults = false;  // 7, 8
    bool fourth = false;    // 9, 10
    bool type20 = false;    // keyword type code 20
    bool derived = false;   // 11 to 15
};

// The kind of a status is its remainder by 32, so a status of 37 counts as 5, a user value. The
// type 20 test looks at the keyword alone and lets any status through.
bool IsStatusWritten(const StatusFlags& f, int status, int type) {
    const int s = status % 32;
    return (f.library && (s == 3 || s == 4)) || (f.user && (s == 5 || s == 6)) || (f.defaults && (s == 7 || s == 8)) ||
           (f.fourth && (s == 9 || s == 10)) || (f.type20 && type == 20) || (f.derived && s >= 11 && s <= 15);
}

// The names lie in fixed fields that may be filled to the last character without a closing zero,
// so the length is bounded by the width.
std::string Fixed(const char* field, size_t width) { return std::string(field, strnlen(field, width)); }

// WriteAll follows the command order from the settings; WriteCommand chooses a command's
// components and goes down into their children; WriteComponent decides how much of each is
// written, and WriteKeywordData writes the keyword lines. References count from 1 and positions
// from 0, so reference 12 is position 11. The output, the structure and the settings are held by
// reference and must outlive the writer.
class Writer {
public:
    Writer(plat::TextWriter& out, const VexlStruct& vs, const tolvane::IniPaths& ini, int userLibrary, int derived)
        : out_(out), vs_(vs), ini_(ini), userLibrary_(userLibrary), derived_(derived != 0) {}

    void WriteAll();
    // One component's keyword lines and terminator, for a library entry.
    void WriteKeywordLines(int reference, int command, const StatusFlags& flags) {
        WriteKeywordData(reference - 1, command, flags);
    }
    // Whether the first element of some keyword of the first set qualifies.
    bool AnyStatusWritten(int reference, int command, const StatusFlags& flags) const {
        const VexlCommandRecord& c = Cmd(command);
        for (int k = c.firstKeyword; k < c.firstKeyword + c.numKeywords && ValidKeyword(k); ++k)
            if (IsStatusWritten(flags, Word(StatusWord(reference, command, k)), Key(k).type)) return true;
        return false;
    }

private:
    // --- compiler data ---
    const VexlCommandRecord& Cmd(int command) const { return vs_.commands[command - 1]; }
    const VexlKeywordRecord& Key(int keyword) const { return vs_.keywords[keyword - 1]; }
    bool ValidKeyword(int keyword) const { return keyword >= 1 && keyword <= vs_.numKeywords; }
    // A position outside the value words reads as 0. As a status, 0 belongs to none of the status
    // groups, so a bad position mostly ends in a keyword left out and not in a stray read.
    std::int32_t Word(std::int64_t at) const { return at >= 0 && at < vs_.numValues ? vs_.values[at] : 0; }
    bool Reserved(std::int32_t word) const { return word == vs_.reservedValue; }
    // The word holds a float's bits, so a plain conversion would give another number.
    static float AsFloat(std::int32_t word) {
        float f;
        std::memcpy(&f, &word, 4);
        return f;
    }
    std::string SymbolName(int symbol) const {
        return symbol >= 1 && symbol <= vs_.numSymbols ? plat::TrimRight(Fixed(vs_.symbols[symbol - 1].name, 32))
                                                       : std::string();
    }
    // Keeps the blanks of the 16-character field, which line up the written text. CommandName cuts
    // them off for comparing and for looking up settings.
    std::string CommandWord(int command) const { return Fixed(Cmd(command).name, 16); }
    std::string CommandName(int command) const { return plat::TrimRight(CommandWord(command)); }
    static std::string KeywordWord(const VexlKeywordRecord& k) { return Fixed(k.name, 16); }
    std::int64_t StatusWord(int reference, int command, int keyword) const {
        return tolvane::StatusWord(vs_, Cmd(command), reference, keyword);
    }
    // The count in a list's length word, never more elements than the value
    // words hold after it; -1 when the list has no block.
    int ListCount(std::int64_t slot) const {
        // The slot holds the position of the count word, not the count. With 1000 value words and
        // a block at 990, at most 9 elements can follow, so a count of 50 is cut to 9.
        const std::int32_t at = Word(slot);
        if (Reserved(at) || at < 2 || at >= vs_.numValues) return -1;
        return static_cast<int>(std::min<std::int64_t>(Word(at), vs_.numValues - 1 - at));
    }
    // Each word carries four characters. The text ends at the first zero character, or at the last
    // word if there is none, and trailing blanks are dropped.
    std::string Literal(std::int64_t at, const VexlKeywordRecord& k) const {
        std::string text;
        for (int w = 0; w < tolvane::WordsPerElement(k); ++w) {
            const std::int32_t word = Word(at + w);
            text.append(reinterpret_cast<const char*>(&word), 4);
        }
        text.resize(strnlen(text.c_str(), text.size()));
        return plat::TrimRight(text);
    }
    // A component without a name is in no library, and the library is not asked about it.
    bool InLibrary(const std::string& name, int command, int library) const {
        return !name.empty() && VexlLib_UNameInLibrary(name.c_str(), command, library) != 0;
    }

    // --- settings ---
    // Each key is read from the settings file once per written file.
    const std::string& Setting(const std::string& section, const std::string& key) const {
        // The settings are read only when the key is new, and an absent key is remembered as empty
        // text. Map nodes do not move, so the returned reference stays good while later keys are
        // added.
        auto [it, fresh] = settings_.try_emplace(section + "\n" + key);
        if (fresh) it->second = ini_.GetIniPathString(section, key, "", false);
        return it->second;
    }
    bool IsListedChildCommand(const std::string& name) const;
    std::vector<int> ChildCommands(const std::string& name) const;

    // --- output ---
    void Put(const std::string& text) { out_.Write(text); }
    static void AddToOutString(const std::string& text, std::string& line, size_t& lastBreak);
    int GetLastWrittenElement(const VexlKeywordRecord& k, std::int64_t status, std::int64_t value,
                              const StatusFlags* flags) const;
    std::string SymbolValueText(int symbol, const VexlKeywordRecord& k, const std::string& lineSoFar) const;

    void AddExpression(int command, int keyword, int element, int reference, int a6, int a7, bool parens,
                       std::string& line, size_t& lastBreak);

    void WriteParameters();
    void WriteCommand(int command, int parentPosition);
    void WriteComponent(int aliasOwn, int command, int position, bool derivedValues);
    void WriteSingleBlock(int command, int aliasOwn);
    void WriteKeywordData(int position, int command, const StatusFlags& flags);
    void WriteDefaults(int command);
    void WriteRefgSystems();

    plat::TextWriter& out_;
    const VexlStruct& vs_;
    const tolvane::IniPaths& ini_;
    // A second library to look names up in beside library 0; 0 or less means there is none.
    int userLibrary_;
    bool derived_;
    // The commands WriteDefaults has already been through, whether or not it wrote anything for
    // them.
    std::set<int> defaultsWritten_;
    std::vector<int> parentPath_;  // positions whose children are being written
    bool expressionWarned_ = false;
    // Who refers to whom, gathered once per file when first needed.
    const tolvane::ReferenceIndex& References() {
        // Built at the first question and then kept, so the writer expects the building
        // description not to change while it runs.
        if (!references_) references_ = tolvane::BuildReferenceIndex();
        return *references_;
    }
    std::optional<tolvane::ReferenceIndex> references_;
    mutable std::map<std::string, std::string> settings_;
    std::map<int, std::map<int, std::vector<int>>> byParent_;  // command -> parent reference -> positions
    // Found by WriteAll. While primarySymbol_ is 0, WriteCommand makes a single pass over every
    // command.
    int loopCommand_ = 0, subtypeKeyword_ = 0, primarySymbol_ = 0;
};

// Compares the name with Child1 to ChildN of the settings. WriteCommand uses the answer to hold
// back components that have a parent until that parent is written.
bool Writer::IsListedChildCommand(const std::string& name) const {
    if (name.empty()) return false;
    const int n = plat::Atoi(Setting("Children", "MaxChild"));
    for (int i = 1; i <= n; ++i)
        if (plat::EqualsNoCase(Setting("Children", plat::Format("Child%d", i)), name)) return true;
    return false;
}

// The children come back in the order the setting names them, which is also the order they are
// written in. An absent setting or NONE gives no children, and names the compiler does not know
// are passed over.
std::vector<int> Writer::ChildCommands(const std::string& name) const {
    std::vector<int> out;
    const std::string value = plat::TrimRight(Setting("Parent-Child", name));
    if (value.empty() || plat::EqualsNoCase(value, "NONE")) return out;
    for (const std::string& part : plat::Split(value, ',')) {
        VexlInfo info{};
        info.pszCommand = part.c_str();
        // The range is tested because Cmd indexes the command records without a check of its own.
        if (GetVexlInfo(&info, 1) == 1 && info.iCommand >= 1 && info.iCommand <= vs_.numCommands)
            out.push_back(info.iCommand);
    }
    return out;
}

void Writer::AddToOutString(const std::string& text, std::string& line, size_t& lastBreak) {
    // lastBreak is the index of the latest line feed, or 0, so the difference is the length of the
    // current line. At length 60 a text of 20 would give 80, above 77, and goes to a new line.
    if (line.size() - lastBreak + text.size() > kWrapWidth) {
        lastBreak = line.size();
        line += "\n";
        // A text of up to 68 characters still fits behind the indent. A longer one starts in the
        // first column.
        if (text.size() + kIndent <= kWrapWidth) line += std::string(kIndent, ' ');
    }
    // The value is left out after the message and the rest of the line is kept.
    if (text.size() > kLongestValue) {
        AfxMessageBox("Cantrel AddToOutString() Error:  Keyword Value Too Long.");
        return;
    }
    line += text;
}

// The last element to write, -1 when none; flags null means defaults (7, 8).
int Writer::GetLastWrittenElement(const VexlKeywordRecord& k, std::int64_t status, std::int64_t value,
                                  const StatusFlags* flags) const {
    // With flags the caller's status groups decide; without them the two default statuses do,
    // which is how WriteDefaults asks.
    auto qualifies = [&](std::int32_t s) {
        return flags ? IsStatusWritten(*flags, s, k.type) : (s % 32 == 7 || s % 32 == 8);
    };
    int result = -1;
    if (qualifies(Word(status))) {
        if (!IsList(k.type))
            result = 0;
        else
            result = flags ? ListCount(value) : -1;
    }
    // Here each element has its own status, so a later one can qualify although the first does
    // not. Statuses 5, 0, 5 with user values wanted give 2, and the caller fills the gap in the
    // middle with &D.
    const bool array = k.arraySize > 1 && (k.type == 1 || k.type == 5 || k.type == 6 || k.type == 7 || k.type == 15 ||
                                           k.type == 16 || IsSymbolic(k.type));
    if (array)
        for (int e = 1; e < k.arraySize; ++e)
            if (qualifies(Word(status + e))) result = e;
    return result;
}

// The symbol must lie in 1 to numSymbols; the caller tests this before the call.
std::string Writer::SymbolValueText(int symbol, const VexlKeywordRecord& k, const std::string& lineSoFar) const {
    int written = symbol;
    const int type = vs_.symbols[symbol - 1].symbolType;
    if (k.symbolType != 0 && type != k.symbolType) {
        // The same value in the keyword's own symbol type.
        const int counterpart = VexlExpSymbolValueAndTypeToIndex(VexlExpSymbolIndexToValue(symbol), k.symbolType);
        if (counterpart >= 1 && counterpart <= vs_.numSymbols) {
            written = counterpart;
        } else {
            // Without a counterpart the user is told, and the symbol's own name is written all the
            // same.
            AfxMessageBox("Writing errant symbol value: '" + lineSoFar + "'");
        }
    }
    const std::string name = SymbolName(written);
    // Symbols of types up to 99 are written in quotes, those above as bare words. The type tested
    // is that of the symbol finally written, which may be the counterpart.
    return vs_.symbols[written - 1].symbolType <= 99 ? "\"" + name + "\"" : name;
}

// A value given as an expression: its text in braces, on a new line when it
// would not fit.
void Writer::AddExpression(int command, int keyword, int element, int reference, int a6, int a7, bool parens,
                           std::string& line, size_t& lastBreak) {
    // Zero-filled, so the text is terminated even if the call writes nothing into it; an empty
    // text then adds nothing to the line.
    std::vector<char> buffer(4097, '\0');
    CantrelGetExpressionText(command, keyword, element, reference, buffer.data(), a6, a7);
    std::string text(buffer.data());
    // With carriage returns gone, the lengths measured below count printed characters and line
    // feeds alone.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    if (text.empty()) return;
    text = "{" + text + "}";
    const size_t firstBreak = text.find('\n');
    // A one-line expression in a bracketed value has to leave two places for the closing " )", so
    // its limit is 78 and not 80.
    const size_t limit = parens && firstBreak == std::string::npos ? 78 : 80;
    // At length 50 a text of 30 characters reaches 80 and moves to a new line. The whole text is
    // counted here, even if it has line feeds of its own.
    if (line.size() - lastBreak + text.size() >= limit) {
        line += "\n";
        // The indent is given to elements after the first, and only where the expression's first
        // line still fits behind it. For a text without a line feed the minimum is its full
        // length.
        if (element > 0 && kIndent + std::min(firstBreak, text.size()) < limit) line += std::string(kIndent, ' ');
    }
    line += text;
    // The text may have brought its own line feeds, so the last one in the line is searched for.
    // AddToOutString measures the next value from there.
    const size_t lastFeed = line.rfind('\n');
    lastBreak = lastFeed == std::string::npos ? 0 : lastFeed;
    const std::vector<std::string> lines = plat::Split(text, '\n');
    for (size_t i = 0; i < lines.size(); ++i) {
        // Each line is measured by itself, the last one inside brackets against 78. The message
        // appears once per writer, and the expression is written in spite of it.
        if (lines[i].size() > (parens && i + 1 == lines.size() ? 78u : 80u) && !expressionWarned_) {
            AfxMessageBox("Expression too long.  Modify Vexl input file before retrieving this file again");
            expressionWarned_ = true;
        }
    }
}

void Writer::WriteAll() {
    // Type 1 is metric. With metric input and output the line reads INPUT Vexl INPUT-UNITS=METRIC
    // OUTPUT-UNITS=METRIC and the terminator; with neither, just INPUT and the terminator.
    const int input = VexlExpGetInputUnitsType(), output = VexlExpGetOutputUnitsType();
    std::string head = "INPUT ";
    if (input == 1 || output == 1) head += "Vexl ";
    if (input == 1) head += "INPUT-UNITS=METRIC ";
    if (output == 1) head += "OUTPUT-UNITS=METRIC ";
    Put(head + "..\n\n\n");

    VexlInfo loop{};
    loop.pszCommand = "CIRCULATION-LOOP";
    loop.pszKeyword = "SUBTYPE";
    // Needed before the first WriteCommand, which orders these components by subtype. If the
    // lookup fails the three ids stay 0 and the components keep their stored order.
    if (GetVexlInfo(&loop, 1) == 1) {
        loopCommand_ = loop.iCommand;
        subtypeKeyword_ = loop.iKeyword;
        primarySymbol_ = VexlExpSymbolNameToIndex("PRIMARY", VexlExpGetKeywordSymbolType(subtypeKeyword_));
    }

    const int n = ini_.GetIniInt("CommandOrder", "MaxCommand", 0);
    // Stops at the first failed write; WriteVexlToFile then discards the output.
    for (int i = 1; i <= n && !out_.Failed(); ++i) {
        // An entry is literal text after "write:", a blank line, one of the two names with a
        // writer of their own, or a command name. Empty entries, such as gaps in the numbering,
        // and unknown names write nothing.
        const std::string entry = Setting("CommandOrder", plat::Format("Command%d", i));
        if (plat::StartsWithNoCase(entry, "write:")) {
            Put(entry.substr(6) + "\n");
        } else if (plat::StartsWithNoCase(entry, "linefeed")) {
            Put("\n");
        } else if (entry.empty()) {
        } else if (plat::EqualsNoCase(entry, "PARAMETER")) {
            WriteParameters();
        } else if (plat::EqualsNoCase(entry, "REFG-SYSTEM")) {
            WriteRefgSystems();
        } else {
            VexlInfo info{};
            info.pszCommand = entry.c_str();
            if (GetVexlInfo(&info, 1) == 1 && info.iCommand >= 1 && info.iCommand <= vs_.numCommands)
                WriteCommand(info.iCommand, -1);
        }
        out_.Flush();
    }
}

void Writer::WriteParameters() {
    // The equals signs line up behind the longest name, or at 12 characters if all are shorter. A
    // name of 5 gets 7 blanks in that case. Since the width covers each name, the subtraction
    // below cannot go under 0.
    size_t width = 12;
    for (int i = 0; i < vs_.numParameters; ++i)
        width = std::max(width, plat::TrimRight(Fixed(vs_.parameters[i].name, 32)).size());
    for (int i = 0; i < vs_.numParameters; ++i) {
        const VexlParameterRecord& p = vs_.parameters[i];
        const std::string name = plat::TrimRight(Fixed(p.name, 32));
        const std::string value = p.type == 1 ? plat::Format("%g", static_cast<double>(p.value))
                                              : "\"" + plat::TrimRight(Fixed(p.text, sizeof p.text)) + "\"";
        Put("PARAMETER\n   \"" + name + "\"" + std::string(width - name.size(), ' ') + " = " + value + "  ..\n");
    }
}

void Writer::WriteCommand(int command, int parentPosition) {
    int aliasOwn = -1;
    // A negative maxOccurrences makes this command another name for the command of that number:
    // with -40 the components and keywords of command 40 are used, while the command's own word is
    // written. aliasOwn keeps the original number, or -1 when there is none.
    if (Cmd(command).maxOccurrences < 0 && -Cmd(command).maxOccurrences <= vs_.numCommands) {
        aliasOwn = command;
        command = -Cmd(command).maxOccurrences;
    }
    // The defaults have to stand before the first component they apply to. Repeated calls for the
    // same command return at once.
    WriteDefaults(command);
    const VexlCommandRecord& c = Cmd(command);
    const std::string ownName = CommandName(aliasOwn > 0 ? aliasOwn : command);
    // Commands without a symbol type have no named components. They are written as plain blocks,
    // without children.
    if (c.symbolType == 0) {
        if (c.firstReference > 0) WriteSingleBlock(command, aliasOwn);
        return;
    }
    // Reference 1 is a component like any other: the loop runs while the
    // command has components at all.
    const int first = c.firstReference - 1;
    const bool twoPasses = command == loopCommand_ && primarySymbol_ > 0;
    const bool listedChild = IsListedChildCommand(CommandName(command));
    // Under a parent only that parent's components are looked at: the
    // command's positions grouped by parent, made once per file.
    const std::vector<int>* under = nullptr;
    if (parentPosition >= 0) {
        auto [it, fresh] = byParent_.try_emplace(command);
        if (fresh)
            for (int i = 0; first >= 0 && c.firstReference > 0 && i < c.componentCount; ++i)
                it->second[vs_.components[first + i + 1].parentReference].push_back(first + i);
        // The groups are keyed by parent reference, which is the position plus 1.
        auto found = it->second.find(parentPosition + 1);
        if (found == it->second.end()) return;
        // The pointer stays good during the nested calls below, although they add groups for other
        // commands, because map nodes do not move.
        under = &found->second;
    }
    const int count = under ? static_cast<int>(under->size()) : c.componentCount;
    // Circulation loops are gone through twice, the PRIMARY ones first and the rest after them. A
    // loop whose subtype cannot be read is written in neither pass.
    for (int pass = 0; pass < (twoPasses ? 2 : 1); ++pass) {
        for (int i = 0; first >= 0 && c.firstReference > 0 && i < count; ++i) {
            const int position = under ? (*under)[static_cast<size_t>(i)] : first + i;
            if (twoPasses) {
                std::int32_t subtype[64] = {};
                if (CantrelRetrieveData(command, subtypeKeyword_, subtype, position + 1, -1, 0, -1, -1, -1, 0, 2) <= 0)
                    continue;
                if ((subtype[0] == primarySymbol_) != (pass == 0)) continue;
            }
            const int parent = vs_.components[position + 1].parentReference;
            // Under a parent at position 4 a component needs parent reference 5. At the top level
            // the position is -1, so components with parent 0 match. Components that do have a
            // parent are also taken there, unless the settings list their command as a child.
            const bool here = parent == parentPosition + 1 || (parentPosition == -1 && parent != 0 && !listedChild);
            if (!here) continue;
            WriteComponent(aliasOwn, command, position, derived_);
            // A parent cycle in the data must not nest for ever.
            if (std::find(parentPath_.begin(), parentPath_.end(), position) != parentPath_.end()) continue;
            parentPath_.push_back(position);
            // The children are looked up under the command's own name, so an alias can have other
            // children than the command it stands for. The position stays on the path while they
            // are written.
            for (int child : ChildCommands(ownName)) WriteCommand(child, position);
            parentPath_.pop_back();
        }
    }
}

void Writer::WriteSingleBlock(int command, int aliasOwn) {
    const VexlCommandRecord& c = Cmd(command);
    for (int i = 0; i < c.componentCount; ++i) {
        const int reference = c.firstReference + i;
        if (reference < 1 || reference > vs_.numReferences) break;
        Put(CommandWord(aliasOwn > 0 ? aliasOwn : command) + "\n");
        for (int k = c.firstKeyword; k < c.firstKeyword + c.numKeywords && ValidKeyword(k); ++k) {
            const VexlKeywordRecord& key = Key(k);
            // The statuses of a component fill one row and its values a second row of the same
            // layout behind it. With a row length of 40, a status at word 300 has its value at
            // word 340.
            const std::int64_t status = StatusWord(reference, command, k), value = status + c.rowLength;
            // Plain user values alone are written here. Expressions, library values and defaults
            // are passed over.
            if (Word(status) % 32 != 5) continue;
            std::string line = "   " + KeywordWord(key) + " = ";
            size_t lastBreak = 0;
            const bool list = IsList(key.type);
            const int count = list ? std::max(ListCount(value), 0) : tolvane::ElementCount(key);
            // List elements begin one word after the count in their block; the others lie side by
            // side from the value word on.
            auto element = [&](int e) { return list ? Word(value) + 1 + e : value + e; };
            if (key.type == 4) {
                if (list || tolvane::LiteralTexts(key) > 1) {
                    AfxMessageBox("Cantrel: WriteVexlCommand() Error:  Cannot write list of literal values.");
                    continue;
                }
                if (tolvane::LiteralTexts(key) < 1) continue;
                AddToOutString("*" + Literal(value, key) + "*", line, lastBreak);
            } else if (IsNumeric(key.type) || IsSymbolic(key.type)) {
                std::vector<std::string> texts;
                for (int e = 0; e < count; ++e) {
                    const std::int32_t w = Word(element(e));
                    // The first reserved word ends the value, and the elements behind it are not
                    // written.
                    if (Reserved(w)) break;
                    if (IsNumeric(key.type)) {
                        texts.push_back(plat::Format("%g", static_cast<double>(AsFloat(w))));
                    } else if (w >= 1 && w <= vs_.numSymbols) {
                        texts.push_back(key.symbolType <= 99 ? "\"" + SymbolName(w) + "\"" : SymbolName(w));
                    } else if (e == 0) {
                        // A first element that names no symbol is written as an empty name; later
                        // ones are left out.
                        texts.push_back(key.symbolType <= 99 ? "\"\"" : "");
                    }
                }
                // A list keeps its brackets even with one element, while a single value of any
                // other type stands without them.
                const bool parens = texts.size() > 1 || (list && texts.size() == 1);
                if (parens) line += "( ";
                for (size_t t = 0; t < texts.size(); ++t) {
                    if (t > 0) line += ", ";
                    AddToOutString(texts[t], line, lastBreak);
                }
                if (parens) line += " )";
            } else {
                continue;
            }
            Put(line + "\n");
        }
        Put("   ..\n");
    }
}

// A component is written in full, as a head with a terminator, or not at all, depending on where
// its values come from and whether others need it.
void Writer::WriteComponent(int aliasOwn, int command, int position, bool derivedValues) {
    const VexlCommandRecord& c = Cmd(command);
    const VexlComponentRecord& component = vs_.components[position + 1];
    const int symbol = component.symbolIndex;
    const std::string name = c.symbolType != 0 && symbol > 0 ? SymbolName(symbol) : std::string();
    std::string head = name.empty() ? std::string() : "\"" + name + "\" = ";
    // The word keeps its blanks for now, because the RUN-PERIOD test below ends in a blank, so
    // longer words that merely begin the same way do not match.
    std::string word = CommandWord(aliasOwn > 0 ? aliasOwn : command);
    if ((aliasOwn >= 1 && aliasOwn <= 4) || (command >= 1 && command <= 3) || word.rfind("RUN-PERIOD ", 0) == 0)
        word = plat::TrimRight(word) + "-QZ";
    head += word + "\n";

    bool user = false, library = false, libraryMissing = false, derived = false, derivedMark = false;
    // A user value or a vanished library entry settles that the component is written in full, so
    // the scan can end there. The marks not yet collected no longer affect the result.
    for (int k = c.firstKeyword; k < c.firstKeyword + c.numKeywords && ValidKeyword(k) && !libraryMissing; ++k) {
        const int s = Word(StatusWord(position + 1, command, k)) % 32;
        if (s == 5 || s == 6) {
            user = true;
            break;
        }
        if (s == 3 || s == 4) {
            library = true;
            // The values came from a library entry that neither library holds now. They must be
            // written out, or a reader of the file could not get them back.
            libraryMissing = !InLibrary(name, command, 0) &&
                             !(userLibrary_ > 0 && InLibrary(name, command, userLibrary_));
        }
        if (s >= 11 && s <= 15) derived = true;
        if (s == 13 || s == 14) derivedMark = true;
    }
    const int libraryLink = c.symbolType != 0 && symbol > 0 && symbol <= vs_.numSymbols &&
                                    VexlExt_IsVexlUserSymbol(command, position + 1, 0, -1, -1, -1)
                                ? vs_.symbols[symbol - 1].libraryLink
                                : 0;
    // Just derived values and nobody asked for them, so the component has nothing of its own to
    // write.
    const bool derivedOnly = derivedMark && !derivedValues && !user && !library;
    const bool inLibrary = (library && !libraryMissing) || InLibrary(name, command, 0) ||
                           (userLibrary_ > 0 && InLibrary(name, command, userLibrary_));
    // One reason is enough for full writing: a library link, user values, a vanished entry, a name
    // in no library, an unreferenced component of certain commands, children, or derived values
    // that were asked for. Children count because their parent has to appear in the file.
    const bool full = libraryLink || user || libraryMissing || (!inLibrary && !derivedOnly) ||
                      (IsFullWriteLibraryCommand(command) && !References().Referenced(command, position + 1)) ||
                      References().HasChildren(command, position + 1) || (derivedValues && derived);
    if (!full) {
        // What is left here has no library values, is not in library 0 and is not purely derived,
        // so its name was found in the user library. The head and terminator keep the name in the
        // file without repeating the values.
        if (!library && !name.empty() && !InLibrary(name, command, 0) && !derivedOnly) Put(head + "   ..\n");
        return;
    }
    Put(head);
    if (libraryLink > 0 && libraryLink <= vs_.numLibLinks && vs_.libLinks)
        Put("   LIBRARY-ENTRY \"" + plat::TrimRight(Fixed(vs_.libLinks[libraryLink - 1].name, 32)) + "\"\n");
    const int like = component.likeReference;
    // Accepts references of the same command alone. With a first reference of 20 and 5 components,
    // these are 20 to 24.
    if (like > c.firstReference - 1 && like <= c.firstReference - 1 + c.componentCount)
        Put("   LIKE = \"" + SymbolName(vs_.components[like].symbolIndex) + "\"\n");
    StatusFlags flags;
    // With a LIBRARY-ENTRY line above, the entry supplies the library values, so they are not
    // repeated. Without one they are written out.
    flags.library = !libraryLink;
    flags.user = true;
    flags.derived = derivedValues;
    WriteKeywordData(position, command, flags);
}

void Writer::WriteKeywordData(int position, int command, const StatusFlags& flags) {
    const VexlCommandRecord& c = Cmd(command);
    int set = 0;
    // A negative typeSets means that many sets of keywords, one per TYPE. The TYPE symbol's value
    // less 1 is the set, so value 3 takes set 2. A TYPE that is unset, unreadable or beyond the
    // last set falls back to set 0.
    if (c.typeSets < 0) {
        const int typeKeyword = VexlExpGetTypeCommandKeywordIdx(command);
        std::int32_t type[64] = {};
        if (typeKeyword && CantrelRetrieveData(command, typeKeyword, type, position + 1, 0, 0, -1, -1, -1, 0, 2) > 0 &&
            !Reserved(type[0]))
            set = std::max(0, VexlExpSymbolIndexToValue(type[0]) - 1);
        if (set >= -c.typeSets) set = 0;
    }
    int previousOffset = 0;
    for (int k = 0; k < c.numKeywords; ++k) {
        // Each set is a run of numKeywords records. With a first keyword of 200, 30 keywords per
        // set and set 2, the fifth keyword is 264.
        const int index = c.firstKeyword + set * c.numKeywords + k;
        if (!ValidKeyword(index)) break;
        const VexlKeywordRecord& key = Key(index);
        const int offset = key.valueIndex;
        // A keyword whose offset does not go beyond that of the one before it uses the same
        // storage. Of offsets 10, 12, 12, 15 the third is passed over, or the value would appear
        // under two names.
        const bool shared = k > 0 && offset <= previousOffset;
        previousOffset = offset;
        if (key.name[0] == '*' || shared) continue;
        const std::int64_t status = StatusWord(position + 1, command, index), value = status + c.rowLength;
        const int last = GetLastWrittenElement(key, status, value, &flags);
        if (last < 0) continue;
        const bool list = IsList(key.type);
        std::string line = "   " + KeywordWord(key) + " = ";
        const size_t empty = line.size();
        size_t lastBreak = 0;
        if (key.type == 4) {
            if (list || tolvane::LiteralTexts(key) > 1) {
                AfxMessageBox("Cantrel: WriteKeywordData() Error:  Cannot write list of literal values.");
                continue;
            }
            if (tolvane::LiteralTexts(key) < 1) continue;
            const int s = Word(status) % 32;
            // These even statuses mark a value given as an expression. The derived ones, 12 and
            // 14, are written that way only when derived values are asked for.
            if (s == 4 || s == 6 || (flags.derived && (s == 12 || s == 14)))
                AddExpression(command, index, 0, position + 1, -1, -1, false, line, lastBreak);
            else
                AddToOutString("*" + Literal(value, key) + "*", line, lastBreak);
        } else if (IsNumeric(key.type) || IsSymbolic(key.type)) {
            const int count = list ? std::max(ListCount(value), 0) : tolvane::ElementCount(key);
            // The brackets depend on the last element to write: an array with nothing beyond its
            // first element looks like a single value.
            const bool parens = last > 0 || list;
            if (parens) line += "( ";
            for (int e = 0; e <= last && e < count; ++e) {
                if (e > 0) line += ", ";
                // A list's one status holds for all its elements, while arrays have a status for
                // each. The elements of a list are reached through the position in its value word,
                // plus 1 to step over the count.
                const std::int32_t s = list ? Word(status) : Word(status + e);
                const std::int32_t w = list ? Word(Word(value) + 1 + e) : Word(value + e);
                const int code = s % 32;
                // The even codes that mean an expression differ: for numbers 4, 6, 12 and 14, for
                // symbols each even code from 2 to 14. A numeric element with code 8 is thus
                // written as a number.
                const bool expression = IsNumeric(key.type) ? (code == 4 || code == 6 || code == 12 || code == 14)
                                                            : (code >= 2 && code <= 14 && code % 2 == 0);
                if (!IsStatusWritten(flags, s, key.type)) {
                    // Values are matched by place, so an element that is not written needs a mark.
                    // User values in the first and third places give "( 1, &D, 3 )".
                    AddToOutString("&D", line, lastBreak);
                } else if (expression) {
                    AddExpression(command, index, e, position + 1, -1, -1, parens, line, lastBreak);
                } else if (IsNumeric(key.type)) {
                    if (Reserved(w)) break;
                    AddToOutString(plat::Format("%g", static_cast<double>(AsFloat(w))), line, lastBreak);
                } else if (Reserved(w)) {
                    AddToOutString("&D", line, lastBreak);
                } else if (w >= 1 && w <= vs_.numSymbols) {
                    // The line so far goes along only for the message about a symbol without a
                    // counterpart.
                    AddToOutString(SymbolValueText(w, key, line), line, lastBreak);
                }
            }
            if (parens) line += " )";
        } else {
            continue;
        }
        // An expression without text or a symbol out of range can leave nothing behind the equals
        // sign, and the keyword is then dropped.
        if (line.size() != empty) Put(line + "\n");
    }
    // Written even when no keyword line was, because the head that the caller wrote still has to
    // be closed.
    Put("   ..\n");
}

void Writer::WriteDefaults(int command) {
    // Marked before the children are visited, so settings that name each other as children cannot
    // recurse without end.
    if (!defaultsWritten_.insert(command).second) return;
    const VexlCommandRecord& c = Cmd(command);
    // No defaults are written when the command before this one has components and a higher
    // defaultBlock. The children are still visited.
    const bool leftOut = command > 1 && Cmd(command - 1).defaultBlock > c.defaultBlock &&
                         Cmd(command - 1).firstReference > 0;
    if (!leftOut && c.numKeywords > 0) {
        // Any number of type sets but 0 puts the TYPE keyword first in each set.
        const bool typed = c.typeSets < 0;
        // Commands without type sets have one set of defaults. Negative and positive counts give
        // as many sets as their size; the negative ones have keyword records of their own for each
        // set, while the positive ones use the same records each time.
        const int sets = c.typeSets == 0 ? 1 : std::abs(c.typeSets);
        const int typeKeyword = typed ? VexlExpGetTypeCommandKeywordIdx(command) : 0;
        bool anyHead = false;
        for (int s = 0; s < sets; ++s) {
            const int first = c.firstKeyword + (typed ? s * c.numKeywords : 0);
            bool headWritten = false;
            int previousOffset = 0;
            for (int k = 0; k < c.numKeywords; ++k) {
                if (!ValidKeyword(first + k)) break;
                const VexlKeywordRecord& key = Key(first + k);
                const bool shared = k > 0 && key.valueIndex <= previousOffset;
                previousOffset = key.valueIndex;
                // The TYPE keyword at the front is left to the head of the block, where it names
                // the set.
                if ((k == 0 && c.typeSets != 0) || shared || IsList(key.type)) continue;
                const std::int64_t status = tolvane::DefaultStatusWord(vs_, c, s, first + k),
                                   value = status + c.rowLength;
                // Without flags the statuses 7 and 8 decide, a plain default and one given as an
                // expression.
                const int last = GetLastWrittenElement(key, status, value, nullptr);
                if (last < 0) continue;
                std::string line = "   " + KeywordWord(key) + " = ";
                size_t lastBreak = 0;
                if (key.type == 4) {
                    if (tolvane::LiteralTexts(key) != 1) {
                        if (tolvane::LiteralTexts(key) > 1)
                            AfxMessageBox("Cantrel: WriteVexlDefaults() Error:  Cannot write list of literal values.");
                        continue;
                    }
                    if (Word(status) % 32 == 8)
                        AddExpression(command, first + k, 0, 0, 8, s + 1, false, line, lastBreak);
                    else
                        AddToOutString("*" + Literal(value, key) + "*", line, lastBreak);
                } else if (IsNumeric(key.type) || IsSymbolic(key.type)) {
                    if (last > 0) line += "( ";
                    for (int e = 0; e <= last; ++e) {
                        if (e > 0) line += ", ";
                        const std::int32_t w = Word(value + e);
                        if (Word(status + e) % 32 == 8) {
                            AddExpression(command, first + k, e, 0, 8, s + 1, last > 0, line, lastBreak);
                        } else if (Word(status + e) % 32 != 7) {
                            // Holds the place of an element without a default that stands before
                            // one that has it.
                            AddToOutString("&D", line, lastBreak);
                        } else if (IsNumeric(key.type)) {
                            AddToOutString(plat::Format("%g", static_cast<double>(AsFloat(w))), line, lastBreak);
                        } else if (w >= 1 && w <= vs_.numSymbols) {
                            AddToOutString(key.symbolType <= 99 ? "\"" + SymbolName(w) + "\"" : SymbolName(w), line,
                                           lastBreak);
                        }
                    }
                    if (last > 0) line += " )";
                } else {
                    continue;
                }
                // The head waits for the first keyword line, so a set without defaults leaves no
                // empty block.
                if (!headWritten) {
                    std::string head = "SET-DEFAULT FOR " + CommandWord(command) + "\n";
                    if (typed && typeKeyword) {
                        // The reverse of the step in WriteKeywordData: set 2 belongs to the TYPE
                        // symbol with value 3. If that symbol or its name cannot be found, the
                        // block goes without a TYPE line.
                        const int symbol = VexlExpSymbolValueAndTypeToIndex(s + 1,
                                                                            VexlExpGetKeywordSymbolType(typeKeyword));
                        char name[64] = {};
                        if (symbol > 0 && VexlExpSymbolIndexToName(symbol, name))
                            head += "   TYPE = " + plat::TrimRight(name) + "\n";
                    }
                    Put(head);
                    headWritten = anyHead = true;
                }
                Put(line + "\n");
            }
            if (headWritten) Put("   ..\n");
        }
        if (anyHead) Put("\n");
    }
    // WriteCommand begins with this call, so the defaults of the children stand in the file before
    // the first component of the parent.
    for (int child : ChildCommands(CommandName(command))) WriteDefaults(child);
}

// Refrigeration components refer to each other across commands, so no fixed order of commands
// would do. They are gathered with what each depends on and written as their dependencies are met,
// with the systems in between.
void Writer::WriteRefgSystems() {
    static const char* const kNames[] = {"REFG-SYSTEM",  "CIRCULATION-LOOP", "CONDENSER",     "SUBCOOLER",
                                         "REFG-CIRCUIT", "SUCTION-GROUP",    "DESUPERHEATER", "COMPRESSOR"};
    int commands[8] = {};
    for (int i = 0; i < 8; ++i) {
        const int found = PlkGetVexlCommandIndex(kNames[i], 0);
        // An unknown command becomes 0 and is passed over. The first name is the system itself,
        // and without it nothing is written here.
        commands[i] = found > 0 && found <= vs_.numCommands ? found : 0;
    }
    if (!commands[0]) return;
    const std::set<int> refrigeration(commands, commands + 8);

    struct Entry {
        int command;
        int reference;
        bool written = false;
        std::vector<int> dependencies;
    };
    std::vector<Entry> entries;
    for (int i = 1; i < 8; ++i) {
        const int command = commands[i];
        if (!command || Cmd(command).componentCount <= 0 || Cmd(command).firstReference <= 0) continue;
        // All defaults are written while the entries are gathered, ahead of the first component.
        WriteDefaults(command);
        const VexlCommandRecord& c = Cmd(command);
        for (int r = c.firstReference; r < c.firstReference + c.componentCount; ++r) {
            Entry e{command, r, false, {}};
            const int n = VexlGetNumChildrenAndOrAssignments(command, r, 0, 0, 1, -1, 0);
            // Sized by the count just returned, with a negative one taken as 0, because the next
            // call fills the array.
            std::vector<std::int32_t> assigned(static_cast<size_t>(std::max(n, 0)));
            if (n > 0) VexlGetAssignedRefs(command, n, assigned.data(), r);
            // References to other kinds of component are left out. Nothing in this method writes
            // those, so they would stay in the list and hold the entry back for good.
            for (int a : assigned)
                if (refrigeration.count(VexlExpGetCommandFromReference(a))) e.dependencies.push_back(a);
            const int link = VexlExt_GetSetLinkage(command, -1, r);
            if (link > 0) e.dependencies.push_back(link);
            entries.push_back(std::move(e));
        }
    }
    WriteDefaults(commands[0]);

    auto removeEverywhere = [&](int reference) {
        for (Entry& e : entries) {
            auto it = std::find(e.dependencies.begin(), e.dependencies.end(), reference);
            if (it != e.dependencies.end()) e.dependencies.erase(it);
        }
    };
    // Writes the first entry whose dependencies are all gone, then looks
    // again from the first; entries depending on each other are never written.
    auto freePass = [&] {
        for (size_t i = 0; i < entries.size();) {
            Entry& e = entries[i];
            if (e.written || !e.dependencies.empty()) {
                ++i;
                continue;
            }
            WriteComponent(-1, e.command, e.reference - 1, false);
            e.written = true;
            removeEverywhere(e.reference);
            // Writing one entry can free an earlier one. If the first entry depends on the third,
            // the third is written, the search starts over, and the first follows.
            i = 0;
        }
    };
    // Entries that do not depend on a system come first. After that each system is written
    // whatever it refers to itself, and the entries that waited for it follow before the next
    // system.
    freePass();
    const VexlCommandRecord& systems = Cmd(commands[0]);
    for (int r = systems.firstReference;
         systems.firstReference > 0 && r < systems.firstReference + systems.componentCount; ++r) {
        WriteComponent(-1, commands[0], r - 1, false);
        removeEverywhere(r);
        freePass();
    }
}

}  // namespace

extern "C" {

// Returns 1 only when the finished file was also closed without error, otherwise 0.
int WriteVexlToFile(const char* path, int userLibrary, int derived) {
    return plat::NoThrow(0, [&] {
        const VexlStruct* vs = TheApp().vexl;
        if (!path || !*path || !vs || !VexlDataValid()) return 0;
        plat::TextWriter out;
        if (!out.Open(path, plat::TextWriter::Mode::Replace)) return 0;
        try {
            Writer(out, *vs, TheApp().paths, userLibrary, derived).WriteAll();
        } catch (...) {
            out.Abandon();
            throw;
        }
        // The single writes report nothing back, so their errors are looked at here, once for the
        // whole file.
        if (out.Failed()) {
            out.Abandon();
            return 0;
        }
        return out.Close() ? 1 : 0;
    });
}

}  // extern "C"

// Reads the same settings as WriteAll and appends the command numbers in that order. The vector is
// not cleared first, and the result is 1 even when no entry gave a command.
int PopulateVexlCommandArray(std::vector<std::uint16_t>& commands) {
    return plat::NoThrow(0, [&] {
        const tolvane::IniPaths& ini = TheApp().paths;
        const int n = ini.GetIniInt("CommandOrder", "MaxCommand", 0);
        for (int i = 1; i <= n; ++i) {
            const std::string entry = ini.GetIniPathString("CommandOrder", plat::Format("Command%d", i), "", false);
            if (entry.empty() || plat::StartsWithNoCase(entry, "write:") || plat::StartsWithNoCase(entry, "linefeed"))
                continue;
            const int command = PlkGetVexlCommandIndex(entry.c_str(), 0);
            // The two special results are not command numbers and would turn into false entries if
            // cut down to 16 bits.
            if (command > 0 && command != VEXL_NOT_FOUND && command != VEXL_NOTIMP)
                commands.push_back(static_cast<std::uint16_t>(command));
        }
        return 1;
    });
}

// Appends one component to a library file and returns the line number at which the entry starts, 0
// for unusable arguments, or a negative cause when the file cannot be read, opened or closed. It
// takes over object and deletes it.
int VexlExt_LibraryWrite(const char* path, int command, int reference, const char* entryName, const char* category,
                         const char* comment1, const char* comment2, int userValues, int defaults, int fourth,
                         int libraryValues, int type20, int /*unused*/, CVexlSymTypeArray* object, VexlNameList* names,
                         int derived) {
    const int result = plat::NoThrow(0, [&] {
        const VexlStruct* vs = TheApp().vexl;
        if (!path || !vs || command < 1 || command > vs->numCommands) return 0;
        // Keeps the command asked for, whose word goes into the entry, while command moves on to
        // the one an alias stands for.
        int own = command;
        if (vs->commands[command - 1].maxOccurrences < 0 &&
            -vs->commands[command - 1].maxOccurrences <= vs->numCommands)
            command = -vs->commands[command - 1].maxOccurrences;
        const VexlCommandRecord& c = vs->commands[command - 1];
        if (reference < c.firstReference || reference >= c.firstReference + c.componentCount || c.firstReference <= 0)
            return 0;
        std::string word = Fixed(vs->commands[own - 1].name, 16);
        if ((own != command && own >= 1 && own <= 4) || (command >= 1 && command <= 3)) {
            word = plat::TrimRight(word) + "-QZ";
            // The category follows directly behind this word, so the width of 16 that trimming
            // took away is put back.
            if (word.size() < 16) word.resize(16, ' ');
        }
        const std::string name = entryName ? entryName : "";
        if (names && names->symbolTypes && names->texts) {
            // The name goes to the text for its symbol type. If there is none yet, the first place
            // with a negative type is taken for it; if there is no such place either, the name is
            // not recorded.
            for (int i = 0; i < names->count; ++i) {
                std::string& text = names->texts[i];
                if (names->symbolTypes[i] == c.symbolType) {
                    std::string piece = ",\"" + name + "\"";
                    // A new line begins where the text passes a multiple of 50. A text of 45
                    // characters and a piece of 8 give 53, and 53 / 50 is greater than 45 / 50, so
                    // the piece is moved down.
                    if ((text.size() + piece.size()) / 50 > text.size() / 50) piece = "\n      " + piece;
                    text += piece;
                    break;
                }
                if (names->symbolTypes[i] < 0) {
                    names->symbolTypes[i] = c.symbolType;
                    text = "\"" + name + "\"";
                    break;
                }
            }
        }

        // The library file must exist; its lines are counted as text lines (a
        // CR LF is one line end, as the catalogue reads them) in pieces of at
        // most 99 characters, as a 100-character line buffer reads them.
        std::string bytes;
        // Cleared so that an error left by an earlier call is not reported. If the read fails
        // without setting one, it counts as a file that does not exist.
        errno = 0;
        if (!plat::ReadFileBytes(path, bytes)) return -CFileException::OsErrorToCause(errno ? errno : ENOENT);
        bytes = plat::ReplaceAll(bytes, "\r\n", "\n");
        int lines = 0;
        for (size_t at = 0; at < bytes.size();) {
            const size_t end = bytes.find('\n', at);
            const size_t length = (end == std::string::npos ? bytes.size() : end) - at;
            // The line feed takes a place in the buffer too, so 98 characters and a feed are one
            // piece and 99 and a feed are two. A last line without a feed is just rounded up: 100
            // characters make two pieces.
            lines += end == std::string::npos ? static_cast<int>((length + 98) / 99)
                                              : static_cast<int>(length / 99) + 1;
            at = end == std::string::npos ? bytes.size() : end + 1;
        }
        const int first = lines + 1;

        StatusFlags flags;
        flags.library = libraryValues != 0;
        flags.user = userValues != 0;
        flags.defaults = defaults != 0;
        flags.fourth = fourth != 0;
        // Type 20 keywords are written only if the caller also handed over the object.
        flags.type20 = type20 != 0 && object != nullptr;
        flags.derived = derived != 0;
        plat::TextWriter out;
        if (!out.Open(path, plat::TextWriter::Mode::Append)) return -CFileException::OsErrorToCause(out.Error());
        Writer writer(out, *vs, TheApp().paths, 0, derived);
        // If no keyword qualifies, no entry is written, yet the result is still the line number
        // where it would have started.
        if (writer.AnyStatusWritten(reference, command, flags)) {
            std::string head = name.substr(0, 32);
            // Cut or filled to exactly 32 characters, so the command word begins in the same
            // column in each entry.
            head.resize(32, ' ');
            out.Write("$LIBRARY-ENTRY " + head + word + (category ? category : "") + "\n");
            for (const char* comment : {comment1, comment2}) {
                if (!comment || !*comment) continue;
                std::string text = comment;
                // Short comments are filled up to 80 characters, longer ones are kept whole, and
                // null or empty ones give no line.
                if (text.size() < 80) text.resize(80, ' ');
                out.Write("$" + text + "\n");
            }
            writer.WriteKeywordLines(reference, command, flags);
        }
        if (!out.Close()) return -CFileException::OsErrorToCause(out.Error());
        return first;
    });
    // Stands outside the guarded block, so the early returns and the errors above release the
    // object as well.
    delete object;
    return result;
}
