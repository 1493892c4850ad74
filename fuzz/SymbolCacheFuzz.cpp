// The input-language extension's symbol cache, read as both of its tables
// (symbols and hourly result series).
#include "fuzz/FuzzDriver.h"
#include "language-extension/VexlSymbols.h"
#include "platform/Archive.h"

fuzz::Target MakeFuzzTarget() {
    fuzz::Target t;
    t.name = "symbol_cache";
    // One seed for each kind of table, made from the same symbols.
    for (int kind : {0, 1}) {
        CVexlSymArray table;
        table.m_header = {"symbols.txt", 1700000000, 4096, "vexl.bin", 1700000001, 81920};
        table.ForType(8).AddSymbol("CONDITIONED", 1);
        table.ForType(8).AddSymbol("UNCONDITIONED", 2);
        table.ForType(2064).AddSymbol("PIPE2", 3);
        CArchive ar;
        table.SerializeTable(ar, kind);
        t.seeds.push_back(ar.Bytes());
    }
    t.run = [](const std::string& input) {
        // The same bytes are read as both kinds, so an archive stored as one is also tried as the
        // other. Each turn has its own archive, since reading uses it up.
        for (int kind : {0, 1}) {
            CVexlSymArray table;
            CArchive ar(input);
            try {
                table.SerializeTable(ar, kind);
            } catch (CArchiveException* e) {
                e->Delete();
            }
            // Runs after a refused archive as well, on whatever part of the table was loaded,
            // before the contents are deleted.
            table.Find(8);
            table.DeleteContents();
        }
    };
    return t;
}
