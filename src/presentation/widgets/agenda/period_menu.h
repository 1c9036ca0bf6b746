#pragma once

#include "data/models/day_template.h"
#include "data/models/period.h"
#include "data/models/type_period.h"
#include "presentation/widgets/agenda/period_planning.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class AppContainer;
class QWidget;

// The period menu of a time grid's slots: what it offers for a slot, and what the entry chosen
// does. "Créer un Rendez-vous" asks for a new appointment on the slot; a period type plans that
// period on the slot, and "Modifier la période" re-plans the saved period, each once the period
// dialog is answered; "Supprimer la période" deletes the saved period. The grid owns its menu.
class PeriodMenu : public QObject
{
    Q_OBJECT
public:
    // One entry of the menu: a divider has an empty label; a heading is disabled.
    struct Entry
    {
        QString label;
        QString value;
        bool enabled = true;
        bool heading = false;
    };

    // Asks the period dialog without blocking; none when it is cancelled.
    struct DialogInputs
    {
        int step = 15;
        QString periodName;
        Period period;
        QDateTime startTime;
        QList<TypePeriod> types;
    };
    using DialogRunner
        = std::function<QCoro::Task<std::optional<PeriodRequest>>(const DialogInputs&)>;

    // The menu of the slots of `day`, planned in steps of `step` minutes. The period dialog opens
    // over `grid`, which owns the menu.
    PeriodMenu(DayTemplate day, int step, AppContainer* container, QWidget* grid);

    // The entries of the menu of `slot`; none when the slot opens no menu.
    QList<Entry> entries(const Period& slot) const;
    // Shows the menu of `slot` at `globalPos` and handles the entry chosen, if any.
    void popUp(const Period& slot, QPoint globalPos);
    // Handles the entry `choice` of the menu of `slot`. A period to plan is saved once the period
    // dialog is answered, while the menu still exists.
    void choose(const Period& slot, const QString& choice);
    void setDialogRunner(DialogRunner runner) { m_dialog = std::move(runner); }

signals:
    // A new appointment at `start` is asked for.
    void newAppointmentRequested(const QDateTime& start);

private:
    void _plan(const Period& slot, const QString& periodName);
    void _save(const Period& slot, const QString& periodName, const QList<TypePeriod>& types,
        PeriodRequest request);
    void _delete(const Period& slot);
    QList<TypePeriod> _types() const;

    DayTemplate m_day;
    int m_step;
    AppContainer* m_container;
    QWidget* m_grid;
    DialogRunner m_dialog;
};
