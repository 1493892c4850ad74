#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The arithmetic the weightings share, apart from the store and the window:
// the weight table, its tolerances, how a vintage's weight enters its sum,
// the weighted sums of records and load shapes, and the counters a run shows.

namespace weighting_core {

// The weights table's answer when it has no row.
inline constexpr double kNoWeight = -1.0;
// A weight or a weight sum at or below this is none: no input is read for it,
// nothing is divided by it.
inline constexpr double kZeroWeight = 1e-07;
// The weight sum below which a weighted record is not written (the classic
// weightings also normalize and report stray weights against it).
inline constexpr double kMinWeightSum = 0.0001;

// Weights by mode, zone and vintage: [mode][zone][vintage], each as the
// lookup answered it.
using WeightTable = std::vector<std::vector<std::vector<double>>>;
// One weight (mode, zone, vintage); below 0 when the table has none.
using WeightLookup = std::function<double(const std::string&, const std::string&, const std::string&)>;
// Told of each weight the table lacks, in reading order.
using MissingWeight = std::function<void(size_t mode, size_t zone, size_t vintage)>;

// Reads the table mode by mode, zone by zone, vintage by vintage.
WeightTable BuildWeightTable(const std::vector<std::string>& modes, const std::vector<std::string>& zones,
                             const std::vector<std::string>& vintages, const WeightLookup& lookup,
                             const MissingWeight& missing = {});

// How one vintage's weight enters the sum of its mode and zone.
enum class WeightUse {
    Summed,   // the vintage applies and has a weight
    Missing,  // the vintage applies and has no weight
    Stray,    // the vintage does not apply but carries a weight above the floor (reported)
    Unused,
};
WeightUse ClassifyWeight(bool applies, double weight, double strayFloor);

// A weight divided by its sum, or as read when the sum is too small.
double NormalizedWeight(double weight, double sum, double floor);

// The weighted sum of rows: out[c] = sum over k of rows[k][c] * weights[k],
// for c below width (a short row adds nothing past its end).
std::vector<double> WeightedSum(const std::vector<std::vector<double>>& rows, const std::vector<double>& weights,
                                size_t width);

// How the inputs of one weighted record carry their load shapes: each its
// own (its LoadshapeID is its ImpactID), none (each names another impact's
// shape), or only some. Only with all or none does the record name a shape
// that is what it weighted; with some it is not written at all.
enum class ShapeOwnership { All, None, Some };
ShapeOwnership Ownership(int ownInputs, int inputs);

// Whether the base-case descriptions of a weighted record's inputs differ:
// each description read is compared with the one before it (passing over an
// empty one there), until two differ.
class DescriptionWatch {
public:
    // Null: the input had no description to read (the last one stands).
    void See(const std::string* description);
    bool Differs() const { return differs_; }
    // For the next record; its first description is compared with the last.
    void NextRecord() { differs_ = false; }

private:
    std::string previous_, current_;
    bool differs_ = false;
};

// What a weighting counts while it runs; the weighter's m_n* members get
// them when it ends.
struct Counters {
    int missing = 0;
    int complete = 0;
    int notApplicable = 0;
    int total = 0;
    int loadedOK = 0;
    int Done() const { return missing + complete + notApplicable; }
};

// What the one-pass weighting gathered for one climate zone of a group: per
// input record read (in vintage order) its values, its vintage's position in
// the building type's vintages and, when the inputs carry their own load
// shapes, the shapes' values and header texts.
struct OnePassZone {
    std::vector<std::vector<double>> floats;
    std::vector<std::vector<std::string>> strings;
    std::vector<int> vintagePositions;
    std::vector<std::vector<double>> hourly, endUseHourly;
    std::vector<std::vector<std::string>> headers, endUseHeaders;
    bool descriptionsDiffer = false;
    std::vector<std::string> shapeIDs, endUseIDs;  // weighted, per mode
    int ownInputs = 0;                             // records whose LoadshapeID is their own ImpactID
};
struct OnePassGroup {
    std::vector<OnePassZone> zones;
    WeightTable weights;                                 // [mode][zone][vintage], kNoWeight when missing
    std::vector<std::vector<double>> sums;               // [mode][zone] of the applicable vintages
    std::vector<std::vector<std::string>> wtdImpactIDs;  // [zone][mode]
};

// The normalized weight of each record of a zone in one mode, by its
// vintage's place (missing set when one has no weight); false when a
// record's vintage lies past the zone's weights.
struct ZoneWeights {
    std::vector<double> weights;
    bool missing = false;
};
bool ZoneRecordWeights(const OnePassGroup& group, size_t mode, size_t zone, ZoneWeights& out);

}  // namespace weighting_core
