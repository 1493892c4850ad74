#include "controller/runs/SelectionFiles.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/StringUtil.h"
#include "platform/TextFile.h"

namespace {

constexpr int kLastClaimableNumber = 119;

// Building types that stand apart from the ordinary lines: the last of them
// in the vocabulary names the special line of the group B files.
bool IsLeftOut(const std::string& type, int formatType) {
    if (formatType == 0) return plat::EqualsNoCase(type, "DMO");
    for (const char* code : {"DMO", "Gro", "WRf", "SFM", "MFM"})
        if (plat::EqualsNoCase(type, code)) return true;
    return false;
}

class SelFileWriter {
public:
    SelFileWriter(const std::string& folder, const std::string& baseName, int maxCount)
        : folder_(folder), baseName_(baseName), maxCount_(maxCount) {}

    // False when the numbering ran out or the file failed; stop then.
    bool Write(const std::vector<std::string>& typeLines, const std::string& vintage, const std::string& climateZone) {
        if (number_ >= maxCount_) return false;
        const std::string path = plat::JoinPath(folder_, baseName_ + plat::Format("%d", number_) + ".ini");
        plat::TextWriter out;
        // Written beside the target and renamed into place, so that a failed
        // write leaves no half file behind.
        if (!out.Open(path, plat::TextWriter::Mode::Replace)) {
            MessageBox("Error opening file: " + path, "Error", MB_OK | MB_ICONEXCLAMATION);
            failed_ = true;
            return false;
        }
        std::string text =
            "; This ini file determines which Tresk simulation input selections should be "
            "selected on a particular PC at startup for the Quillet program\n[selection]\n";
        for (const std::string& line : typeLines) text += line + "\n";
        text += "HVACSel1=none\nTstatSel1=none\nSchedSel1=none\nCaseSel1=all\nTechIDSel1=all\n";
        text += "VintageSel1=" + vintage + "\n";
        text += "ClimateZoneSel1=" + climateZone + "\n";
        if (!out.Write(text) || !out.Close()) {
            out.Abandon();
            MessageBox("Error Writing ImpactIDs to\r\n File: " + path + "\r\n", "Error", MB_OK | MB_ICONEXCLAMATION);
            failed_ = true;
            return false;
        }
        ++number_;
        return true;
    }

    bool AllWritten() const { return !failed_ && number_ < maxCount_; }

private:
    std::string folder_;
    std::string baseName_;
    int maxCount_;
    int number_ = 1;
    bool failed_ = false;
};

}  // namespace

bool WriteSelectionIniFiles(const std::string& folder, const std::string& baseName, int maxCount, int formatType,
                            const std::vector<std::string>& buildingTypes, const std::vector<std::string>& climateZones,
                            const std::vector<std::string>& vintages) {
    if (formatType < 0 || formatType > 2) {
        MessageBox(plat::Format("GenerateWriteSelIniFiles() called with invalid iFormatType = %d \n", formatType),
                   "Error", MB_OK | MB_ICONEXCLAMATION);
        return true;
    }
    // One level only, as the shared folder's parent is expected to exist.
    if (!plat::DirectoryExists(folder)) {
        std::error_code ec;
        std::filesystem::create_directory(folder, ec);
    }
    SelFileWriter writer(folder, baseName, maxCount);

    if (formatType == 1) {
        const std::vector<std::string> allTypes = {"BuildingTypeSel1=all"};
        for (const std::string& zone : climateZones)
            for (const std::string& vintage : vintages)
                if (!writer.Write(allTypes, vintage, zone)) return false;
        return writer.AllWritten();
    }

    std::vector<std::string> ordinary;
    std::string special;  // stays empty when the vocabulary holds none of them
    for (const std::string& type : buildingTypes) {
        if (IsLeftOut(type, formatType))
            special = "BuildingTypeSel1=" + type;
        else
            ordinary.push_back(plat::Format("BuildingTypeSel%d=", static_cast<int>(ordinary.size()) + 1) + type);
    }
    // Group A: every climate zone with each of the first eight vintages.
    for (const std::string& zone : climateZones)
        for (size_t v = 0; v < vintages.size() && v < 8; ++v)
            if (!writer.Write(ordinary, vintages[v], zone)) return false;
    // Group B: the ninth to thirteenth vintages for all zones, special type only.
    const std::vector<std::string> specialLine = {special};
    for (size_t v = 8; v < vintages.size() && v < 13; ++v)
        if (!writer.Write(specialLine, vintages[v], "all")) return false;
    return writer.AllWritten();
}

std::string ClaimSelectionIniFile(const std::string& sharedFolder, const std::string& baseName,
                                  const std::string& localFolder) {
    const std::string claimTag = plat::Format(".claimed-%ld-", static_cast<long>(getpid())) +
                                 std::to_string(gethostid());
    for (int n = 1; n <= kLastClaimableNumber; ++n) {
        const std::string name = baseName + plat::Format("%d", n) + ".ini";
        const std::string candidate = plat::JoinPath(sharedFolder, name);
        if (!plat::FileExists(candidate)) continue;
        // The rename inside the shared folder is the claim: of two PCs that
        // found the same file only one succeeds; the other tries the next one.
        const std::string claimed = candidate + claimTag;
        if (std::rename(candidate.c_str(), claimed.c_str()) != 0) {
            if (errno == ENOENT) continue;
            return {};
        }
        const std::string target = plat::JoinPath(localFolder, name);
        if (std::rename(claimed.c_str(), target.c_str()) == 0) return name;
        // Another file system: copy, then give up the claimed file.
        std::error_code ec;
        if (plat::DirectoryExists(localFolder) &&
            std::filesystem::copy_file(claimed, target, std::filesystem::copy_options::overwrite_existing, ec) &&
            std::filesystem::remove(claimed, ec))
            return name;
        std::filesystem::remove(target, ec);
        // Hand the share back for another PC.
        std::rename(claimed.c_str(), candidate.c_str());
        return {};
    }
    return {};
}
