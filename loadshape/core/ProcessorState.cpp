/*
 * Keeps pairs of final and temporary paths so that a run's outputs can be put in place together.
 * Callers write to the path that Stage returns and finish with Commit or Discard, both of which
 * leave the list empty. RemoveLeftOvers needs no list, since it rebuilds the temporary names from
 * the same suffix.
 */
#include "loadshape/core/ProcessorState.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace curvato {

namespace {

constexpr const char* kPartial = ".partial";

}  // namespace

void StagedOutputs::RemoveLeftOvers(const std::vector<std::string>& finalPaths) {
    for (const std::string& finalPath : finalPaths) std::remove((finalPath + kPartial).c_str());
}

std::string StagedOutputs::Stage(const std::string& finalPath) {
    std::string temp = finalPath + kPartial;
    // A path staged twice gets its first temporary name back, so that Commit meets each final path
    // once.
    for (auto& entry : entries_)
        if (entry.first == finalPath) return entry.second;
    entries_.emplace_back(finalPath, temp);
    return temp;
}

std::string StagedOutputs::StagedPath(const std::string& finalPath) const {
    for (const auto& entry : entries_)
        if (entry.first == finalPath) return entry.second;
    return {};
}

void StagedOutputs::Drop(const std::string& finalPath) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == finalPath; });
    if (it == entries_.end()) return;
    std::remove(it->second.c_str());
    entries_.erase(it);
}

bool StagedOutputs::Commit(std::vector<std::string>* failed) {
    std::vector<std::string> placed;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        const auto& [finalPath, temp] = *it;
        std::error_code ec;
        if (!std::filesystem::exists(temp, ec)) continue;  // never written
        std::filesystem::rename(temp, finalPath, ec);
        if (!ec) {
            placed.push_back(finalPath);
            continue;
        }
        if (failed) failed->push_back(finalPath);
        // Outputs already placed are removed first; Discard then takes the temporary files still
        // waiting, including the one that could not be renamed.
        for (const auto& path : placed) std::remove(path.c_str());
        Discard();
        return false;
    }
    entries_.clear();
    return true;
}

void StagedOutputs::Discard() {
    for (const auto& entry : entries_) std::remove(entry.second.c_str());
    entries_.clear();
}

}  // namespace curvato
