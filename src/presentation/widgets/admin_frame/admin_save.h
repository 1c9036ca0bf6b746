#pragma once

#include "data/models/json.h"
#include "data/providers/row_write.h"
#include "data/services/write_action.h"

#include <QString>

#include <QCoro/QCoroTask>

class AppContainer;
class RequestFailure;

// The saves of the administration screens and what they tell the user when they fail, through
// the program's one failure reporter: every failure is logged; a refused session raises the
// session announcement, a refusal shows the server's reason, anything else a red message in
// French.
namespace AdminSave {

// Saves the row that `build` makes to `table` for the signed-in tenant under `write` (the
// editor's action: row_write.h); answers whether the server confirmed it. A reply that is not
// successful shows "Erreur à la sauvegarde !" in red, followed by why; a save that the server did
// not confirm is told in amber. A refused session answers false and lists `unsaved` (when given)
// among the work not saved, until a later save of it succeeds.
QCoro::Task<bool> save(AppContainer* container, WriteAction write, RowWrite::BuildRow build,
    QString table, QString unsaved = {});
// The same for a row saved once from a list's action (a switch): a new action.
QCoro::Task<bool> saveOnce(AppContainer* container, Json map, QString table);

// Logs `failure` under `context` and tells the user: the session announcement for a 401, else
// "Erreur :" and the failure's words in red.
void reportFailure(AppContainer* container, const QString& context, const RequestFailure& failure);
// The same for a failure of which only the logged text is left.
void reportFailure(AppContainer* container, const QString& context, const QString& failure);

// Runs a screen's handler without waiting: an exception that leaves it is reported as above.
void run(AppContainer* container, QCoro::Task<> handler, const QString& context);

} // namespace AdminSave
