#pragma once
// Marks what a deliverable library exports; everything else stays hidden.
#define TRESK_EXPORT __attribute__((visibility("default")))

#include <utility>

namespace plat {

// Runs fn and answers failure when it throws: no exception crosses an export.
template <typename R, typename Fn>
R NoThrow(R failure, Fn&& fn) {
    try {
        return std::forward<Fn>(fn)();
    } catch (...) {
        return failure;
    }
}

}  // namespace plat
