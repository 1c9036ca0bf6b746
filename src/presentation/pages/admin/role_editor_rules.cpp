/*
 * Prepares what the role editor shows and sends: the grantable actions in display order, the
 * rights that tick everything, and the JSON map of one role. The functions keep no state; the
 * translation, tenant, signed-in user and time are passed in by the caller.
 */
#include "presentation/pages/admin/role_editor_rules.h"

#include "data/providers/admin_frame_rules.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace RoleEditorRules {

QList<ActionPermission> sortedActions(QList<ActionPermission> actions, const Translate& translate)
{
    const auto sortKey = [&translate](const ActionPermission& action) {
        return translate(action.action.value_or(QString())).toLower();
    };
    // Code order puts accented letters after z: "écrire" follows "zone", as é is 0xE9 and z is
    // 0x7A. The stable sort leaves actions with equal labels in the order they came in.
    std::stable_sort(actions.begin(), actions.end(),
        [&sortKey](const ActionPermission& left, const ActionPermission& right) {
            return QString::compare(sortKey(left), sortKey(right), Qt::CaseSensitive) < 0;
        });
    return actions;
}

QStringList allRights(const QList<ActionPermission>& actions)
{
    QStringList rights;
    for (const ActionPermission& action : actions) {
        if (action.action && !action.action->isEmpty())
            rights.append(*action.action);
    }
    return rights;
}

Json saveMap(const std::optional<int>& roleId, int tenant, const QString& name,
    const QString& description, const QStringList& rights, int signedInUserId, const QDateTime& now)
{
    // One text serves both dates, so a new role's create_date equals its update_date.
    const std::string nowText = AdminFrameRules::nowText(now).toStdString();
    Json map = Json::object();
    map["id"] = roleId.value_or(0);
    map["id_client"] = tenant;
    map["name"] = name.toStdString();
    map["description"] = description.toStdString();
    Json granted = Json::array();
    for (const QString& right : rights)
        granted.push_back(right.toStdString());
    map["rights"] = std::move(granted);
    map["is_deleted"] = 0;
    map["userid_create"] = signedInUserId;
    map["update_date"] = nowText;
    if (!roleId)
        map["create_date"] = nowText;
    return map;
}

} // namespace RoleEditorRules
