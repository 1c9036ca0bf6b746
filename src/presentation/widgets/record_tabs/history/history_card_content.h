#pragma once

#include "data/models/json.h"
#include "presentation/kit/app_icon.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <optional>

class Log;
class Rdv;
class Status;

// What one card of the history tab shows, built from its row without any widget.
struct HistoryCardContent
{
    AppIcon::Glyph icon = AppIcon::Glyph::listLines;
    QColor iconColor;
    // Deleted: a red delete mark on the icon, the title grey and struck through.
    bool deleted = false;
    QString title;
    // The title dimmed (a past appointment).
    bool dimmed = false;
    QString subtitle;
    bool subtitleStruck = false;
    // The chip at the right; none shows none.
    std::optional<QString> chipText;
    QColor chipColor;
    QColor chipInk;
    // Small grey text at the right (the log's user).
    QString sideText;
};

namespace HistoryCards {

// An appointment: past when its day, at midnight, is before `now` (today counts as past). The
// chip takes the colour of `status` when it has a readable one, with ink that reads on it; else
// dark when past and light blue when upcoming, with white ink.
HistoryCardContent appointment(
    const Rdv& rdv, const QDateTime& now, const std::optional<Status>& status);
// A reminder read from its raw row (every key may be missing).
HistoryCardContent reminder(const Json& row);
// An activity log entry.
HistoryCardContent logEntry(const Log& log);

} // namespace HistoryCards
