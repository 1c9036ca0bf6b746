#pragma once

#include "data/models/day_template.h"
#include "presentation/widgets/agenda/agenda_view_rules.h"

#include <QString>

#include <QCoro/QCoroTask>

class AppContainer;

// Saving the focused day's template from the agenda header and footer.
namespace AgendaDaySave {

// Who saves now: the signed-in user (creator and author), the selected professional, the
// signed-in tenant.
AgendaViewRules::DayStamp stampNow(AppContainer* container);

// Stores `day` for `dayText` with `message` under the busy overlay "Sauvegarde en cours...";
// "Journée sauvegardée" only when the server saved it. The overlay is lowered on every exit.
QCoro::Task<> performSave(
    AppContainer* container, DayTemplate day, QString dayText, QString message);

} // namespace AgendaDaySave
