/*
 * Writes a command's header on opening and one terminator on closing, and resolves component and
 * schedule names before quoting them.
 */
#include "wizard-converter/core/VexlCommand.h"

#include "wizard-converter/core/ConversionContext.h"

VexlCommand::VexlCommand(CVexlOutputFile& file, const char* command, const char* name,
                         const ExcludedKeywords* excluded)
    : m_file(file), m_excluded(excluded) {
    WriteComponentHeader(file, command, name);
}

VexlCommand::~VexlCommand() noexcept(false) {
    // Compared with the count at opening, not with zero, so a command opened during another
    // exception's unwinding still closes.
    if (!m_ended && std::uncaught_exceptions() == m_exceptionsAtOpen) End();
}

void VexlCommand::End() {
    if (m_ended) return;
    // Set before the write, so the destructor does not retry a terminator whose write threw.
    m_ended = true;
    WriteCommandTerminator(m_file);
}

bool VexlCommand::Reference(const char* keyword, const std::string& name) {
    const std::string defined = DefinedName(m_file, name, keyword);
    return !defined.empty() && Quoted(keyword, defined);
}

bool VexlCommand::Schedule(const char* keyword, const std::string& name) {
    return !name.empty() && Quoted(keyword, Context().ScheduleAlias(name));
}

bool VexlCommand::ScheduleReference(const char* keyword, const std::string& name) {
    return Reference(keyword, Context().ScheduleAlias(name));
}
