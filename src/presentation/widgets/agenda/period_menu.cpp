/*
 * Builds the menu of a time grid's slot and carries out the entry chosen. popUp() shows what
 * entries() lists and hands the chosen entry's value to choose(), which asks for an appointment,
 * deletes the period or starts planning. Planning runs through _plan(), which waits for the
 * dialog, and _save(), which has PeriodPlanning make the rows and gives them to the RdvNotifier.
 * Saving and deleting run detached and hold what they need themselves, so they do not depend on
 * the menu staying alive.
 */
#include "presentation/widgets/agenda/period_menu.h"

#include "data/models/user.h"
#include "data/platform/toast_host.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/rdv_notifier.h"
#include "data/providers/signed_in_session.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"
#include "data/services/run_for.h"
#include "presentation/kit/dialog_outcome.h"
#include "presentation/widgets/agenda/period_settings_dialog.h"
#include "utils/helper.h"

#include <QMenu>
#include <QPointer>

#include <nlohmann/json.hpp>

#include <utility>

namespace {

// When `slot` begins.
QDateTime periodStart(const Period& slot)
{
    // Five characters keep hours and minutes, so a start time written as 09:15:00 is read as
    // 09:15.
    return QDateTime(QDate::fromString(slot.date, QStringLiteral("yyyy-MM-dd")),
        QTime::fromString(slot.startTime.left(5), QStringLiteral("HH:mm")));
}

// The inputs are taken by value: the coroutine is suspended while the dialog is open, and a
// reference to the caller's inputs could be gone by then.
QCoro::Task<std::optional<PeriodRequest>> askPeriodDialog(
    PeriodMenu::DialogInputs inputs, AppContainer* container, QWidget* parent)
{
    QPointer<PeriodSettingsDialog> dialog = new PeriodSettingsDialog(
        inputs.step, inputs.periodName, inputs.period, inputs.startTime, container, parent);
    const int result = co_await openAndAwaitResult(dialog.data());
    // The parent may delete the dialog during the wait; the QPointer is then null, and that counts
    // as a cancel.
    if (result != QDialog::Accepted || !dialog)
        co_return std::nullopt;
    co_return dialog->result();
}

} // namespace

PeriodMenu::PeriodMenu(DayTemplate day, int step, AppContainer* container, QWidget* grid)
    : QObject(grid)
    , m_day(std::move(day))
    , m_step(step)
    , m_container(container)
    , m_grid(grid)
{
    // The default runner opens the real dialog; setDialogRunner() puts another in its place.
    m_dialog = [this](const DialogInputs& dialog) {
        return askPeriodDialog(dialog, m_container, m_grid);
    };
}

QList<PeriodMenu::Entry> PeriodMenu::entries(const Period& slot) const
{
    // A missing id and an id of 0 both mean that the slot has no stored period.
    const bool saved = slot.id.value_or(0) > 0;
    const bool open = slot.value == QLatin1String("0");
    // A slot closed to appointments and without a stored period opens no menu. "1" is the value
    // that PeriodPlanning writes for types that disable appointments.
    if (!saved && slot.value == QLatin1String("1"))
        return {};
    QList<Entry> entries;
    if (open)
        entries.append(
            Entry { QStringLiteral("Créer un Rendez-vous"), QStringLiteral("create_rdv") });
    if (saved)
        entries.append(
            Entry { QStringLiteral("Modifier la période"), QStringLiteral("modify_period") });
    entries.append(Entry {});
    // The heading has an empty value, which choose() ignores.
    entries.append(Entry { QStringLiteral("Périodes"), QString(), false, true });
    // A type's name doubles as the entry's value, and choose() plans with it. With two types, a
    // slot that is open but not saved gets five entries: create, divider, heading and the two
    // types.
    for (const TypePeriod& type : _types())
        entries.append(Entry { type.name, type.name });
    if (saved)
        entries.append(
            Entry { QStringLiteral("Supprimer la période"), QStringLiteral("delete_period") });
    return entries;
}

void PeriodMenu::popUp(const Period& slot, QPoint globalPos)
{
    const QList<Entry> entries = this->entries(slot);
    if (entries.isEmpty())
        return;
    QMenu menu(m_grid);
    for (const Entry& entry : entries) {
        if (entry.label.isEmpty()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(entry.label);
        action->setData(entry.value);
        action->setEnabled(entry.enabled);
        if (entry.heading) {
            QFont bold = action->font();
            bold.setBold(true);
            action->setFont(bold);
        }
    }
    QPointer<PeriodMenu> self(this);
    QAction* chosen = menu.exec(globalPos);
    if (self && chosen)
        choose(slot, chosen->data().toString());
}

void PeriodMenu::choose(const Period& slot, const QString& choice)
{
    // Nothing to do for an entry without a value.
    if (choice.isEmpty())
        return;
    if (choice == QLatin1String("create_rdv")) {
        emit newAppointmentRequested(periodStart(slot));
    } else if (choice == QLatin1String("modify_period")) {
        // Planning again starts from the slot's own period name, where a type entry brings the
        // name of that type.
        _plan(slot, slot.name);
    } else if (choice == QLatin1String("delete_period")) {
        AppLogger::info(QStringLiteral("Supprimer la période ") + slot.name + QStringLiteral(" à ")
            + slot.startTime + QStringLiteral(" id: ") + QString::number(slot.id.value_or(0)));
        _delete(slot);
    } else {
        // Whatever is not one of the three fixed values is taken as the name of a period type.
        _plan(slot, choice);
    }
}

QList<TypePeriod> PeriodMenu::_types() const
{
    RdvNotifier* rdvs = m_container->agenda()->rdvNotifierProvider();
    // Until the notifier's state has a value there are no types, and the menu shows the heading
    // with none below it.
    return rdvs->state().hasValue() ? rdvs->state().value().lstPeriodType : QList<TypePeriod>();
}

void PeriodMenu::_plan(const Period& slot, const QString& periodName)
{
    // The types are read once, so the save works with the list as it was when the dialog was asked
    // for, even if the notifier's state changes meanwhile.
    const QList<TypePeriod> types = _types();
    runFor(
        this, m_dialog(DialogInputs { m_step, periodName, slot, periodStart(slot), types }),
        [this, slot, periodName, types](std::optional<PeriodRequest> asked) {
            // No answer means the dialog was cancelled, and nothing is saved. The slot and the
            // name are captured by value because the answer comes after this call has returned.
            if (asked)
                _save(slot, periodName, types, std::move(*asked));
        },
        QStringLiteral("Planification des périodes"));
}

void PeriodMenu::_save(const Period& slot, const QString& periodName,
    const QList<TypePeriod>& types, PeriodRequest request)
{
    // An answer without a name falls back on the one the dialog was opened with.
    if (request.periodName.isEmpty())
        request.periodName = periodName;
    AppLogger::info(QStringLiteral("Sauvegarde de la période: Début ")
        + request.startTime.toString(QStringLiteral("yyyy-MM-dd HH:mm"))
        + QStringLiteral(", Durée ") + QString::number(request.durationMinutes)
        + QStringLiteral(" min, Note: ") + request.note + QStringLiteral(", Prof: ")
        + request.profName + QStringLiteral(" (") + QString::number(request.idProf)
        + QStringLiteral(")"));
    Helper::showSpinner(m_container, true, QStringLiteral("Planification des périodes..."));
    QDateTime now = QDateTime::currentDateTime();
    // Rebuilding the time from hour, minute and second drops the milliseconds from the stamp.
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    const SaveStamp stamp { m_container->tenant(),
        m_container->signedInSession()->connectedUser().id.value_or(0), now };
    const std::optional<QList<Period>> planned
        = PeriodPlanning::plan(slot, request, types, m_day, stamp);
    // The spinner is already up, so this early way out has to lower it too.
    if (!planned) {
        Helper::showSpinner(m_container, false);
        Helper::showToaster(ToasterColor::red,
            QStringLiteral("Aucun type de période « ") + request.periodName
                + QStringLiteral(" » ni type par défaut: la période n'a pas été enregistrée."));
        return;
    }
    for (const Period& period : *planned)
        AppLogger::info(QString::fromStdString(period.toJson().dump()));
    QPointer<RdvNotifier> holder(m_container->agenda()->rdvNotifierProvider());
    // The lambda captures nothing and gets its data as parameters, which are copied into the
    // coroutine's frame. Captures would belong to the temporary lambda, which is gone once this
    // statement ends, while the save may still be suspended. If the notifier has gone, the save is
    // skipped and the spinner still comes down.
    runDetached(
        // The container may go while the save runs (the program closing): lower the spinner
        // only when it is still there.
        [](QPointer<RdvNotifier> notifier, QList<Period> periods,
            QPointer<AppContainer> container) -> QCoro::Task<> {
            if (notifier)
                co_await notifier->saveObjects(periods, WriteKey::oneOff());
            if (container)
                Helper::showSpinner(container, false);
        }(holder, *planned, QPointer<AppContainer>(m_container)),
        QStringLiteral("Planification des périodes"));
}

void PeriodMenu::_delete(const Period& slot)
{
    AppLogger::warning(QStringLiteral("Delete la période.."));
    QPointer<RdvNotifier> holder(m_container->agenda()->rdvNotifierProvider());
    // Data is passed as parameters here for the same reason as in _save(); the period is a copy,
    // so it outlives the slot given.
    runDetached(
        [](QPointer<RdvNotifier> notifier, Period period) -> QCoro::Task<> {
            if (notifier)
                co_await notifier->deleteObject(period, WriteKey::oneOff());
        }(holder, slot),
        QStringLiteral("Suppression de la période"));
}
