/*
 * Walks the script once, byte by byte, collecting the current statement until a semicolon or the
 * end of the text closes it. Quoted text and server-executed comments are copied whole, so
 * semicolons inside them split nothing. Text left open stops the walk early, with the statements
 * finished so far returned.
 */
#include "store/ScriptSplitter.h"

#include <cctype>

#include "platform/StringUtil.h"

namespace halvern {

std::vector<std::string> SplitScript(const std::string& text, std::string* error) {
    std::vector<std::string> statements;
    std::string current;
    auto finish = [&]() {
        std::string statement = plat::Trim(current);
        if (!statement.empty()) statements.push_back(statement);
        current.clear();
    };
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        char c = text[i];
        if (c == '\'' || c == '"' || c == '`') {
            size_t j = i + 1;
            bool closed = false;
            while (j < n) {
                // A backslash hides the next byte, except inside backquotes, where it is an
                // ordinary character. As the last byte it moves j past n, which ends the search as
                // unterminated.
                if (text[j] == '\\' && c != '`') {
                    j += 2;
                    continue;
                }
                if (text[j] == c) {
                    if (j + 1 < n && text[j + 1] == c) {  // a doubled quote stays inside
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                ++j;
            }
            if (!closed) {
                // The unfinished statement is not added to the result, and *error is written only
                // on such failures, so a caller must clear it beforehand.
                if (error) *error = "unterminated quoted text in: " + plat::Trim(current + text.substr(i, 80));
                return statements;
            }
            current.append(text, i, j + 1 - i);
            i = j + 1;
        } else if (c == '#' || (c == '-' && i + 1 < n && text[i + 1] == '-' &&
                                (i + 2 >= n || isspace(static_cast<unsigned char>(text[i + 2]))))) {
            size_t end = text.find('\n', i);
            // Stops at the newline, not after it, so the next round copies it and the words on
            // either side stay apart.
            i = end == std::string::npos ? n : end;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            size_t end = text.find("*/", i + 2);
            if (end == std::string::npos) {
                if (error) *error = "unterminated comment in: " + plat::Trim(current + text.substr(i, 80));
                return statements;
            }
            // Comments the server executes ("/*!...*/") stay in the statement.
            if (text.compare(i, 3, "/*!") == 0 || text.compare(i, 4, "/*M!") == 0)
                current.append(text, i, end + 2 - i);
            else
                current += ' ';
            i = end + 2;
        } else if (c == ';') {
            finish();
            ++i;
        } else {
            current += c;
            ++i;
        }
    }
    // The last statement needs no semicolon.
    finish();
    return statements;
}

}  // namespace halvern
