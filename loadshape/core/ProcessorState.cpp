#include "loadshape/core/ProcessorState.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace curvato {

std::string StagedOutputs::Stage(const std::string& finalPath) {
    std::string temp = finalPath + ".partial";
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
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const auto& e) { return e.first == finalPath; });
    if (it == entries_.end()) return;
    std::remove(it->second.c_str());
    entries_.erase(it);
}

bool StagedOutputs::Commit(std::vector<std::string>* failed) {
    bool ok = true;
    for (const auto& [finalPath, temp] : entries_) {
        std::error_code ec;
        if (!std::filesystem::exists(temp, ec)) continue;  // never written
        std::filesystem::rename(temp, finalPath, ec);
        if (ec) {
            ok = false;
            std::remove(temp.c_str());
            if (failed) failed->push_back(finalPath);
        }
    }
    entries_.clear();
    return ok;
}

void StagedOutputs::Discard() {
    for (const auto& entry : entries_) std::remove(entry.second.c_str());
    entries_.clear();
}

}  // namespace curvato
