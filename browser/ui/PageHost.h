#pragma once
#include <string>
#include <vector>

#include "browser/core/PgConnection.h"

class TGridFilters;

// What a page of the main window asks of the window: the database session,
// the SQL panel, the table-load message, the shared column filters and the
// wait window.
class TPageHost {
public:
    virtual ~TPageHost() = default;
    virtual mirvane::PgConnection& Connection() = 0;
    // False when the server cannot be reached (the log-in has been offered).
    virtual bool CheckConnection() = 0;
    // Replaces the "Latest SQL statement used:" memo with these lines.
    virtual void ShowSql(const std::vector<std::string>& lines) = 0;
    virtual void ShowTableLoadError(const std::string& message, const std::string& code,
                                    const std::string& detail) = 0;
    virtual TGridFilters& Filters() = 0;
    // The wait window; false when one is already up (or, on hiding, none was).
    virtual bool ShowWaitMessage(const std::string& text) = 0;
    virtual bool HideWaitMessage() = 0;
};
