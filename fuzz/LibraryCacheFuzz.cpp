// The component library catalogue's cache: library after library, each with
// its commands and entries, until the archive ends.
#include <memory>
#include <vector>

#include "fuzz/FuzzDriver.h"
#include "language-extension/VexlLibrary.h"
#include "platform/Archive.h"

fuzz::Target MakeFuzzTarget() {
    fuzz::Target t;
    t.name = "library_cache";
    CVexlLibrary library;
    library.m_strFileName = "boilers.lib";
    library.m_tModified = 1700000000;
    library.m_nSize = 2048;
    library.m_strName = "Boilers";
    // The array is sized before its elements are written through the raw pointer.
    library.m_commands.SetSize(2);
    library.m_commands.m_pData[0] = 48;
    library.m_commands.m_pData[1] = 55;
    for (const char* name : {"HW-BOILER-1", "HW-BOILER-2"}) {
        auto* entry = new CVexlLibEntry;
        // The entries name command 48, one of the two the library lists above.
        entry->m_nCommand = 48;
        entry->m_nCategory = 1;
        entry->m_lLine = 12;
        entry->m_lSymbolType = 48;
        entry->m_strName = name;
        entry->m_strComment1 = "condensing";
        library.m_entries.Add(entry);
    }
    CArchive ar;
    library.Serialize(ar);
    // Stored twice on purpose, so the archive holds two libraries in a row and the reading loop
    // goes round more than once.
    library.Serialize(ar);
    t.seeds = {ar.Bytes()};
    t.run = [](const std::string& input) {
        CArchive in(input);
        std::vector<std::unique_ptr<CVexlLibrary>> read;
        try {
            while (in.Remaining() > 0) {
                // The library is owned by the list before it is read, so one that is half filled
                // when the archive throws is still destroyed with the rest.
                read.push_back(std::make_unique<CVexlLibrary>());
                read.back()->Serialize(in);
            }
        } catch (CArchiveException* e) {
            // An archive cut inside a library ends here; the libraries read before it are kept
            // until the run ends.
            e->Delete();
        }
    };
    return t;
}
