#pragma once

#include "data/models/server_setting.h"
#include "data/providers/row_write.h"
#include "data/services/write_action.h"

#include <QList>

#include <QCoro/QCoroTask>

class AppContainer;

// The note templates of the signed-in user's tenant, which the note editor lists and adds to.
namespace NoteTemplates {
// The tenant's own templates that are not deleted, not those that other tenants keep in the
// same table.
QCoro::Task<QList<ServerSetting>> load(AppContainer* container);
// Stores `row` as a note template under the template editor's `action` (row_write.h); a failure
// is logged. Never throws.
QCoro::Task<RowWrite::Result> store(AppContainer* container, ServerSetting row, WriteAction action);
} // namespace NoteTemplates
