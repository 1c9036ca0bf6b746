/*
 * Works out what each cell of the month calendar shows from the month's answer, without drawing
 * anything. cells() leads: it indexes the counts and the day templates by date, then walks the 42
 * days and fills one cell for each. A day found in neither index still gets a cell, white and with
 * zero figures.
 */
#include "presentation/widgets/agenda/month_calendar_rules.h"

#include "presentation/widgets/agenda/agenda_colours.h"
#include "utils/helper.h"

namespace MonthCalendarRules {

// The remainder turns Sunday's 7 into 0, so a month beginning on a Sunday starts in the first
// cell, while one beginning on a Wednesday (3) goes back three days.
QDate firstCell(QDate monthFirst)
{
    // dayOfWeek: Monday 1 ... Sunday 7.
    return monthFirst.addDays(-(monthFirst.dayOfWeek() % 7));
}

QList<QDate> days(QDate monthFirst)
{
    QList<QDate> made;
    const QDate first = firstCell(monthFirst);
    // Six rows hold the longest case: 31 days beginning on a Saturday need 6 + 31 = 37 cells.
    for (int i = 0; i < cellCount; ++i)
        made.append(first.addDays(i));
    return made;
}

int slotCount(const QString& key, const QString& value)
{
    if (key.isEmpty() || value.isEmpty())
        return 0;
    const int minutes = Helper::timeToMinutes(value) - Helper::timeToMinutes(key);
    // Whole division drops a started quarter: 08:00 to 12:20 is 260 minutes, so 17.
    return minutes / 15;
}

QString colourText(const DayTemplate& day)
{
    // A null colour means none was given and lets the day type decide; an empty one counts as
    // given and means white.
    if (!day.color.isNull())
        return day.color.isEmpty() ? QStringLiteral("#FFFFFF") : day.color;
    if (day.dayType && !day.dayType->color.isEmpty())
        return day.dayType->color;
    return QStringLiteral("#FFFFFF");
}

QMap<QDate, int> countsByDate(const QList<RdvCount>& counts)
{
    QMap<QDate, int> made;
    for (const RdvCount& count : counts) {
        // date() keeps the date in the zone it was written in; no move to local time.
        made[count.dateRdv.date()] += count.nbRdv;
    }
    return made;
}

QMap<QDate, DayTemplate> templatesByDate(const QList<DayTemplate>& templates)
{
    QMap<QDate, DayTemplate> made;
    for (const DayTemplate& day : templates) {
        const QDate date = QDate::fromString(day.day.left(10), QStringLiteral("yyyy-MM-dd"));
        // The first template of a date wins, and one whose day cannot be read is left out.
        if (date.isValid() && !made.contains(date))
            made.insert(date, day);
    }
    return made;
}

std::pair<QDate, QDate> printedWeek(QDate date)
{
    // Unlike the calendar's rows, this week begins on Monday: a Sunday (7) goes back six days.
    const QDate monday = date.addDays(-(date.dayOfWeek() - 1));
    return { monday, monday.addDays(6) };
}

QList<MonthDayCell> cells(QDate monthFirst, QDate focused, QDate today,
    const AgendaMonthResponse& month, AgendaColours& colours)
{
    const QMap<QDate, int> counts = countsByDate(month.lstCountedRdvs);
    const QMap<QDate, DayTemplate> templates = templatesByDate(month.lstDayTemplate);
    QList<MonthDayCell> made;
    for (const QDate& date : days(monthFirst)) {
        MonthDayCell cell;
        cell.date = date;
        cell.inMonth = date.month() == monthFirst.month() && date.year() == monthFirst.year();
        cell.isToday = date == today;
        cell.isFocused = date == focused;
        cell.count = counts.value(date, 0);
        const auto day = templates.constFind(date);
        const QString colour
            = day == templates.constEnd() ? QStringLiteral("#FFFFFF") : colourText(*day);
        cell.background = colours.read(colour);
        cell.text = Helper::adaptiveTextColor(cell.background);
        if (day != templates.constEnd()) {
            cell.quarters = slotCount(day->key, day->value);
            // The text "No message" counts as having none.
            if (!day->dayMessage.isEmpty() && day->dayMessage != QLatin1String("No message"))
                cell.message = day->dayMessage;
        }
        made.append(cell);
    }
    return made;
}

} // namespace MonthCalendarRules
