/*
 * Writes and compares database time stamps, reads fields out of comma-separated text, and words
 * the progress of a run for display. The comparison depends on the layout GetTimeStampText writes,
 * since it splits by separators in that order. Both token readers go through NextField and share
 * its position, which the caller keeps between calls. GetTimeEstimateText supplies the clock
 * reading and leaves the arithmetic to GetTimeEstimateTextAt.
 */
#include "controller/identifiers/TimeStamps.h"

#include "controller/identifiers/StringConstants.h"
#include "platform/Clock.h"
#include "platform/StringUtil.h"

std::string GetTimeStampText() { return plat::FormatTime("%Y-%m-%d %H:%M:%S", plat::GetClock().Now()); }

// Cuts the leading number off both copies at each step and lets the first difference decide, so
// the order from year to minute matters.
bool IsTimeStampNotOlder(std::string first, std::string second) {
    std::string a = first;
    std::string b = second;
    long posA = 0;
    long posB = 0;
    for (int field = 0;
         posA >= 0 && posB >= 0 && posA < static_cast<long>(first.size()) && posB < static_cast<long>(second.size());
         ++field) {
        // Dashes end the year and month, the blank ends the day, colons end the hour and minute.
        const std::string& separator = field < 2 ? Delimiters::Dash
                                                 : (field == 2 ? Delimiters::Blank : Delimiters::Colon);
        size_t foundA = a.find(separator);
        size_t foundB = b.find(separator);
        posA = foundA == std::string::npos ? -1 : static_cast<long>(foundA);
        posB = foundB == std::string::npos ? -1 : static_cast<long>(foundB);
        int numberA = plat::Atoi(posA >= 0 ? a.substr(0, posA) : std::string());
        int numberB = plat::Atoi(posB >= 0 ? b.substr(0, posB) : std::string());
        if (numberA > numberB) return true;
        if (numberA < numberB) return false;
        if (posA >= 0) a.erase(0, posA + separator.size());
        if (posB >= 0) b.erase(0, posB + separator.size());
    }
    // Reached when no field differed, or at once when either stamp is empty. No colon follows the
    // seconds, so 10:15:00 against 10:15:59 also ends here.
    return true;
}

namespace {

// The field that follows position; position moves to the comma or CR that ends
// it, or to -1 when no CR follows.
std::string NextField(const std::string& text, int& position, bool& endedAtLineEnd) {
    endedAtLineEnd = false;
    if (position < 0) return {};
    size_t old = static_cast<size_t>(position);
    size_t comma = text.find(',', old + 1);
    size_t lineEnd = text.find('\r', old + 1);
    // The CR is required even where a comma ends the field, so fields of an unterminated last line
    // are not returned.
    if (lineEnd == std::string::npos) {
        position = -1;
        return {};
    }
    // Without a further comma, npos is the largest size_t and the line end wins.
    size_t end = comma < lineEnd ? comma : lineEnd;
    endedAtLineEnd = end == lineEnd;
    position = static_cast<int>(end);
    // After a comma the field starts one further on. From a CR it starts on the CR itself: in
    // "1,2\r\n3,4\r\n" position 3 gives "\r\n3".
    size_t start = old > 0 && text[old] == ',' ? old + 1 : old;
    return text.substr(start, end - start);
}

}  // namespace

float ParseNextFloatToken(const std::string& text, int& position) {
    bool endedAtLineEnd = false;
    return static_cast<float>(plat::Atof(NextField(text, position, endedAtLineEnd)));
}

std::string ParseNextStringToken(const std::string& text, int& position) {
    bool endedAtLineEnd = false;
    std::string field = NextField(text, position, endedAtLineEnd);
    // After the last line position equals the text length; one more call then returns an empty
    // field and sets -1.
    if (position != -1) position += endedAtLineEnd ? 2 : 1;
    return field;
}

std::string GetTimeEstimateText(int startTime, int doneCount, int totalCount) {
    return GetTimeEstimateTextAt(plat::GetClock().Now(), startTime, doneCount, totalCount);
}

std::string GetTimeEstimateTextAt(std::time_t now, int startTime, int doneCount, int totalCount) {
    float elapsed = static_cast<float>(now - startTime) / 60.0f;
    int elapsedHours = 0;
    float elapsedMinutes = elapsed;
    if (elapsed > 60.0f) {
        elapsedHours = static_cast<int>(elapsed / 60.0f);
        elapsedMinutes = elapsed - 60.0f * static_cast<float>(elapsedHours);
    }
    float remaining = 0.0f;
    // Assumes the average pace so far: 1 of 4 done in 90 minutes leaves 3 / 1 * 90 = 270 minutes.
    // With nothing done there is no pace to divide by, and the estimate stays 0.
    if (doneCount != 0)
        remaining = static_cast<float>(totalCount - doneCount) / static_cast<float>(doneCount) * elapsed;
    // A done count above the total would give a finish time in the past.
    if (remaining < 0.0f) remaining = 0.0f;
    std::time_t finish = now + static_cast<std::time_t>(remaining * 60.0f);

    int days = 0;
    int hours = 0;
    float minutes = remaining;
    if (remaining > 60.0f) {
        hours = static_cast<int>(remaining / 60.0f);
        minutes = remaining - 60.0f * static_cast<float>(hours);
        if (minutes < 0.0f) minutes = 0.0f;
    }
    // Exactly 24 hours stays "24 hours"; 25 becomes 1 day, 1 hour.
    if (hours > 24) {
        days = hours / 24;
        hours %= 24;
    }
    std::string text = plat::Format("Elapsed Time = %d hours, %5.2f mins \r\n", elapsedHours,
                                    static_cast<double>(elapsedMinutes));
    if (days > 0)
        text += plat::Format("Estimated Additional Time To Finish = %d days, %d hours, %8.2f mins \r\n", days, hours,
                             static_cast<double>(minutes));
    else
        text += plat::Format("Estimated Additional Time To Finish = %d hours, %5.2f mins \r\n", hours,
                             static_cast<double>(minutes));
    text += "Estimated Finish Time Is " + plat::FormatTime("%-I:%M:%S %p , %a ,%b %d", finish) + " \r\n";
    return text;
}

bool ShowRunTotalsInListCtrl(CRunList* list, std::string currentName, std::string previousName, int count1, int count2,
                             int count3, int count4, int count5, int count6, int count7, int count8, int count9) {
    if (!list) return false;
    // The counts run down the columns: 1 to 3 fill the third column, 4 to 6 the fourth, 7 to 9 the
    // fifth.
    const std::string rows[3][5] = {
        {"CurrentDir", currentName, plat::Format("%d", count1), plat::Format("%d", count4), plat::Format("%d", count7)},
        {"PrevDir", previousName, plat::Format("%d", count2), plat::Format("%d", count5), plat::Format("%d", count8)},
        {"RunningTotal", Delimiters::Empty, plat::Format("%d", count3), plat::Format("%d", count6),
         plat::Format("%d", count9)},
    };
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 5; ++column) list->SetItemText(row, column, rows[row][column]);
    return true;
}
