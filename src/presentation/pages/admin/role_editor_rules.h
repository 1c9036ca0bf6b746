#pragma once

#include "data/models/action_permission.h"
#include "data/models/json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The rules of the roles tab and of its editor, as plain functions.
namespace RoleEditorRules {

using Translate = std::function<QString(const QString&)>;

// The actions ordered by their translated key in lower case, compared by character codes.
QList<ActionPermission> sortedActions(QList<ActionPermission> actions, const Translate& translate);

// "Tout cocher": the keys of the listed actions in their order, those without a key skipped.
QStringList allRights(const QList<ActionPermission>& actions);

// The saved map: id (0 for a new role), id_client, name, description, rights, is_deleted 0,
// userid_create, update_date, then create_date for a new role.
Json saveMap(const std::optional<int>& roleId, int tenant, const QString& name,
    const QString& description, const QStringList& rights, int signedInUserId,
    const QDateTime& now);

} // namespace RoleEditorRules
