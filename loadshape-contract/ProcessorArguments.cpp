/*
 * Turns a ProcessorCommand into an argument list and reads such a list back. Values are found by
 * position, with the program at index 0, and switches by their text in any letter case.
 * ParseArguments fills two parallel lists, one as given for ValueOf and one trimmed and
 * upper-cased for HasSwitch.
 */
#include "loadshape-contract/ProcessorArguments.h"

#include <array>
#include <string_view>

#include "platform/StringUtil.h"

namespace lsc {
namespace {

// As the controller writes them, in the order of Switch; the processor
// compares them upper-cased.
constexpr std::array<std::string_view, 5> kSwitchTexts = {"/nozip", "/delcsv", "/logdem", "/loadonly", "/batch"};

// Uses the enumerator as an index, so kSwitchTexts and Switch must keep the same order.
std::string SwitchText(Switch which) { return std::string(kSwitchTexts[static_cast<size_t>(which)]); }

bool IsSwitch(const std::string& upper) {
    for (std::string_view text : kSwitchTexts)
        if (upper == plat::ToUpper(std::string(text))) return true;
    return false;
}

}  // namespace

std::vector<std::string> BuildArguments(const ProcessorCommand& command) {
    // The program and 11 values give 12 entries, with the switches behind them. Switches in front
    // would move the values away from the indexes ValueOf uses.
    std::vector<std::string> arguments = {
        command.program,    command.calcType,    command.directEndUse,      command.dayTypeFile,
        command.reportFile, command.dataFolder,  command.baseHourlyFile,    command.measureHourlyFile,
        command.impactID,   command.loadShapeID, command.referenceImpactID, command.scaleBasis,
    };
    static_assert(kValueCount == 11, "one field of ProcessorCommand per value, in the order of Value");
    if (command.noZip) arguments.push_back(SwitchText(Switch::NoZip));
    if (command.delCsv) arguments.push_back(SwitchText(Switch::DelCsv));
    if (command.logDem) arguments.push_back(SwitchText(Switch::LogDem));
    if (command.loadOnly) arguments.push_back(SwitchText(Switch::LoadOnly));
    return arguments;
}

// An empty argument is dropped and later ones move up a place, so a value that isn't used needs a
// filler text to hold its position. The program at index 0 is kept even when empty.
ParsedArguments ParseArguments(const std::vector<std::string>& arguments) {
    ParsedArguments parsed;
    for (size_t i = 0; i < arguments.size(); ++i) {
        // An empty argument is none, as an empty pair of quotes.
        if (i > 0 && arguments[i].empty()) continue;
        parsed.arguments.push_back(arguments[i]);
        parsed.upper.push_back(plat::ToUpper(plat::Trim(arguments[i])));
        // Counts neither the program nor switches: "p", "Standard", "/NoZip" gives 1.
        if (parsed.arguments.size() > 1 && !IsSwitch(parsed.upper.back())) ++parsed.positionalCount;
    }
    // Guarantees an entry at index 0 in both lists, even for an empty input.
    if (parsed.arguments.empty()) {
        parsed.arguments.emplace_back();
        parsed.upper.emplace_back();
    }
    return parsed;
}

// Expects the trimmed, upper-cased list from ParseArguments and compares whole arguments, so the
// start of a switch doesn't match.
bool HasSwitch(const std::vector<std::string>& upper, Switch which) {
    const std::string text = plat::ToUpper(SwitchText(which));
    for (const std::string& argument : upper)
        if (argument == text) return true;
    return false;
}

// The value is used as an index without a range check, so the caller must first make sure, for
// instance from positionalCount, that the list reaches that far.
std::string ValueOf(const std::vector<std::string>& arguments, Value value) {
    return plat::Trim(arguments[static_cast<size_t>(value)]);
}

}  // namespace lsc
