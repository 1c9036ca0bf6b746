#pragma once

#include "data/providers/record_history_holder.h"
#include "presentation/kit/app_icon.h"
#include "presentation/widgets/record_tabs/history/history_rules.h"
#include "presentation/widgets/shared/record_sub_tab.h"

#include <QList>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class AppContainer;
class BusyIndicator;
class FailedLoadPanel;
class QFrame;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// The history sub-tab ("HISTORIQUE") of a contact or a company, read-only: for a date range, the
// record's appointments (a contact's only), the reminders that concern it and the activity log
// entries written about it, each in its own section, in the server's order.
//
// The lists are held by a record history holder: a load asks for them one after the other and
// shows each as it arrives; a failure stops the load, the lists not yet answered keeping what they
// had, and the tab says so above them with "Réessayer". A newer load overtakes an older one, whose
// late answers are dropped.
class HistoryTab : public RecordSubTab
{
    Q_OBJECT
public:
    // Loads at once (after the first turn of the event loop); `clock` answers the current time.
    HistoryTab(AppContainer* container, std::shared_ptr<const Entity> record,
        QString pageStorageKey, QWidget* parent = nullptr, std::function<QDateTime()> clock = {});
    ~HistoryTab() override;

    bool loading() const { return m_history.loading(); }
    const QList<Rdv>& appointments() const { return m_history.lists().appointments; }
    const QList<Json>& reminders() const { return m_history.lists().reminders; }
    const QList<Log>& logEntries() const { return m_history.lists().logEntries; }

    // Loads the three lists again; completes once the load has ended or been overtaken.
    QCoro::Task<> loadHistory();
    // Sets a range; a range that differs from the current one loads the history again.
    void setRange(const HistoryRules::HistoryRange& range);

    QPushButton* rangeButton() const { return m_rangeButton; }
    QToolButton* refreshButton() const { return m_refresh; }
    // Says that the last load failed, with "Réessayer"; hidden otherwise.
    FailedLoadPanel* loadFailure() const { return m_loadFailure; }
    // The titles of the sections shown, with their counts ("RAPPELS (2)").
    QStringList sectionTitles() const;

signals:
    // A load has ended (whether it failed or not); not sent for an overtaken one.
    void historyLoaded();

private:
    void _selectDateRange();
    void _rebuild();
    void _addSection(AppIcon::Glyph icon, const QString& title, int count);
    bool _isContact() const;

    AppContainer* m_container;
    std::function<QDateTime()> m_clock;
    HistoryRules::HistoryRange m_range;
    // The lists and their loads.
    RecordHistoryHolder m_history;

    QPushButton* m_rangeButton;
    QToolButton* m_refresh;
    QProgressBar* m_progress;
    QFrame* m_divider;
    QStackedWidget* m_stack;
    BusyIndicator* m_ring;
    QWidget* m_sections;
    QVBoxLayout* m_sectionsLayout;
    FailedLoadPanel* m_loadFailure;
};
