/*
 * Store-free arithmetic behind the weightings: a table of weights is filled through the caller's
 * lookup, each weight is classified and divided by its sum, and rows are added up under the
 * results. The functions keep nothing between calls; DescriptionWatch alone carries state, from
 * one description to the next.
 */
#include "controller/weighting/WeightingCore.h"

#include <cmath>

namespace weighting_core {

WeightTable BuildWeightTable(const std::vector<std::string>& modes, const std::vector<std::string>& zones,
                             const std::vector<std::string>& vintages, const WeightLookup& lookup,
                             const MissingWeight& missing) {
    WeightTable table(modes.size(), std::vector<std::vector<double>>(zones.size()));
    for (size_t m = 0; m < modes.size(); ++m)
        for (size_t z = 0; z < zones.size(); ++z) {
            table[m][z].reserve(vintages.size());
            for (size_t v = 0; v < vintages.size(); ++v) {
                const double weight = lookup(modes[m], zones[z], vintages[v]);
                if (weight < 0 && missing) missing(m, z, v);
                // A negative answer stays in the table as it came, and the later tests compare it
                // with kNoWeight for equality.
                table[m][z].push_back(weight);
            }
        }
    return table;
}

WeightUse ClassifyWeight(bool applies, double weight, double strayFloor) {
    if (applies) return weight == kNoWeight ? WeightUse::Missing : WeightUse::Summed;
    return weight > strayFloor ? WeightUse::Stray : WeightUse::Unused;
}

double NormalizedWeight(double weight, double sum, double floor) {
    // Weight 1 with sum 4 gives 0.25; with sum 0 the weight comes back undivided.
    return std::fabs(sum) > floor ? weight / sum : weight;
}

std::vector<double> WeightedSum(const std::vector<std::vector<double>>& rows, const std::vector<double>& weights,
                                size_t width) {
    std::vector<double> sums(width, 0.0);
    for (size_t k = 0; k < rows.size() && k < weights.size(); ++k)
        for (size_t c = 0; c < width && c < rows[k].size(); ++c) sums[c] += rows[k][c] * weights[k];
    return sums;
}

void DescriptionWatch::See(const std::string* description) {
    if (differs_) return;
    // An empty current description does not replace the previous one, yet an empty one read after
    // "A" counts as a difference.
    if (!current_.empty()) previous_ = current_;
    if (description) current_ = *description;
    differs_ = current_ != previous_ && !previous_.empty();
}

ShapeOwnership Ownership(int ownInputs, int inputs) {
    // Tested first, so zero inputs answer None and not All.
    if (ownInputs == 0) return ShapeOwnership::None;
    return ownInputs == inputs ? ShapeOwnership::All : ShapeOwnership::Some;
}

bool ZoneRecordWeights(const OnePassGroup& group, size_t mode, size_t zone, ZoneWeights& out) {
    out = ZoneWeights();
    const std::vector<double>& weights = group.weights[mode][zone];
    const double sum = group.sums[mode][zone];
    for (int position : group.zones[zone].vintagePositions) {
        if (position < 0 || static_cast<size_t>(position) >= weights.size()) return false;
        const double weight = weights[static_cast<size_t>(position)];
        if (weight == kNoWeight) out.missing = true;
        // A missing weight is pushed too, which keeps out.weights parallel to the zone's records;
        // look at out.missing before using them.
        out.weights.push_back(NormalizedWeight(weight, sum, kZeroWeight));
    }
    return true;
}

}  // namespace weighting_core
