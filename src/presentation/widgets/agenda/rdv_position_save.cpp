/*
 * Checks a requested start first, then passes the resulting times to the appointment notifier in a
 * detached task, so the caller does not wait for the save.
 */
#include "presentation/widgets/agenda/rdv_position_save.h"

#include "data/models/rdv.h"
#include "data/platform/toast_host.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/rdv_notifier.h"
#include "data/services/detached_task.h"
#include "presentation/widgets/agenda/agenda_drag_rules.h"
#include "utils/helper.h"

#include <QPointer>

namespace RdvPositionSave {

void move(AppContainer* container, const Rdv& rdv, const QString& date, int start)
{
    const std::optional<AgendaDragRules::Move> move = AgendaDragRules::moveTo(rdv, start);
    // No move means nothing is saved: a start of 1430 with a length of 60 would end at 1490, past
    // the day's 1440 minutes.
    if (!move) {
        Helper::showToaster(ToasterColor::orange,
            AgendaDragRules::badTimesMessage(
                Helper::minutesToTime(start), Helper::minutesToTime(start + rdv.time)));
        return;
    }
    QPointer<RdvNotifier> holder(container->agenda()->rdvNotifierProvider());
    // The lambda captures nothing: its values are parameters, which the coroutine frame keeps
    // after the temporary lambda is gone.
    runDetached(
        [](QPointer<RdvNotifier> notifier, QString day, QString end, QString begin,
            int id) -> QCoro::Task<> {
            if (notifier)
                co_await notifier->updateRdvPosition(day, end, begin, id);
        }(holder, date, move->endTime, move->startTime, rdv.id.value_or(0)),
        QStringLiteral("Déplacement du Rdv"));
}

} // namespace RdvPositionSave
