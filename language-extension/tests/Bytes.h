#pragma once
#include <cstdint>
#include <string>

// Little-endian bytes of a cache written field by field.
struct Le {
    std::string s;
    template <typename T>
    Le& n(T v) {
        s.append(reinterpret_cast<const char*>(&v), sizeof v);
        return *this;
    }
    Le& w(int v) { return n(static_cast<std::uint16_t>(v)); }
    // An archive string shorter than 255.
    Le& str(const std::string& t) {
        s.push_back(static_cast<char>(t.size()));
        s += t;
        return *this;
    }
};
