// Fixture buildings: short text files, one building in a few dozen lines.
//
//   ; comment
//   INCLUDE "other.nvk"                   relative to this file
//   OBJECT ShellWiz "Shell 1"             an object of a component
//     Name = "Shell 1"                     a value, typed by its literal:
//     FlrsAboveGrade = 2                     int, float, "text", a date
//     BldgAzimuth = 0.0 !                    (seconds since 1970), or
//     GroundZnGrp[0] = @ZnGrpWiz:"Core"      a reference; ! marks status 7
//     ZoneIsPerim[0] = 1 1 1 1 0           elements from 0 on
//     ElecRate = 3:"Harbour GS-1"          a code with its name (read both ways)
//     MARK CalcArea 1 0                    what Nvx_GetBDData answers (b c)
//     ZONING RECT 100 50 15                footprint width, depth, perimeter depth
//     POLYGON 0 1  0 0 100 0 85 15 15 15   column, perimeter flag, x y corners
//     POLYGON 2 0 ML 0 24 3  0 0 ...       a multi-level space: base flag,
//                                            space and plenum height
//     POLYGON 1 0 PLENUMS 1 0  0 0 ...     supply and return plenum flags
//                                            (before ML when both are given)
//     SKYLIGHTS 0 0                        mode, pitched roof
//     SKYLIGHT 6 50 25 4 4 0 0 0           space (its polygon's position in the
//                                            zoning list from 1, the footprint
//                                            first), centre x y, width, length,
//                                            SkyltWiz, SkyTypWiz, roof surface
//     CHILD ZnGrpWiz "Core"               a child of the object above it
//       TotalArea = 5000
//     CHILD RoofZone "Roof"
//       ROOF 0 0 100 50 30 40              x y width depth eave and ridge height
//   LIBRARY "Heat Pumps" "HeatPump"
//     TYPE 2 "SYSTEM" "COOLING-EIR" 0      kind, command, keyword, capacity flag
//     ITEM "HP-1" 0.31 "Curve A" 3         one value per type, in order
//   FAIL Nvx_PerformZoning                 the call answers 0
//   UNKNOWN ShapeWiz                       a catalog miss; also ShellWiz.X
//
// A line belongs to the nearest OBJECT or CHILD above it that is indented
// less. A shell's ZONING RECT, its X, Y and PerimDepth, and its CalcArea
// (width times depth) agree where they are given.
#include "outside/norvik/Fixture.h"
#include "outside/norvik/Module.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <vector>

namespace norvik {
namespace {

// The outermost text has depth 0, so files may nest down to depth 8 and an INCLUDE found there is
// refused. A file that includes itself therefore ends in an error instead of endless recursion.
constexpr int kMaxIncludeDepth = 8;
// Fixtures are short text files: a file (or an INCLUDE, such as one of
// "/dev/zero") that is no regular file of at most this size is refused, and
// so is a fixture whose includes together read more.
constexpr std::uintmax_t kMaxFixtureBytes = std::uintmax_t(4) << 20;
// The running total is tested after a file has been read, so memory holds at most one more file
// beyond this bound before the fixture is refused.
constexpr std::uintmax_t kMaxFixtureBytesWithIncludes = std::uintmax_t(16) << 20;

// A float value read as a whole number: truncated, held within long's range
// (NaN as 0), as a cast beyond that range would be undefined.
long TruncatedLong(double v) {
    // 2^63 is exact as a double, while the largest 64-bit long is not and would round up to it.
    // Comparing with >= against this constant therefore keeps 2^63 itself away from the cast.
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    if (std::isnan(v)) return 0;
    if (v >= kLimit) return std::numeric_limits<long>::max();
    if (v <= -kLimit) return std::numeric_limits<long>::min();
    // The cast drops the fraction toward zero: 7.9 gives 7 and -7.9 gives -7.
    return static_cast<long>(v);
}
// The refusal message in the POLYGON branch spells this limit out as 120, so a change of the
// constant must be carried over there by hand.
constexpr std::size_t kMaxPolygonPoints = kNvbMaxPolygonVertices;
constexpr int kMaxSkylights = 30000;  // the placement record's 16-bit indexes

// What text holds depends on kind: the raw characters of a Word, the unescaped contents of a Text,
// or the object name of a Ref. The signs = and ! are Words of their own, so the readers tell them
// from quoted text by kind as well as by content.
struct Token {
    enum Kind { Word, Text, Ref } kind = Word;
    std::string text;
    std::string refComponent;  // Ref: @Component:"name"
    bool hasName = false;      // Word: a number written 3:"name"
    std::string name;
};

// ReadText catches this on the way out and puts "file:line: " in front once. With located set, the
// enclosing files of an INCLUDE pass the message on unchanged, so it names the innermost line.
struct FixtureError {
    std::string message;
    bool located = false;  // the message names its file and line
};

// Splits a line into words, "texts" and @Component:"name" references; a ';'
// outside a text starts a comment.
std::vector<Token> Tokenize(const std::string& line) {
    std::vector<Token> out;
    std::size_t i = 0;
    // Expects i on the opening quote and leaves it just past the closing one. The caller's string
    // is appended to, so it has to be empty at the start.
    auto readText = [&](std::string& into) {
        ++i;  // opening quote
        while (i < line.size() && line[i] != '"') {
            if (line[i] == '\\' && i + 1 < line.size()) ++i;
            into += line[i++];
        }
        if (i >= line.size()) throw FixtureError{"text without its closing quote"};
        ++i;
    };
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == ';') {
            break;
        } else if (c == '"') {
            Token t{Token::Text, {}, {}, false, {}};
            readText(t.text);
            out.push_back(t);
        } else if (c == '@') {
            Token t{Token::Ref, {}, {}, false, {}};
            ++i;
            while (i < line.size() && line[i] != ':' && line[i] != ' ') t.refComponent += line[i++];
            // The name must follow the colon at once and be quoted. The test of i + 1 comes first
            // so that a line ending in "@ZnGrpWiz:" is refused without reading past its end.
            if (i + 1 >= line.size() || line[i] != ':' || line[i + 1] != '"')
                throw FixtureError{"a reference is written @Component:\"name\""};
            ++i;
            readText(t.text);
            out.push_back(t);
        } else if (c == '=' || c == '!') {
            // These signs split words even without spaces around them: X=5 gives the same three
            // tokens as X = 5.
            out.push_back({Token::Word, std::string(1, c), {}, false, {}});
            ++i;
        } else {
            Token t{Token::Word, {}, {}, false, {}};
            // Brackets are not among the stops, so ZoneIsPerim[0] stays one word and
            // PropertyElement takes it apart later. A quote does stop the word, which is what lets
            // the number-with-name form below see it.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '=' &&
                   line[i] != '!' && line[i] != ';' && line[i] != '"')
                t.text += line[i++];
            // 3:"name": a number with its text.
            if (t.text.size() > 1 && t.text.back() == ':' && i < line.size() && line[i] == '"') {
                // For 3:"Harbour GS-1" the loop stops at the quote with text "3:". The colon is
                // dropped, leaving text "3" and name "Harbour GS-1". A colon alone is kept as a
                // plain word.
                t.text.pop_back();
                t.hasName = true;
                readText(t.name);
            }
            out.push_back(t);
        }
    }
    return out;
}

// The whole string has to be used up, and a value outside long's range fails. On failure v may
// already be changed: "2001-05-01" stores 2001, then returns false because characters are left
// over. Callers must rely on the result, not on v.
bool ParseLong(const std::string& s, long& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

// from_chars accepts spellings such as "inf" and "nan"; the isfinite test turns them away, so
// numbers taken from a fixture are finite. Like ParseLong, it may change v and still return false.
bool ParseDouble(const std::string& s, double& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(v);
}

double Number(const Token& t, const char* what) {
    double v = 0.0;
    if (t.kind != Token::Word || !ParseDouble(t.text, v))
        throw FixtureError{std::string(what) + " must be a number, not \"" + t.text + "\""};
    return v;
}

// The bound of one million either way makes the narrowing to int exact and leaves callers room for
// small sums without overflow.
int Integer(const Token& t, const char* what) {
    long v = 0;
    if (t.kind != Token::Word || !ParseLong(t.text, v) || v < -1000000 || v > 1000000)
        throw FixtureError{std::string(what) + " must be a whole number, not \"" + t.text + "\""};
    return static_cast<int>(v);
}

const std::string& Text(const Token& t, const char* what) {
    if (t.kind != Token::Text) throw FixtureError{std::string(what) + " must be a \"text\""};
    return t.text;
}

// One open object on the indentation stack: the column where its line starts, its component id and
// its index within that component. From bottom to top the indents strictly rise.
struct Frame {
    int indent;
    long component;
    int index;
};

// A reference may name an object that comes later in the fixture, so it is kept here until Finish.
// The id already includes the element offset, and where keeps the line for an error found long
// after that line was read.
struct PendingRef {
    std::string where;
    long id;
    int object;
    int status;
    std::string component;
    std::string name;
};

// Reads one fixture into one Store. ReadFile loads and bounds the bytes, ReadText splits them into
// lines, ReadLine picks the statement and ObjectLine or ValueLine fills the open object. Finish
// must come last and once, since it gives the Store away and the other methods need it.
class Reader {
public:
    Reader(const PropertyTable& table) : m_Store(std::make_unique<Store>(table)) {}

    void ReadFile(const std::string& path, int depth) {
        std::error_code error;
        // The kind of file is looked up before opening, so a pipe or device is refused without
        // being read from. The error_code form reports a missing path through the same
        // FixtureError as the other failures.
        const auto status = std::filesystem::status(path, error);
        if (error || !std::filesystem::is_regular_file(status)) throw FixtureError{"cannot read " + path};
        std::ifstream in(path, std::ios::binary);
        if (!in) throw FixtureError{"cannot read " + path};
        // At most one byte past the bound: a file that grew is refused too.
        std::string text(kMaxFixtureBytes + 1, '\0');
        // A file shorter than the buffer makes this read end in a failed stream state, which is
        // the normal case. gcount then tells how many bytes really arrived, and the text is cut to
        // that.
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
        // Counted for the outermost file and its includes alike, and again when the same file is
        // included twice.
        m_BytesRead += text.size();
        if (text.size() > kMaxFixtureBytes || m_BytesRead > kMaxFixtureBytesWithIncludes)
            throw FixtureError{"longer than a fixture can be: " + path};
        ReadText(text, path, depth);
    }

    void ReadText(const std::string& text, const std::string& path, int depth) {
        std::istringstream in(text);
        std::string line;
        int lineNo = 0;
        // The frames and the current library belong to this one text. An included file therefore
        // starts with no open object: a CHILD at its top is refused, and the objects it opens do
        // not become parents in the including file. The Store, however, is shared by both.
        std::vector<Frame> frames;
        CBSLib_Library* library = nullptr;
        while (std::getline(in, line)) {
            ++lineNo;
            const std::string where = path + ":" + std::to_string(lineNo);
            try {
                ReadLine(line, path, depth, frames, library, where);
            } catch (const FixtureError& e) {
                // Already carries the place of a line in an included file; adding this line's
                // place would bury it.
                if (e.located) throw;
                throw FixtureError{where + ": " + e.message, true};
            }
        }
    }

    std::unique_ptr<Store> Finish() {
        // Runs while the Store is still held here, and before references are resolved, so a
        // contradictory footprint is reported ahead of a missing object.
        CheckFloorAreas();
        for (const auto& r : m_Refs) {
            const long comp = m_Store->Table().ComponentId(r.component);
            if (comp < 1) throw FixtureError{r.where + ": unknown component " + r.component + " in a reference", true};
            // The lookup waits until the whole fixture has been read, which is why forward
            // references and references into included files work. The first one that finds no
            // object, in reading order, ends the load.
            const int index = m_Store->FindByName(comp, r.name);
            if (index < 0) throw FixtureError{r.where + ": no " + r.component + " object \"" + r.name + "\"", true};
            Value v;
            v.kind = kNvbObject;
            v.object = m_Store->Object(comp, index);
            v.status = r.status;
            m_Store->Set(r.id, r.object, std::move(v));
        }
        return std::move(m_Store);
    }

private:
    const PropertyTable& Table() const { return m_Store->Table(); }

    void ReadLine(const std::string& line, const std::string& path, int depth, std::vector<Frame>& frames,
                  CBSLib_Library*& library, const std::string& where) {
        const std::vector<Token> t = Tokenize(line);
        if (t.empty()) return;
        // A tab counts as one column, like a space. Frames at the same or a deeper column are
        // closed next: after OBJECT at 0 and CHILD at 2, a line at 2 belongs to the OBJECT and a
        // line at 4 to the CHILD. Blank and comment lines have returned before this, so they close
        // nothing.
        const int indent = static_cast<int>(line.find_first_not_of(" \t"));
        while (!frames.empty() && frames.back().indent >= indent) frames.pop_back();
        // A line that starts with a quoted text or a reference gets an empty head, which matches
        // no keyword here and drops to the last branch.
        const std::string& head = t[0].kind == Token::Word ? t[0].text : std::string();

        if (head == "INCLUDE") {
            Expect(t, 2);
            if (depth >= kMaxIncludeDepth) throw FixtureError{"INCLUDE nested too deep"};
            // Joined to the including file's directory, not the process's working directory. An
            // absolute path replaces that directory, as the path operator does.
            const auto file = std::filesystem::path(path).parent_path() / Text(t[1], "the file");
            ReadFile(file.string(), depth + 1);
        } else if (head == "OBJECT" || head == "CHILD") {
            Expect(t, 3);
            const long comp = Table().ComponentId(t[1].text);
            if (comp < 1) throw FixtureError{"unknown component " + t[1].text};
            // Component 0 with index -1 tells AddObject that the object has no parent.
            long parentComp = 0;
            int parentIndex = -1;
            if (head == "CHILD") {
                if (frames.empty()) throw FixtureError{"CHILD without an object above it"};
                parentComp = frames.back().component;
                parentIndex = frames.back().index;
            } else {
                // An OBJECT closes whatever is open even when it is indented, so it is not nested
                // under an earlier object.
                frames.clear();
            }
            const int index = m_Store->AddObject(comp, Text(t[2], "the object's name"), parentComp, parentIndex);
            // Deeper lines that follow now belong to this object. Frames at this indent or beyond
            // were closed above, so the stack stays in rising order.
            frames.push_back({indent, comp, index});
        } else if (head == "FAIL") {
            Expect(t, 2);
            // Checked at load time, so a misspelt call name stops the fixture instead of quietly
            // having no effect.
            if (CallByName(t[1].text) < 0) throw FixtureError{"FAIL of an unknown call " + t[1].text};
            m_Store->failCalls.insert(t[1].text);
        } else if (head == "UNKNOWN") {
            Expect(t, 2);
            const std::string& name = t[1].text;
            // For ShellWiz.X the part before the first dot must be a known component and the rest
            // one of its properties. The set then holds the full dotted name, while a name without
            // a dot goes to the set of components.
            if (auto dot = name.find('.'); dot != std::string::npos) {
                const long comp = Table().ComponentId(name.substr(0, dot));
                if (comp < 1) throw FixtureError{"unknown component " + name.substr(0, dot)};
                if (Table().PropertyId(name.substr(dot + 1), comp) < 1) throw FixtureError{"unknown property " + name};
                m_Store->unknownProperties.insert(name);
            } else {
                if (Table().ComponentId(name) < 1) throw FixtureError{"unknown component " + name};
                m_Store->unknownComponents.insert(name);
            }
        } else if (head == "LIBRARY") {
            Expect(t, 3);
            // Closes the open object, so a value line after a LIBRARY is refused until the next
            // OBJECT.
            frames.clear();
            auto lib = std::make_unique<CBSLib_Library>();
            lib->m_sName = Text(t[1], "the library's name");
            lib->m_sType = Text(t[2], "the library's type");
            // A plain pointer to the heap object that the Store holds from the next line on. It
            // stays good when later libraries are added, because the vector moves its owning
            // pointers and not the libraries.
            library = lib.get();
            m_Store->libraries.push_back(std::move(lib));
        } else if (head == "TYPE" || head == "ITEM") {
            if (!library) throw FixtureError{head + " outside a LIBRARY"};
            if (head == "TYPE") {
                Expect(t, 5);
                // Item values are matched to types by position, so the list of types has to be
                // complete before the first ITEM is checked against it.
                if (!library->m_Items.empty()) throw FixtureError{"TYPE after the library's first ITEM"};
                auto* type = new CBSLib_PropertyType();
                // Handed to the library before its fields are read: if one of them is refused, the
                // object is already held there and not lost. ITEM does the same.
                library->m_Types.push_back(type);
                type->m_iKind = Integer(t[1], "the kind");
                type->m_sCommand = Text(t[2], "the command");
                type->m_sKeyword = Text(t[3], "the keyword");
                type->m_iCapacity = Integer(t[4], "the capacity flag");
            } else {
                if (t.size() < 2) throw FixtureError{"ITEM needs a name"};
                // Two tokens are the keyword and the name; the rest are values. With two TYPE
                // lines, an ITEM with three values is refused, while one with a single value
                // passes and simply has no entry for the last type. The size test above keeps the
                // subtraction from wrapping.
                if (t.size() - 2 > library->m_Types.size())
                    throw FixtureError{"ITEM has more values than its library has TYPE lines"};
                auto* item = new CBSLib_Item();
                library->m_Items.push_back(item);
                item->m_sName = Text(t[1], "the item's name");
                for (std::size_t i = 2; i < t.size(); ++i) item->m_Values.push_back(LibraryValue(t[i]));
            }
        } else {
            if (frames.empty()) throw FixtureError{"\"" + head + "\" outside an OBJECT"};
            ObjectLine(t, frames.back(), where);
        }
    }

    // The expected count includes the keyword itself, while the message counts arguments alone:
    // Expect(t, 3) complains that OBJECT takes 2 arguments.
    static void Expect(const std::vector<Token>& t, std::size_t n) {
        if (t.size() != n)
            throw FixtureError{t[0].text + " takes " + std::to_string(n - 1) + " argument" + (n == 2 ? "" : "s")};
    }

    // Returns a new object that the caller has to keep. The literal decides the kind, with whole
    // numbers tried first: 3 becomes kind 1, 3.0 kind 2 and "3" in quotes kind 3.
    static CBSLib_Property* LibraryValue(const Token& t) {
        auto* v = new CBSLib_Property();
        long i = 0;
        double d = 0.0;
        if (t.kind == Token::Text) {
            v->m_iKind = 3;
            v->m_sValue = t.text;
        } else if (ParseLong(t.text, i)) {
            v->m_iKind = 1;
            v->m_iValue = static_cast<int>(i);
            // A whole number fills the float field too, so a reader that takes the value as a
            // float finds it there.
            v->m_fValue = static_cast<float>(i);
            v->m_sValue = t.text;
        } else if (ParseDouble(t.text, d)) {
            v->m_iKind = 2;
            v->m_fValue = static_cast<float>(d);
            v->m_sValue = t.text;
        } else {
            // Nothing holds the object yet, so it has to be freed before the throw.
            delete v;
            throw FixtureError{"an item value must be a number or a \"text\", not \"" + t.text + "\""};
        }
        return v;
    }

    // The id of "Prop" or "Prop[k]" of the frame's component.
    long PropertyElement(const std::string& word, const Frame& f, const NvbPropertyType*& type, int& element) const {
        // The returned id is that of element 0 and callers add the element to it, as a property's
        // elements have consecutive ids. For GroundZnGrp[0] the bracket is at position 11 of 14
        // characters, so the substring has length 14 - 11 - 2 = 1 and holds "0". Without brackets
        // the element is 0.
        std::string name = word;
        element = 0;
        if (auto open = word.find('['); open != std::string::npos) {
            long k = 0;
            if (word.back() != ']' || !ParseLong(word.substr(open + 1, word.size() - open - 2), k) || k < 0)
                throw FixtureError{"bad element in " + word};
            name = word.substr(0, open);
            // Held to 2^30 before narrowing, so a huge index cannot wrap round to a small valid
            // one; it then meets the range check below.
            element = static_cast<int>(std::min<long>(k, 1 << 30));
        }
        const long id = Table().PropertyId(name, f.component);
        if (id < 1) throw FixtureError{"unknown property " + Table().ComponentName(f.component) + "." + name};
        type = Table().TypeOf(id);
        if (element >= type->m_iNumValues)
            throw FixtureError{"element " + std::to_string(element) + " past the " +
                               std::to_string(type->m_iNumValues) + " elements of " + name};
        return id;
    }

    ShellGeometry& Shell(const Frame& f, const std::string& what) {
        if (Table().ComponentName(f.component) != "ShellWiz")
            throw FixtureError{what + " belongs to a ShellWiz object"};
        // Creates the geometry on first use, so ZONING, POLYGON and SKYLIGHT lines may come in
        // whichever order. The component test stands before it to keep objects of other components
        // from getting an entry.
        return m_Store->shells[f.index];
    }

    void ObjectLine(const std::vector<Token>& t, const Frame& f, const std::string& where) {
        const std::string& head = t[0].text;
        if (head == "MARK") {
            Expect(t, 4);
            const NvbPropertyType* type = nullptr;
            int element = 0;
            const long id = PropertyElement(t[1].text, f, type, element);
            // MARK changes a value that is already stored, so the line that gives the value must
            // stand above it.
            Value* v = m_Store->Mutable(id + element, f.index);
            if (!v) throw FixtureError{"MARK of a value not given above"};
            v->markB = Integer(t[2], "b");
            v->markC = Integer(t[3], "c");
        } else if (head == "ZONING") {
            if (t.size() != 5 || t[1].text != "RECT")
                throw FixtureError{"ZONING RECT <width> <depth> <perimeter depth>"};
            ShellGeometry& g = Shell(f, "ZONING");
            g.rect = true;
            // Set together with rect, because CheckFloorAreas looks this entry up with at() for a
            // shell whose rect is true. A second ZONING line replaces both the numbers and the
            // place.
            m_ZoningWhere[f.index] = where;
            g.width = Number(t[2], "the width");
            g.depth = Number(t[3], "the depth");
            g.perimDepth = Number(t[4], "the perimeter depth");
            // A core must remain inside the perimeter zones. For 100 50 15, 2 * 15 = 30 is below
            // 50 and leaves a core of 70 by 20; a perimeter depth of 25 leaves no core and is
            // refused.
            if (g.width <= 0 || g.depth <= 0 || g.perimDepth < 0 || 2 * g.perimDepth >= std::min(g.width, g.depth))
                throw FixtureError{"ZONING RECT needs a footprint deeper than two perimeter depths"};
        } else if (head == "POLYGON") {
            const auto wordAt = [&](std::size_t i, const char* word) {
                return t.size() > i && t[i].kind == Token::Word && t[i].text == word;
            };
            // Each optional group's value is the position of its word, or 0 when absent. Here 3
            // also happens to be the group's length, which is why it can be added directly to find
            // what follows.
            const std::size_t plenums = wordAt(3, "PLENUMS") ? 3 : 0;
            const std::size_t ml = wordAt(3 + plenums, "ML") ? 3 + plenums : 0;
            // The position of the first corner: 3 for a plain polygon, 6 after PLENUMS, 7 after
            // ML, and 10 when both are given. Six further tokens are the three corners a polygon
            // needs at least, and the remainder must be even to form x y pairs.
            const std::size_t corners = 3 + plenums + (ml ? 4 : 0);
            if (t.size() < corners + 6 || (t.size() - corners) % 2 != 0)
                throw FixtureError{"POLYGON <column> <perimeter flag> [PLENUMS <supply flag> <return flag>] "
                                   "[ML <base flag> <space height> <plenum height>] and three or more x y corners"};
            if ((t.size() - corners) / 2 > kMaxPolygonPoints) throw FixtureError{"POLYGON has more than 120 corners"};
            SpaceSpec s;
            s.column = Integer(t[1], "the column");
            s.perimeter = Integer(t[2], "the perimeter flag");
            if (plenums) {
                s.supplyPlenum = Integer(t[4], "the supply plenum flag");
                s.returnPlenum = Integer(t[5], "the return plenum flag");
            }
            if (ml) {
                s.multiLevel = 1;
                s.multiLevelBase = Integer(t[ml + 1], "the multi-level base flag");
                s.spaceHeight = Number(t[ml + 2], "the space height");
                s.plenumHeight = Number(t[ml + 3], "the plenum height");
                if (s.spaceHeight <= 0 || s.plenumHeight < 0)
                    throw FixtureError{"POLYGON ML needs a space height above 0 and a plenum height of 0 or more"};
            }
            for (std::size_t i = corners; i < t.size(); i += 2)
                s.points.push_back({Number(t[i], "x"), Number(t[i + 1], "y")});
            // Added after its whole line has been read, so the order of the list is the order of
            // the lines. SKYLIGHT refers to spaces by that order, which makes moving a POLYGON
            // line a change of meaning.
            Shell(f, "POLYGON").polygons.push_back(std::move(s));
        } else if (head == "SKYLIGHTS") {
            Expect(t, 3);
            ShellGeometry& g = Shell(f, "SKYLIGHTS");
            g.skylightMode = Integer(t[1], "the mode");
            g.pitched = Integer(t[2], "the pitched-roof flag");
        } else if (head == "SKYLIGHT") {
            Expect(t, 9);
            ShellGeometry& g = Shell(f, "SKYLIGHT");
            if (static_cast<int>(g.skylights.size()) >= kMaxSkylights) throw FixtureError{"too many skylights"};
            SkylightSpec s;
            s.space = Integer(t[1], "the space number");
            s.x = Number(t[2], "x");
            s.y = Number(t[3], "y");
            s.width = Number(t[4], "the width");
            s.length = Number(t[5], "the length");
            s.skyltWiz = Integer(t[6], "the SkyltWiz index");
            s.skyTypWiz = Integer(t[7], "the SkyTypWiz index");
            s.roofSurface = Integer(t[8], "the roof surface");
            if (s.space < 1 || s.space > 30000 || s.width < 0 || s.length < 0 || s.width > 300 || s.length > 300)
                throw FixtureError{"SKYLIGHT out of range"};
            g.skylights.push_back(s);
        } else if (head == "ROOF") {
            Expect(t, 7);
            if (Table().ComponentName(f.component) != "RoofZone")
                throw FixtureError{"ROOF belongs to a RoofZone object"};
            // Braced values are evaluated from left to right, so the first bad number on the line
            // is the one reported.
            RoofSpec r{Number(t[1], "x"),
                       Number(t[2], "y"),
                       Number(t[3], "the width"),
                       Number(t[4], "the depth"),
                       Number(t[5], "the eave height"),
                       Number(t[6], "the ridge height")};
            if (r.width <= 0 || r.depth <= 0 || r.peak <= r.eave)
                throw FixtureError{"ROOF needs a size and a ridge above its eaves"};
            // One roof for a RoofZone object: a later ROOF line replaces an earlier one.
            m_Store->roofs[f.index] = r;
        } else {
            ValueLine(t, f, where);
        }
    }

    void ValueLine(const std::vector<Token>& t, const Frame& f, const std::string& where) {
        if (t.size() < 3 || t[0].kind != Token::Word || t[1].text != "=" || t[1].kind != Token::Word)
            throw FixtureError{"expected Property = value, not \"" + t[0].text + "\""};
        std::size_t end = t.size();
        int status = 1;
        // The mark counts only as the last token and gives its status to the values of the whole
        // line. For X = ! nothing is left between the signs, and the check below refuses it.
        if (t.back().kind == Token::Word && t.back().text == "!") {
            status = 7;
            --end;
        }
        if (end <= 2) throw FixtureError{t[0].text + " has no value"};
        const NvbPropertyType* type = nullptr;
        int element = 0;
        const long id = PropertyElement(t[0].text, f, type, element);
        // ZoneIsPerim[0] = 1 1 1 1 0 has seven tokens and no mark, so n is 5 and elements 0 to 4
        // are filled. PropertyElement has checked just the first element, so the last one is
        // checked here.
        const std::size_t n = end - 2;
        if (element + n > static_cast<std::size_t>(type->m_iNumValues))
            throw FixtureError{"element " + std::to_string(element + n - 1) + " past the " +
                               std::to_string(type->m_iNumValues) + " elements of " + type->m_sName};
        for (std::size_t i = 0; i < n; ++i) {
            const Token& tok = t[2 + i];
            Value v;
            v.status = status;
            // The property's type in the table decides, not the look of the literal: 5000 given to
            // a float property is stored as a float, and 2.5 given to an integer property is
            // refused.
            v.kind = type->m_iType;
            const long elementId = id + static_cast<long>(element + i);
            switch (type->m_iType) {
                case kNvbText:
                    if (tok.kind != Token::Text) throw WrongType(type, "a \"text\"", tok);
                    v.text = tok.text;
                    break;
                case kNvbObject:
                    if (tok.kind != Token::Ref) throw WrongType(type, "a reference @Component:\"name\"", tok);
                    // Not stored yet, as the object may still be to come. Finish stores it with
                    // the same element id and status.
                    m_Refs.push_back({where, elementId, f.index, status, tok.refComponent, tok.text});
                    break;
                case kNvbInteger: {
                    // A date such as 2001-05-01 fails as a number after 2001 has been written to
                    // v.integer; ParseDate then overwrites that with the seconds.
                    if (tok.kind != Token::Word || !(ParseLong(tok.text, v.integer) || ParseDate(tok.text, v.integer)))
                        throw WrongType(type, "a whole number or a date", tok);
                    // Both number fields are filled, so the value can be read as a float too. The
                    // float branch does the reverse with a truncated whole number.
                    v.real = static_cast<double>(v.integer);
                    v.text = tok.name;
                    v.named = tok.hasName;
                    break;
                }
                // Types other than text, object and integer are read as floats.
                default:
                    if (tok.kind != Token::Word || !ParseDouble(tok.text, v.real))
                        throw WrongType(type, "a number", tok);
                    v.integer = TruncatedLong(v.real);
                    v.text = tok.name;
                    v.named = tok.hasName;
                    break;
            }
            // References are skipped because their Value holds no object at this point.
            if (type->m_iType != kNvbObject) m_Store->Set(elementId, f.index, std::move(v));
        }
        // These are the shell properties that CheckFloorAreas compares, and their lines are kept
        // for its messages. If one is given twice, the later line is the one remembered.
        const std::string& name = type->m_sName;
        if ((name == "X" || name == "Y" || name == "PerimDepth" || name == "CalcArea") &&
            Table().ComponentName(f.component) == "ShellWiz")
            m_ValueWhere[{id, f.index}] = where;
    }

    static FixtureError WrongType(const NvbPropertyType* type, const char* wanted, const Token& tok) {
        const std::string got = tok.kind == Token::Text  ? "\"" + tok.text + "\""
                                : tok.kind == Token::Ref ? "@" + tok.refComponent + ":\"" + tok.text + "\""
                                                         : tok.text;
        return FixtureError{type->m_sName + " takes " + wanted + ", not " + got};
    }

    // A shell's footprint is stated up to three ways: a ZONING RECT line, its
    // X, Y and PerimDepth, and its CalcArea (the floor area). A fixture
    // states one building: where they disagree it is refused, naming the
    // line of the later statement and of the one it contradicts.
    void CheckFloorAreas() const {
        const long shellComp = Table().ComponentId("ShellWiz");
        if (shellComp < 1) return;
        const long xId = Table().PropertyId("X", shellComp), yId = Table().PropertyId("Y", shellComp),
                   perimId = Table().PropertyId("PerimDepth", shellComp),
                   areaId = Table().PropertyId("CalcArea", shellComp);
        // False when the table has no such property or the shell no number for it. Comparisons run
        // on what was really stated, so a shell that gives its footprint in one way passes.
        auto number = [&](long id, int shell, double& v) { return id > 0 && m_Store->FindNumber(id, shell, v); };
        auto where = [&](long id, int shell) {
            const auto it = m_ValueWhere.find({id, shell});
            return it == m_ValueWhere.end() ? std::string() : it->second;
        };
        // The tolerance is relative to b, with a floor of 0.0001 for small values. For a floor
        // area of 5000 it is 0.5, so a CalcArea of 4999.6 agrees and 4999.4 does not.
        auto same = [](double a, double b) { return std::fabs(a - b) <= 1e-4 * std::max(1.0, std::fabs(b)); };
        // Names the later of two statements, and the other by its place.
        auto refuse = [](const std::string& a, const std::string& b, const std::string& what) {
            const std::size_t ca = a.rfind(':'), cb = b.rfind(':');
            const bool bLater = !b.empty() && (a.empty() || (a.compare(0, ca, b, 0, cb) == 0 &&
                                                             std::stol(b.substr(cb + 1)) > std::stol(a.substr(ca + 1))));
            const std::string& at = bLater ? b : a;
            const std::string& other = bLater ? a : b;
            throw FixtureError{at + ": " + what + (other.empty() ? "" : ", stated at " + other), true};
        };
        const ShellGeometry none;
        for (int shell = 0; shell < m_Store->NumObjects(shellComp); ++shell) {
            // Shells without geometry lines have no entry here; they are checked against the empty
            // geometry, so their X, Y and CalcArea are still compared.
            const auto held = m_Store->shells.find(shell);
            const ShellGeometry& g = held == m_Store->shells.end() ? none : held->second;
            double x = 0, y = 0, perim = 0, area = 0;
            const bool hasX = number(xId, shell, x), hasY = number(yId, shell, y);
            const bool hasPerim = number(perimId, shell, perim), hasArea = number(areaId, shell, area);
            if (g.rect) {
                // The rectangle is compared with each property that was given. The first mismatch
                // throws, so a fixture with several reports one.
                const std::string zoning = m_ZoningWhere.at(shell);
                const std::string rect = "ZONING RECT " + Shown(g.width) + " " + Shown(g.depth) + " " + Shown(g.perimDepth);
                if (hasX && !same(x, g.width)) refuse(zoning, where(xId, shell), rect + " contradicts X = " + Shown(x));
                if (hasY && !same(y, g.depth)) refuse(zoning, where(yId, shell), rect + " contradicts Y = " + Shown(y));
                if (hasPerim && !same(perim, g.perimDepth))
                    refuse(zoning, where(perimId, shell), rect + " contradicts PerimDepth = " + Shown(perim));
                if (hasArea && !same(area, g.width * g.depth))
                    refuse(zoning, where(areaId, shell),
                           rect + " contradicts CalcArea = " + Shown(area) + ", the floor area " + Shown(g.width * g.depth));
            } else if (g.polygons.empty() && hasX && hasY && hasArea && !same(area, x * y)) {
                // Reached for a shell with neither a rectangle nor polygons. A polygon footprint
                // need not be a rectangle, so width times depth says nothing about its area and
                // the check is left out there.
                refuse(where(xId, shell), where(areaId, shell),
                       "CalcArea = " + Shown(area) + " contradicts X = " + Shown(x) + " and Y = " + Shown(y) +
                           ", the floor area " + Shown(x * y));
            }
        }
    }

    // The stream's default format gives six significant digits and no trailing zeros: 5000.0 is
    // shown as 5000.
    static std::string Shown(double v) {
        std::ostringstream out;
        out << v;
        return out.str();
    }

    // Null once Finish has handed it over, after which Table() can no longer be called.
    std::unique_ptr<Store> m_Store;
    std::uintmax_t m_BytesRead = 0;  // by this fixture and its includes
    std::vector<PendingRef> m_Refs;
    std::map<int, std::string> m_ZoningWhere;                       // shell object -> "file:line"
    std::map<std::pair<long, int>, std::string> m_ValueWhere;       // (property, shell object) -> "file:line"
};

}  // namespace

bool ParseDate(const std::string& text, long& seconds) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    // tail catches a character after the seconds: it makes n 7, which is refused. A date alone
    // gives n = 3 and must be exactly 10 characters long, so leftovers such as "2001-05-01x" fail
    // too.
    const int n = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail);
    if (!(n == 3 && text.size() == 10) && n != 6) return false;
    if (y < 1970 || y > 2100 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) return false;
    // Days from 1970-01-01 of a civil date.
    const int yy = y - (mo <= 2);
    // The arithmetic starts the year in March, which puts the leap day last; January and February
    // count to the year before. An era is 400 years, or 146097 days, after which the calendar
    // repeats.
    const int era = yy / 400;
    const int yoe = yy - era * 400;
    // Days since 1 March, from whole-number division: March gives 2 / 5 = 0 and January, ten
    // months on, (153 * 10 + 2) / 5 = 306.
    const int doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, yy is 1969, era 4, yoe 369 and doe 135080, so 584388 + 135080 - 719468 = 0,
    // the start of the count.
    const long days = era * 146097L + doe - 719468L;
    // A date without a time has zeros here and means midnight. No time zone is applied: 1970-01-02
    // gives 86400.
    seconds = days * 86400L + h * 3600L + mi * 60L + s;
    return true;
}

namespace {

// Runs a read and turns its failure into the message the loaders hand back.
template <class Read>
std::unique_ptr<Store> Load(const PropertyTable& table, const std::string& path, std::string& error, Read read) {
    try {
        // A fresh Reader for one load, so byte counts and pending references start empty. If the
        // read or Finish throws, the half-built Store goes with it and the caller gets null and a
        // message; on success error is left untouched.
        Reader r(table);
        read(r);
        return r.Finish();
    } catch (const FixtureError& e) {
        // FixtureError does not derive from std::exception, so it needs its own handler. Its
        // message already names a file, whereas the handler below has to add the path.
        error = e.message;
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<Store> LoadFixtureFile(const PropertyTable& table, const std::string& path, std::string& error) {
    return Load(table, path, error, [&](Reader& r) { r.ReadFile(path, 0); });
}

// The path is not opened here. It names the text in messages, and its directory is where relative
// INCLUDE lines are looked up.
std::unique_ptr<Store> LoadFixtureText(const PropertyTable& table, const std::string& text, const std::string& path,
                                       std::string& error) {
    return Load(table, path, error, [&](Reader& r) { r.ReadText(text, path, 0); });
}

}  // namespace norvik
