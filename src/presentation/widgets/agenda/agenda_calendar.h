#pragma once

#include "presentation/widgets/agenda/agenda_colours.h"

#include <QDate>
#include <QWidget>

class AgendaProviders;
class MonthDaysGrid;
class QLabel;
class QStackedWidget;

// The month calendar of the left sidebar: the shown professional's name, the month with its
// arrows, and six weeks of days with their appointments counted over their slots. A click makes
// a day the focused and the selected day; a right click shows or hides deleted appointments and
// asks for the day's or the week's report. Keeps no state: everything is in the agenda holders.
class AgendaCalendar : public QWidget
{
    Q_OBJECT
public:
    enum class Shows { loading, error, days };

    explicit AgendaCalendar(AgendaProviders* agenda, QWidget* parent = nullptr);

    Shows shows() const { return m_shows; }
    MonthDaysGrid* daysGrid() const { return m_grid; }
    QString monthTitle() const;
    QString errorText() const;

    // Makes `date` the selected date.
    void handleDateChange(QDate date);
    // The day menu's entries for `date`, as the right click shows them.
    QStringList dayMenuEntries() const;
    // Runs the day menu's entry `entry` for `date` (the right click's choice).
    void chooseDayMenuEntry(QDate date, const QString& entry);

signals:
    // The report of the appointments from `first` to `last` is asked for.
    void printRequested(QDate first, QDate last);

private:
    void _rebuild();
    void _fetch();
    void _clicked(QDate date);
    void _openDayMenu(QDate date, QPoint globalPos);

    AgendaProviders* m_agenda;
    AgendaColours m_colours;
    QLabel* m_professional;
    QLabel* m_month;
    QStackedWidget* m_days;
    QWidget* m_loading;
    QLabel* m_error;
    MonthDaysGrid* m_grid;
    Shows m_shows = Shows::loading;
    bool m_fetchQueued = false;
};
