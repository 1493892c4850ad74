#pragma once
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

// What every benchmark shares: a temporary folder that goes with the
// benchmark, and the figures of several rounds.
namespace bench_support {

// A fresh folder under the temporary folder, removed with everything in it
// when the object goes (a static one at exit).
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix) {
        path_ = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(path_.data())) path_.clear();
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty when the folder could not be made.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline double Max(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

// Each side's seconds and their ratio (a / b), round by round.
struct Rounds {
    std::vector<double> a, b, ratios;
};

// Rounds of the two sides, which take turns to go first; each side times
// its own work (after any set-up it needs) and returns the seconds.
inline Rounds TakeTurns(int rounds, const std::function<double()>& a, const std::function<double()>& b) {
    Rounds out;
    for (int round = 0; round < rounds; ++round) {
        double first = 0, second = 0;
        if (round % 2) {
            second = b();
            first = a();
        } else {
            first = a();
            second = b();
        }
        out.a.push_back(first);
        out.b.push_back(second);
        out.ratios.push_back(first / second);
    }
    return out;
}

}  // namespace bench_support
