#pragma once
#include "language-extension/TolvaneApp.h"

// Loading the two symbol tables from their text files or their caches.
namespace tolvane {

// 1 when both tables were loaded (from a current cache, or parsed with the
// cache written when it fits its 16-bit layout); 0 otherwise, keeping what
// was read. Messages only for syntax errors (when asked) and the unexpected.
int LoadSymbolData(CTolvaneApp& app, int showErrors, const char* folder);

// The result symbol type of an hourly report block type, 0 for none.
int RepBlockTypeToResultSymType(int blockType);

}  // namespace tolvane
