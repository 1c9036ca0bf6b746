#pragma once

#include "data/models/server_setting.h"
#include "data/services/write_key.h"

#include <QList>

#include <QCoro/QCoroTask>

class AppContainer;

// The note templates of the signed-in user's tenant, which the note editor lists and adds to.
namespace NoteTemplates {
// The tenant's own templates that are not deleted, not those that other tenants keep in the
// same table.
QCoro::Task<QList<ServerSetting>> load(AppContainer* container);
// Stores `row` as a note template; answers whether the server took it (a failure is logged).
QCoro::Task<bool> store(AppContainer* container, ServerSetting row, WriteKey key);
} // namespace NoteTemplates
