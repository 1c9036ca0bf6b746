/*
 * Creates the holders of the administration screens on first use and gives each list the query
 * that fills it. A getter only builds the holder: the request goes out when a first view calls
 * watch(), or on invalidate() while one is watching. The tenant is read from the signed-in session
 * inside the load function, so each load uses the tenant of that moment.
 */
#include "data/providers/admin_providers.h"

#include "data/providers/app_container.h"
#include "data/providers/signed_in_session.h"
#include "data/services/api_service.h"

AdminProviders::AdminProviders(AppContainer* container)
    : ProviderGroup(container)
    , m_container(container)
{ }

AdminUsersHolder* AdminProviders::adminUsersProvider()
{
    return lazy(m_users, [this] {
        return new AdminUsersHolder(
            [this] {
                // The condition does not filter on is_deleted, because the screen has a switch
                // that shows deleted users.
                return m_container->apiServiceProvider()->getListObject<User>(AdminTables::users,
                    tenantCondition(_tenant()),
                    [](const Json& row) { return std::optional<User>(User::fromJson(row)); });
            },
            this);
    });
}

AdminRolesHolder* AdminProviders::adminRolesProvider()
{
    return lazy(m_roles, [this] {
        return new AdminRolesHolder(
            [this] {
                return m_container->apiServiceProvider()->getListObject<Role>(AdminTables::roles,
                    tenantCondition(_tenant()),
                    [](const Json& row) { return std::optional<Role>(Role::fromJson(row)); });
            },
            this);
    });
}

AdminPermissionsHolder* AdminProviders::adminPermissionsProvider()
{
    return lazy(m_permissions, [this] {
        return new AdminPermissionsHolder(
            [this] {
                return m_container->apiServiceProvider()->getListObject<ActionPermission>(
                    AdminTables::actions, grantableActionsCondition(_tenant()),
                    [](const Json& row) {
                        return std::optional<ActionPermission>(ActionPermission::fromJson(row));
                    });
            },
            this);
    });
}

StateNotifier<bool>* AdminProviders::adminUserShowDeletedProvider()
{
    return lazy(m_userShowDeleted, [this] { return new StateNotifier<bool>(false, this); });
}

QString AdminProviders::tenantCondition(int tenant)
{
    return QStringLiteral("id_client = ") + QString::number(tenant);
}

// Tenant 7 gives "(id_client = 7 or id_client = 0) and is_deleted = 0". The parentheses matter
// because "and" binds tighter than "or": without them the tenant's own deleted actions would be
// listed too.
QString AdminProviders::grantableActionsCondition(int tenant)
{
    // Only the tenant's own actions and the shared catalogue: never another tenant's.
    return QStringLiteral("(id_client = %1 or id_client = 0) and is_deleted = 0").arg(tenant);
}

int AdminProviders::_tenant() const
{
    return m_container->signedInSession()->clientId();
}
