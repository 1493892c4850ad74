#pragma once
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

// The reference the converter's writer benchmarks stand beside: the same lines
// written with std::ofstream.
namespace plain_write {

// The lines of a written input file, without their CR LF.
inline std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

// Seconds to write the lines, each ended by CR LF.
inline double WritePlain(const std::vector<std::string>& lines, const std::string& path) {
    const auto start = std::chrono::steady_clock::now();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (const std::string& line : lines) out << line << "\r\n";
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace plain_write
