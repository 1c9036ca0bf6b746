#pragma once

#include "data/models/json.h"

#include <QString>

#include <QCoro/QCoroTask>

class AppContainer;

// The saves of the administration screens and what they tell the user when they fail. Every
// failure is logged; one whose text holds "401" raises the session warning, any other shows a
// red message. Nothing here throws.
namespace AdminSave {

// Saves `map` to `table` for the signed-in tenant; answers whether the reply was successful.
// A reply that is not successful shows "Erreur à la sauvegarde !" in red.
QCoro::Task<bool> save(AppContainer* container, Json map, QString table);

// Logs `failure` under `context` and tells the user: the session warning for a 401, else
// "Erreur : " + the text in red.
void reportFailure(AppContainer* container, const QString& context, const QString& failure);

// Runs a screen's handler without waiting: an exception that leaves it is reported as above.
void run(AppContainer* container, QCoro::Task<> handler, const QString& context);

} // namespace AdminSave
