#pragma once

#include "data/models/mother_object.h"
#include "data/providers/record_list_rules.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class AppContainer;

// What a record list tab (notes, forms, documents) lists.
struct RecordListSetup
{
    // The integer setting with the months that the window starts back ("case.period.month.before").
    QString monthsSetting;
    // The date column of the condition ("create_date").
    QString dateColumn;
    // Put after the condition (" order by create_date desc"); may be empty.
    QString orderSuffix;
    // Shown, dimmed, when the list is empty ("Aucune note trouvée").
    QString emptyText;
};

// The filter of a record list: the record whose rows are listed, the date window and the
// "Inactifs" switch, from which the list condition is built and the loaded rows are kept.
class RecordListFilter
{
public:
    // Reads the window's months from `container`'s settings (12 when absent, or without a
    // container) at once; `clock` answers the current time (the system clock when not given).
    RecordListFilter(
        AppContainer* container, RecordListSetup setup, std::function<QDateTime()> clock = {});

    const RecordListSetup& setup() const { return m_setup; }
    QDateTime now() const { return m_clock(); }

    // The record whose rows are listed: its kind code and id make the condition.
    void setRecord(const MotherObject& record);
    const QString& kindCode() const { return m_kind; }

    const RecordListWindow& window() const { return m_window; }
    bool inactive() const { return m_inactive; }
    // The condition of the next load.
    QString condition() const;

    void setWindow(const RecordListWindow& window) { m_window = window; }
    void setInactive(bool inactive) { m_inactive = inactive; }
    // The window of "Effacer le filtre".
    void clearWindow();

    // The loaded rows kept and ordered under the current window and switch.
    template<typename T> QList<T> refilter(const QList<T>& loaded) const
    {
        return RecordListRules::refilter(loaded, m_window, m_inactive);
    }

private:
    RecordListSetup m_setup;
    std::function<QDateTime()> m_clock;
    QString m_kind;
    int m_recordId = 0;
    RecordListWindow m_window;
    bool m_inactive = false;
};
