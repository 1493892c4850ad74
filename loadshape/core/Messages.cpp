/*
 * Sends problems to a log file in a quiet run and to a dialog otherwise, and records in the state
 * whether the program should end. Both logs go through AppendToLog, which opens and closes the
 * file for each message and falls back to the error log.
 */
#include "loadshape/core/Messages.h"

#include <cstdio>

#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/StringUtil.h"
#include "platform/TextFile.h"

namespace curvato {
namespace {

bool AppendLines(const std::string& path, const std::string& text) {
    plat::TextWriter writer;
    if (!writer.Open(path, plat::TextWriter::Mode::Append)) return false;
    writer.Write(text);
    return writer.Close();
}

// Writes to the named log, or reports the failure in ERROR.LOG.TXT.
void AppendToLog(const std::string& logPath, const std::string& line, const char* failureLead) {
    if (!logPath.empty() && AppendLines(logPath, line + "\n")) return;
    // The result is ignored: there is no further place to report to.
    AppendLines(kErrorLogName, std::string(failureLead) + logPath + "\n" + "   log file message: " + line + "\n");
}

}  // namespace

std::string ShortDateText(std::time_t when) { return plat::FormatTime("%-m/%-d/%Y", when); }

std::string DateTimeText(std::time_t when) { return ShortDateText(when) + " " + plat::FormatTime("%H:%M:%S", when); }

void WriteLogMessage(ProcessorState& state, const std::string& message, bool stop) {
    // Counted in both modes, whatever the user answers; in a dialog only Abort requests the end.
    if (stop) ++state.StoppingMessages;
    if (state.QuietMode) {
        const std::string line = DateTimeText(std::time(nullptr)) + "," + state.inputs.edImpactID + "," + message;
        AppendToLog(state.inputs.edLogFN, line, "Error attemting to write to log file: ");
        if (stop) state.EndRequested = true;
        return;
    }
    const int answer = ::MessageBox(message, kProgramTitle, MB_ABORTIGNORE | MB_ICONERROR);
    if (answer == IDABORT) state.EndRequested = true;
}

void WriteDemandCompareLog(ProcessorState& state, const std::string& line) {
    AppendToLog(state.inputs.edDemCompLogFN, line, "Error attemting to write to Demand Compare log file: ");
}

bool CanOpenFile(const std::string& path) {
    if (path.empty() || !plat::FileExists(path)) return false;
    // Existence alone does not prove that the file can be read, so it is opened and closed again.
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

}  // namespace curvato
