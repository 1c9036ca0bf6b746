#pragma once

#include "data/models/agenda_month_response.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <utility>

class AgendaColours;

// What one day of the month calendar shows.
struct MonthDayCell
{
    QDate date;
    // The day belongs to the month shown (else to a neighbouring month).
    bool inMonth = true;
    bool isToday = false;
    bool isFocused = false;
    QColor background = Qt::white;
    // Black or white, whichever reads on the background.
    QColor text = Qt::black;
    int count = 0;
    // Quarter-hour steps of the day's working hours.
    int quarters = 0;
    // The day's message; empty when it has none worth showing.
    QString message;
};

// The month calendar's rules, without widgets.
namespace MonthCalendarRules {

constexpr int cellCount = 42;

// The Sunday on or before `monthFirst`: the first cell of the grid.
QDate firstCell(QDate monthFirst);
// The 42 consecutive days of the grid, Sunday to Saturday, row by row.
QList<QDate> days(QDate monthFirst);
// The whole quarter hours from `key` to `value` ("HH:mm"); 0 when either is empty.
int slotCount(const QString& key, const QString& value);
// The colour text of a day: the template's, else its day type's, else white.
QString colourText(const DayTemplate& day);
// The appointments counted per calendar day, the date taken as the server wrote it: a time
// written with a zone stays on its written day, whatever the local zone.
QMap<QDate, int> countsByDate(const QList<RdvCount>& counts);
// The day templates by the date their "day" begins with.
QMap<QDate, DayTemplate> templatesByDate(const QList<DayTemplate>& templates);
// The first and last day that "Imprimer la semaine" prints for `date`: its Monday to the
// Sunday six days later (a Sunday ends its week).
std::pair<QDate, QDate> printedWeek(QDate date);
// The 42 cells of the month of `monthFirst`.
QList<MonthDayCell> cells(QDate monthFirst, QDate focused, QDate today,
    const AgendaMonthResponse& month, AgendaColours& colours);

} // namespace MonthCalendarRules
