/*
 * Puts lookups to a set of keyword tables with names and positions that exist and others that
 * don't, and drops the answers, since a crash or a sanitizer report is what counts. The tables
 * have to be filled, or cleared, before the call.
 */
#pragma once
#include <climits>

#include "keyword-reader/Lookups.h"

namespace fuzz {

// Every lookup over the tables, with positions and sets at and beyond their ends.
inline void AskEverything(const pallit::VexlTables& t) {
    const int n = t.commands.GetSize();
    char name[17];
    // With 3 commands this asks for 0, 1, 2, 3, 4 and both ends of int, so index arithmetic that
    // overflows is reached too.
    for (int c : {0, 1, 2, n, n + 1, INT_MAX, INT_MIN}) {
        for (int set : {1, 2, -1, INT_MAX, INT_MIN}) {
            pallit::FindKeyword(t, "AREA", c, set);
            pallit::FindKeyword(t, "NOSUCH", c, set);
            pallit::FirstKeywordIdx0(t, c, set);
            pallit::ParameterID(t, "TYPE[2]", c, nullptr, nullptr, set);
            pallit::DatabaseID(t, "SPACE[2]:TYPE[ALL]:X", 0, nullptr, 0, 1, nullptr, set);
        }
        pallit::NumKeywords0(t, c, 1);
        pallit::NumKeywordSets(t, c);
        pallit::CommandName0(t, c, name, 1);
        pallit::KeywordName0(t, c, name, 0);
        int out[4];
        pallit::ParentComponentTypes(t, c, out, 4);
        pallit::ChildComponentTypes(t, c, out, 4);
    }
    // The limit of 64 keeps a mutated file with very many commands from slowing the run.
    for (int i = 0; i < n && i < 64; ++i) pallit::FindCommand(t, t.commands[i].m_strName.c_str(), 0);
    pallit::SymbolIndex(t, 8, "CONDITIONED");
}

}  // namespace fuzz
