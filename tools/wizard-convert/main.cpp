#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/wizard-convert/WizardConvert.h"

namespace {

constexpr const char* kUsage = "usage: wizard-convert <building file> <input file>\n";

constexpr const char* kHelp =
    "Converts a building held by the building description database stand-in\n"
    "(a fixture file, such as outside/norvik/fixtures/reference.nvk) into an input\n"
    "file of the simulation input language, with libFenmark.so loaded as the\n"
    "converter's host programs load it ($FENMARK_LIBRARY names another).\n"
    "\n"
    "The building file's folder serves as the window report, user rate and\n"
    "include folder. With end-use detail the conversion writes a \".xeu\" file\n"
    "beside the input file.\n"
    "\n"
    "Prints the conversion's messages as it returns them, then whether the file\n"
    "was converted. Exit status: 0 when the conversion answered 1, 1 when it\n"
    "answered 0, 2 when the building file (a regular file) or the library could not\n"
    "be loaded or the input file name is empty.\n";

// Why the building file cannot be read, or empty when it can.
std::string Unreadable(const char* path) {
    // With an error code, status reports a failure instead of throwing. A missing path passes both
    // tests below, and the attempt to open it then supplies the reason.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (std::filesystem::is_directory(status)) return "it is a folder";
    // Opening a FIFO or a device waits for a writer or reads for ever: only a
    // regular file is opened.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) return "it is not a regular file";
    // Cleared so that an error left by an earlier call is not reported as the reason; a stream may
    // fail without setting errno.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return errno ? std::strerror(errno) : "it cannot be opened";
    return {};
}

}  // namespace

// wizard-convert <building file> <input file>: see kHelp.
int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("%s\n%s", kUsage, kHelp);
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "%swizard-convert --help says more.\n", kUsage);
        return 2;
    }
    if (argv[2][0] == '\0') {
        std::fprintf(stderr, "wizard-convert: the input file name is empty.\n");
        return 2;
    }
    if (const std::string why = Unreadable(argv[1]); !why.empty()) {
        std::fprintf(stderr, "wizard-convert: cannot read the building file %s: %s\n", argv[1], why.c_str());
        return 2;
    }
    std::string error;
    if (!wizconvert::LoadFixture(argv[1], error)) {
        std::fprintf(stderr, "wizard-convert: the building file %s is not loaded: %s\n", argv[1], error.c_str());
        return 2;
    }
    // Made absolute first because a bare file name has no parent path. Run in /work, "b/ref.nvk"
    // gives "/work/b/".
    std::string folder = std::filesystem::absolute(argv[1]).parent_path().string() + "/";
    wizconvert::Conversion conversion;
    conversion.inputFilePath = std::filesystem::absolute(argv[2]).string();
    // The conversion holds plain pointers into folder, so the string must stay alive and unchanged
    // until Convert returns.
    conversion.windowReportFolder = folder.c_str();
    conversion.userRateFolder = folder.c_str();
    conversion.includeFolder = folder.c_str();
    const wizconvert::ConversionResult result = wizconvert::Convert(conversion);
    // Tested before the result, which is also 0 when the library was not loaded and would
    // otherwise pass for a conversion that answered 0.
    if (!result.loadError.empty()) {
        std::fprintf(stderr, "wizard-convert: %s\n", result.loadError.c_str());
        return 2;
    }
    // Printed whatever the result, so the messages of a failed conversion are seen too.
    if (!result.messages.empty()) std::printf("%s\n", result.messages.c_str());
    std::printf("%s: %s\n", argv[2], result.result == 1 ? "converted" : "not converted");
    return result.result == 1 ? 0 : 1;
}
