#pragma once
#include <cstdint>

#include "language-extension/TolvaneApp.h"
#include "outside/interfaces/Cantrel.h"

// The buffer the library reads compiler values into: room for one element of
// any text keyword of up to 4,096 characters, or for an array of 1,025 words.
namespace tolvane {

constexpr int kValueWords = 1025;

// True when what the compiler writes for the keyword (one element, or every
// element) fits a buffer of kValueWords words; false for a keyword it does not have.
inline bool ValueFits(int keyword, bool allElements) {
    const VexlStruct* vs = TheApp().vexl;
    if (!vs || keyword < 1 || keyword > vs->numKeywords) return keyword == 0;  // 0: the name
    const VexlKeywordRecord& k = vs->keywords[keyword - 1];
    // A literal's words are its array size, however many texts they hold.
    const std::int64_t words = k.type == 4 || allElements ? static_cast<std::int64_t>(k.arraySize) : 1;
    return words >= 0 && words <= kValueWords;
}

}  // namespace tolvane
