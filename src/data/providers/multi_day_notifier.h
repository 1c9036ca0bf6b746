#pragma once

#include "data/providers/multi_day_rules.h"
#include "data/providers/state_notifier.h"

#include <QList>

class AgendaProviders;
class AppContainer;

// The columns of the day view, left to right (multiDayNotifierProvider). Built from the setting
// "multiDayProfessionalIds" once the settings are loaded (before that the list is empty), and
// built again when the agenda's user changes. The first column follows the selected
// professional and cannot be removed; a new selected date moves every column to it. Changes of
// professionals are stored in the setting; dates and ids never are.
class MultiDayNotifier : public StateNotifier<QList<DayColumnConfig>>
{
    Q_OBJECT
public:
    // `agenda` and its container outlive the holder.
    explicit MultiDayNotifier(AgendaProviders* agenda, QObject* parent = nullptr);

    // Appends a column of the last column's date and the next active professional; stores.
    void addColumn();
    // Removes the column unless it is the last one left; stores.
    void removeColumn(const QString& id);
    // Gives the column a date and/or a professional; stores only a new professional.
    void updateColumn(const QString& id, std::optional<QDateTime> newDate = std::nullopt,
        std::optional<int> newProfId = std::nullopt);
    // Moves every column to `date`; stores nothing.
    void updateAllDates(const QDateTime& date);

private:
    void _initialize();
    void _restart();
    void _saveToSettings();
    void _followProfessional();

    AgendaProviders* m_agenda;
    AppContainer* m_container;
    bool m_initialised = false;
};
