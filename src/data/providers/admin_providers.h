#pragma once

#include "data/models/action_permission.h"
#include "data/models/role.h"
#include "data/models/user.h"
#include "data/providers/admin_list_holder.h"
#include "data/providers/provider_group.h"
#include "data/providers/state_notifier.h"

#include <QString>

class AppContainer;

// The server tables of the users screen.
namespace AdminTables {
inline const QString users = QStringLiteral("person.user");
inline const QString roles = QStringLiteral("security.role");
inline const QString actions = QStringLiteral("security.action");
} // namespace AdminTables

using AdminUsersHolder = AdminListHolder<User>;
using AdminRolesHolder = AdminListHolder<Role>;
using AdminPermissionsHolder = AdminListHolder<ActionPermission>;

// The holders of the administration screens: the holders and services of users, roles, rights,
// sites, rooms and the server settings. Owned by the state container and reached through it; each
// holder is added here as a lazy getter (see ProviderGroup::lazy), so that new holders of this area
// never touch AppContainer itself.
class AdminProviders : public ProviderGroup
{
    Q_OBJECT
public:
    explicit AdminProviders(AppContainer* container);

    // The container that owns this group, for holders built from the container's own.
    AppContainer* container() const { return m_container; }

    // The tenant's users ("id_client = " + tenant).
    AdminUsersHolder* adminUsersProvider();
    // The tenant's roles ("id_client = " + tenant).
    AdminRolesHolder* adminRolesProvider();
    // The grantable actions: the tenant's own and the shared ones that are not deleted.
    AdminPermissionsHolder* adminPermissionsProvider();
    // Whether the users screen shows deleted users and roles; false at first, kept for the run.
    StateNotifier<bool>* adminUserShowDeletedProvider();

    // The list conditions, for a tenant.
    static QString tenantCondition(int tenant);
    static QString grantableActionsCondition(int tenant);

private:
    int _tenant() const;

    AppContainer* m_container;
    AdminUsersHolder* m_users = nullptr;
    AdminRolesHolder* m_roles = nullptr;
    AdminPermissionsHolder* m_permissions = nullptr;
    StateNotifier<bool>* m_userShowDeleted = nullptr;
};
