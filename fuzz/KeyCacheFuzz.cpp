// The keyword reader's cache: the archive layout of the three tables, then
// the lookups over what it gave.
#include "fuzz/FuzzDriver.h"
#include "fuzz/KeywordLookups.h"
#include "keyword-reader/KeyFile.h"
#include "platform/Archive.h"
#include "tools/keyword-file/KeywordFile.h"

fuzz::Target MakeFuzzTarget() {
    fuzz::Target t;
    t.name = "key_cache";
    // The seeds are made by the reader itself: a key file is parsed and its tables are stored in
    // an archive, once with the fixture's words and once with none.
    for (const keyfile::Vocabulary& v : {keyfile::FixtureVocabulary(), keyfile::Vocabulary{}}) {
        pallit::VexlTables tables;
        bool parsed = false;
        pallit::ParseVexlKeyFile(tables, fuzz::WriteInput("vexl.bin", keyfile::KeyFileBytes(v)), parsed);
        CArchive ar;
        tables.Serialize(ar);
        t.seeds.push_back(ar.Bytes());
    }
    t.run = [](const std::string& input) {
        pallit::VexlTables tables;
        CArchive ar(input);
        try {
            tables.Serialize(ar);
        } catch (CArchiveException* e) {
            // A refused archive may leave the tables half filled, so they are emptied before the
            // lookups, which then run on empty tables.
            e->Delete();
            tables.Clear();
        }
        fuzz::AskEverything(tables);
    };
    return t;
}
