// The engine's keyword definition file, then the lookups over what it gave.
#include "fuzz/FuzzDriver.h"
#include "fuzz/KeywordLookups.h"
#include "keyword-reader/KeyFile.h"
#include "tools/keyword-file/KeywordFile.h"

fuzz::Target MakeFuzzTarget() {
    fuzz::Target t;
    t.name = "key_file";
    // The names match those AskEverything looks for, such as AREA, TYPE, SPACE and the symbol
    // CONDITIONED of type 8, so its lookups find something in the unmutated seed.
    keyfile::Vocabulary small;
    small.commands.push_back({"SPACE", "SP", {{{"AREA", "A"}, {"TYPE", "T", 0, 2, 1, 8}}, {{"AREA2", ""}, {"X", ""}}}});
    small.commands.push_back({"ALIAS", "AL", {{{"Y", ""}}}, 0, -1});
    small.symbols.push_back({"CONDITIONED", 8, 1});
    t.seeds = {keyfile::KeyFileBytes(small), keyfile::KeyFileBytes(keyfile::FixtureVocabulary())};
    t.run = [](const std::string& input) {
        pallit::VexlTables tables;
        bool parsed = false;
        pallit::ParseVexlKeyFile(tables, fuzz::WriteInput("vexl.bin", input), parsed);
        // The parsed flag is not consulted: the lookups have to cope with whatever a refused file
        // left in the tables.
        fuzz::AskEverything(tables);
    };
    return t;
}
