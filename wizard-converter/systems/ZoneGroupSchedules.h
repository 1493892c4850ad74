#pragma once

class CQzVexlHVACInfo;
class CQzWizAASpaceSchedules;
class CVexlOutputFile;
class CVexlShellInfo;
class CVexlShellInfoArray;
class CWizHourlyProfiles;

// The schedules the zone groups of a shell and of a system need beside their
// end-use schedules.

// A zone group's cooling and heating thermostats and its infiltration, in that
// order.
void WriteZoneGroupSystemSchedules(CVexlOutputFile& file, const CQzWizAASpaceSchedules& schedules);

// The infiltration profiles of every zone group the system serves, each
// named after its zone group ("ZG<n>-"); the record keeps their names. 0 at
// the first zone group that fails.
int WriteZoneGroupProfiles(CVexlOutputFile& file, CQzVexlHVACInfo& record, const CWizHourlyProfiles* fanProfiles,
                           CVexlShellInfoArray* shells);

// The shell's "DHW Proc" schedule, written the first time only; the shell
// keeps the name written.
void WriteDHWProcessSchedule(CVexlOutputFile& file, CVexlShellInfo& shell);
