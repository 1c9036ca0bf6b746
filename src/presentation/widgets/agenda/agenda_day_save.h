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

// Stores `day` under the write action of the day message `draftKey` (dayMessageDrafts), told as
// the appointment holder tells a save; the message is no longer pending once the server
// confirmed it. An attempt of the action whose reply was lost is sent again as it was first, and
// a day without an id of its own then updates the row that attempt stored. Answers whether the
// server stored it.
QCoro::Task<bool> saveMessageDay(AppContainer* container, DayTemplate day, QString draftKey);

} // namespace AgendaDaySave
