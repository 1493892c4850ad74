#pragma once
#include <string>

#include "keyword-reader/VexlTables.h"

// Reading the engine's key file into the tables, and the cache beside it.
namespace pallit {

// Empties the tables, then fills them from the cache when it is current, else
// from the key file (writing a new cache). 1 from the cache or when the key
// file's first record is sound, else 0. Throws nothing.
int LoadVexlKeyFile(VexlTables& tables, const std::string& keyFile, const std::string& version,
                    const std::string& cacheFile);

// The key file alone: the first-record flag, or 0 with empty tables when the
// file cannot be read or its counts do not fit.
int ParseVexlKeyFile(VexlTables& tables, const std::string& keyFile, bool& parsed);

// Writes the cache for the key file's current time and size; false (and no
// file) when it cannot be written or a table does not fit its 16-bit count.
bool WriteVexlKeyCache(VexlTables& tables, const std::string& keyFile, const std::string& version,
                       const std::string& cacheFile);

}  // namespace pallit
