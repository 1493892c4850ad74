/*
 * Quotes values and names for SQL text by doubling the characters that would end or escape them:
 * it's becomes 'it''s'.
 */
#include "controller/results/SqlText.h"

namespace sqltext {

std::string Literal(const std::string& value) {
    std::string out;
    out.reserve(value.size() + 2);
    out += '\'';
    for (char c : value) {
        // An undoubled backslash at the end would escape the closing quote.
        if (c == '\'' || c == '\\') out += c;
        out += c;
    }
    out += '\'';
    return out;
}

std::string Identifier(const std::string& name) {
    std::string out;
    out.reserve(name.size() + 2);
    out += '`';
    for (char c : name) {
        if (c == '`') out += c;
        out += c;
    }
    out += '`';
    return out;
}

}  // namespace sqltext
