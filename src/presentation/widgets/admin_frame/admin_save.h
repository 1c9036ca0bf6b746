#pragma once

#include "data/models/json.h"

#include <QString>

#include <QCoro/QCoroTask>

class AppContainer;
class RequestFailure;

// The saves of the administration screens and what they tell the user when they fail, through
// the program's one failure reporter: every failure is logged; a refused session raises the
// session announcement, a refusal shows the server's reason, anything else a red message in
// French.
namespace AdminSave {

// Saves `map` to `table` for the signed-in tenant; answers whether the reply was successful.
// A reply that is not successful shows "Erreur à la sauvegarde !" in red, followed by why. A
// refused session answers false and lists `unsaved` (when given) among the work not saved, until
// a later save of it succeeds; other failures that the request throws are thrown on.
QCoro::Task<bool> save(AppContainer* container, Json map, QString table, QString unsaved = {});

// Logs `failure` under `context` and tells the user: the session announcement for a 401, else
// "Erreur :" and the failure's words in red.
void reportFailure(AppContainer* container, const QString& context, const RequestFailure& failure);
// The same for a failure of which only the logged text is left.
void reportFailure(AppContainer* container, const QString& context, const QString& failure);

// Runs a screen's handler without waiting: an exception that leaves it is reported as above.
void run(AppContainer* container, QCoro::Task<> handler, const QString& context);

} // namespace AdminSave
