#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes keyword definition files in the engine's layout: three records of an
// int32 length, the payload and the length again. The fixture vocabulary puts
// the commands that the libraries address by fixed index at those indices.
namespace keyfile {

struct Keyword {
    std::string name;
    std::string shortName;
    std::int32_t units = 0;
    std::int32_t type = 1;  // numeric
    std::int32_t arraySize = 1;
    std::int32_t symbolType = 0;
};

struct Command {
    std::string name;
    std::string shortName;
    // One entry per keyword set; every set holds the same number of keywords.
    std::vector<std::vector<Keyword>> sets;
    std::int32_t symbolType = 0;
    std::int32_t maxOccurrences = 9999;  // -n: an alias of command n
    std::int32_t parentClass = 0;
    std::int32_t requiredParentClass = 0;
};

struct Symbol {
    std::string name;
    std::int32_t symbolType = 0;
    std::int32_t value = 0;
};

struct Vocabulary {
    std::vector<Command> commands;
    std::vector<Symbol> symbols;
    std::int32_t firstKeyword = 1;  // number of the first keyword in the file
};

// 1-based command indices of the fixture vocabulary that the libraries use.
namespace cmd {
constexpr int kBuildingShade = 5, kSpace = 8, kExteriorWall = 10, kWindow = 12, kInteriorWall = 13,
              kUndergroundWall = 14, kParameter = 28, kDoor = 33, kFixedShade = 38, kFloor = 41, kBoiler = 48,
              kChiller = 55, kCurveFit = 61, kPump = 63, kCirculationLoop = 64, kHeatExchanger = 82,
              kAlias = 94;  // an alias of command 3
}

// Symbol types of the fixture's code words (component names use the
// command's own index as their symbol type).
namespace sym {
constexpr int kLoopType = 2064, kLoopSubtype = 3064, kSurfaceType = 2010, kExchangerType = 2082;
// Code words of the converter vocabulary: SYSTEM TYPE, CURVE-FIT TYPE and
// the other SYSTEM code keywords.
constexpr int kSystemType = 2048, kCurveType = 2061, kSystemCode = 3048;
}

Vocabulary FixtureVocabulary();

// The fixture vocabulary with the commands the wizard converter looks up by
// name: SYSTEM at 48 (the loop keywords first, then the SYSTEM keywords its
// tests use, in one keyword set per system type, TYPE symbols 1-32 of
// sym::kSystemType), ZONE at 55, HEAT-REJECTION at 68 and CURVE-FIT at 61
// with ten coefficients and its input and output limits (TYPE symbols 1-14
// of sym::kCurveType). Keyword numbers from 48 on differ from the fixture
// vocabulary's, which the earlier libraries' tests count on.
Vocabulary ConverterVocabulary();
namespace cmd {
constexpr int kSystem = 48, kZone = 55, kHeatRejection = 68, kSystemKeywordSets = 32;
}

// The three payloads, before their length words.
struct Records {
    std::string first;   // 36-byte entries the reader skips
    std::string header;  // eleven int32 words
    std::string tables;  // symbol, keyword and command entries
};
Records BuildRecords(const Vocabulary& vocabulary);
// The eleven header words with the four the reader uses.
std::string HeaderPayload(std::int32_t symbols, std::int32_t lastKeyword, std::int32_t firstKeyword,
                          std::int32_t commands);

// length, payload, length; the second form writes any two length words.
std::string Record(const std::string& payload);
std::string Record(const std::string& payload, std::int32_t leading, std::int32_t trailing);

std::string KeyFileBytes(const Vocabulary& vocabulary);
bool WriteKeyFile(const std::string& path, const Vocabulary& vocabulary);

}  // namespace keyfile
