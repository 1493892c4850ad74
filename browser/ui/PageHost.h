#pragma once
#include <string>
#include <vector>

#include "browser/core/PgConnection.h"

class QWidget;
class TGridFilters;

// What a page of the main window asks of the window: the database session,
// the SQL panel, the table-load message, the shared column filters, the
// wait window, the page on show and the screen tips.
class TPageHost {
public:
    virtual ~TPageHost() = default;
    virtual mirvane::PgConnection& Connection() = 0;
    // False when the server cannot be reached (the log-in has been offered).
    virtual bool CheckConnection() = 0;
    // Replaces the "Latest SQL statement used:" memo with these lines.
    virtual void ShowSql(const std::vector<std::string>& lines) = 0;
    virtual void ShowTableLoadError(const std::string& message, const std::string& code, const std::string& detail) = 0;
    virtual TGridFilters& Filters() = 0;
    // The wait window; false when one is already up (or, on hiding, none was).
    virtual bool ShowWaitMessage(const std::string& text) = 0;
    // runEvents false: the caller runs the event loop itself between steps.
    virtual void UpdateWaitMessage(const std::string& text, bool runEvents = true) = 0;
    virtual bool HideWaitMessage() = 0;
    // The level of the account logged in.
    virtual int CurrentUserLevel() const = 0;
    // The page of the main page control on show.
    virtual QWidget* CurrentPage() const = 0;
    // The status bar's screen tips: the range of a page, and showing them.
    virtual void SetScreenTips(int first, int last) = 0;
    virtual void ShowTips() = 0;
};
