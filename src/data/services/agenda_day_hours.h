#pragma once

#include "data/models/day_template.h"

#include <QList>
#include <QString>

#include <chrono>
#include <optional>

// The working hours of the agenda days that the server sends. A day whose opening or closing
// time is not "HH:mm" from 00:00 to 24:00 is unreadable: it is shown with the default window
// instead, and one warning names it, so that no reply can make the agenda build more than a day
// of slots.
namespace AgendaDayHours {

inline const QString defaultOpening = QStringLiteral("08:00");
inline const QString defaultClosing = QStringLiteral("18:00");

// An opening or closing time: "HH:mm", optionally followed by ":ss" (seconds ignored), from
// 00:00 to 24:00, as a duration from midnight; none for any other text.
std::optional<std::chrono::minutes> clockTime(const QString& text);

// `days` with the hours of every unreadable day replaced by the default window; logs one
// warning for each such day.
QList<DayTemplate> readable(QList<DayTemplate> days);

} // namespace AgendaDayHours
