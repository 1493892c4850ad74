/*
 * Reads the definition of a weighted sum of impacts from a text file and writes a column of values
 * to a CSV file. ReadCompositeMeasureFile opens the file and turns read errors into messages,
 * while ReadDefinition parses it and fills the public members as it goes.
 * WriteCompositeCSVOutputFile takes its path and header lines from those members, so a definition
 * of format 2 or 3 has to be read first. Members are appended and the scope flags are not cleared,
 * so a second read on one object adds to the first.
 */
#include "controller/identifiers/CompositeMeasure.h"

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "controller/identifiers/StringConstants.h"
#include "controller/identifiers/TableFileSupport.h"
#include "controller/identifiers/TextioFile.h"
#include "log-ini/TimeStampedLog.h"
#include "platform/Messages.h"
#include "platform/StringUtil.h"

namespace {

constexpr int kHeaderLines = 5;
constexpr double kMinimumWeight = 1e-6;

void ShowOpenError(const std::string& path) { table_file::ShowWarning("Error opening file: " + path); }

}  // namespace

// After a false answer the object may be partly filled, because each field is stored as soon as it
// is parsed.
bool CCompositeMeasure::ReadCompositeMeasureFile(const std::string& path) {
    // A definition that is not there defines nothing: the caller must not go
    // on to weight with an unset format.
    if (!FileExists(path.c_str())) {
        ShowOpenError(path);
        return false;
    }

    CTextioFile file;
    if (!table_file::OpenToRead(file, path)) return false;

    // Stays false when the definition is refused or an exception cuts the parsing short.
    bool ok = false;
    table_file::ReadError error = table_file::CatchReadErrors(
        [&] { ok = ReadDefinition(file, path) == ReadResult::Read; });
    file.Abort();
    if (error.raised) {
        // The Weight Impacts page calls without catching: report and fail.
        if (error.code < 0)
            ShowOpenError(path);
        else
            table_file::ShowWarning("Error Reading composite measure data\r\nFrom File: " + path + "\r\n" +
                                    error.message + "\r\n\t" + "\r\n" + "\r\n");
        return false;
    }
    return ok;
}

CCompositeMeasure::ReadResult CCompositeMeasure::ReadDefinition(CTextioFile& f, const std::string& path) {
    // The loop has no end test of its own: in a file without the marker text, an error raised by
    // the reader is what stops it.
    for (;;) {
        std::string field = f.ReadString(true, true);
        f.SkipToNextField(false);
        if (field.find("Format Version") != std::string::npos) break;
    }
    m_nFormatVersion = static_cast<int>(f.ReadInteger(false, false));
    f.SkipToNextField(false);

    // A refused number stays in m_nFormatVersion, so a nonzero version does not prove that a
    // definition was loaded.
    if (m_nFormatVersion < 1 || m_nFormatVersion > 3) {
        AfxMessageBox(plat::Format("Format Version = %d Read From Composite Measure  File %s Not Supported, Cannot "
                                   "Load Measure Info",
                                   m_nFormatVersion, path.c_str()),
                      MB_OK);
        return ReadResult::Refused;
    }

    // The definition's first field stands after at most one more comma, on
    // this line or after blank and comment lines.
    f.SkipToNextField(true);
    f.SkipSpaceAndComments(false);
    const bool impactComposite = m_nFormatVersion == 1;
    m_bImpactIDComposite = impactComposite;
    if (impactComposite) {
        m_strNewImpactID = f.ReadString(true, false);
        if (m_strNewImpactID.empty()) {
            AfxMessageBox(plat::Format("New Composite Measure ImpactID Read From Composite Measure  File %s Is Blank, "
                                       "Cannot Load Measure Info",
                                       path.c_str()),
                          MB_OK);
            return ReadResult::Refused;
        }
        m_strNewImpactText = f.ReadString(true, false);
        f.SkipToNextField(false);
    } else {
        m_strOutputCsvFile = f.ReadString(true, false);
        if (m_strOutputCsvFile.empty()) {
            AfxMessageBox(plat::Format("New Composite Measure Output .csv file name Read From Composite Measure  File "
                                       "%s Is Blank, Cannot Load Measure Info",
                                       path.c_str()),
                          MB_OK);
            return ReadResult::Refused;
        }
        if (m_nFormatVersion == 3) {
            f.SkipSpaceAndComments(false);
            // This string stands before the scope and is read just to get past it.
            f.ReadString(true, false);
            std::string scope = f.ReadString(true, false);
            if (plat::EqualsNoCase(scope, AnalysisScopes::WholeBuilding)) {
                m_bWholeBuilding = true;
            } else if (plat::EqualsNoCase(scope, AnalysisScopes::EndUse)) {
                m_bEndUse = true;
            } else {
                // "BOth", like any other text, covers both scopes.
                m_bWholeBuilding = true;
                m_bEndUse = true;
            }
        }
        // Header lines are taken as raw text, with no skipping of comments between them, and are
        // written out again in the same order.
        for (int i = 0; i < kHeaderLines; ++i) m_saHeaderLines.push_back(f.ReadToEndOfLine());
    }

    // Member lines up to a negative first field ("-1").
    for (;;) {
        // Blank and commented-out member lines are passed over.
        f.SkipSpaceAndComments(false);
        std::string memberID = f.ReadString(true, false);
        f.SkipToNextField(false);
        // "-1" gives -1 and ends the list. This test comes before the weight is read, so the end
        // line needs no further fields.
        if (plat::Atoi(memberID) < 0) break;
        if (!memberID.empty()) {
            float weight = static_cast<float>(f.ReadReal(true, false));
            std::string text;
            if (impactComposite) {
                f.SkipToNextField(true);
                text = f.ReadString(false, false);
            } else {
                f.SkipToNextField(false);
            }
            // A weight of 0.5 is kept, while 0 and -0.25 both fail the test and the member is
            // dropped.
            if (weight > kMinimumWeight) {
                // Index i means the same member in the ID and weight vectors, and in the text
                // vector for format 1. An ID listed twice, with 0.2 and then 0.3, has two vector
                // entries, but the map keeps the later weight.
                m_saMemberIDs.push_back(memberID);
                m_vecMemberWeights.push_back(weight);
                m_mapMemberWeights[memberID] = weight;
                if (impactComposite) {
                    m_saMemberTexts.push_back(text);
                    m_mapMemberTexts[memberID] = text;
                }
            }
        }
        // Done for dropped members too, so that leftover fields are not taken for the next
        // member's ID.
        table_file::SkipRestOfLine(f);
    }
    return ReadResult::Read;
}

bool CCompositeMeasure::WriteCompositeCSVOutputFile(std::vector<double>& values, CFile* log, int errorAction) {
    const std::string& path = m_strOutputCsvFile;
    // Replaced whole, so a failed write never leaves a cut-short output.
    CTextioFile file;
    CFileException openError;
    if (!file.Open(path.c_str(), CTextioFile::modeReplace, &openError)) {
        ShowOpenError(path);
        return false;
    }
    LogAbove(errorAction, 3, log, "Opening Composite CSV Output file: " + path);

    bool ok = true;
    try {
        for (const std::string& line : m_saHeaderLines) file.WriteLine(line.c_str());
        for (double value : values) {
            // Values too small to matter are written in their shortest form.
            file.WriteDouble(value, std::fabs(value) >= DBL_EPSILON ? 12 : 1);
            file.EndLine();
        }
        // Closing stays inside the try because finishing the file can fail as well; the failure
        // then takes the same path as a failed write.
        file.Close();
    } catch (CFileException* e) {
        e->Delete();
        file.Abort();
        ok = false;
    }
    if (!ok) ShowOpenError(path);
    return ok;
}
