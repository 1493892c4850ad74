#pragma once

class VexlCommand;

// The keywords of the HOLIDAYS command for the ticked holidays of year:
// TYPE NONE without any, else TYPE ALTERNATE with their MONTHS and DAYS.
// Nothing when the database has no MainWiz HolidayChecked property.
void WriteHolidays(VexlCommand& holidays, int year);
