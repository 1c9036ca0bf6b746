#pragma once

#include "data/models/action_permission.h"
#include "data/models/day_type.h"
#include "data/models/role.h"
#include "data/models/type_period.h"
#include "data/models/user.h"
#include "data/providers/admin_list_holder.h"
#include "data/providers/provider_group.h"
#include "data/providers/state_notifier.h"

#include <QString>

#include <optional>

class AppContainer;

// The server tables of the users screen.
namespace AdminTables {
inline const QString users = QStringLiteral("person.user");
inline const QString roles = QStringLiteral("security.role");
inline const QString actions = QStringLiteral("security.action");
inline const QString dayTypes = QStringLiteral("agenda.day");
inline const QString periodTypes = QStringLiteral("agenda.type_periode");
inline const QString types = QStringLiteral("public.type");
inline const QString statuses = QStringLiteral("public.status");
inline const QString categories = QStringLiteral("public.category");
inline const QString sites = QStringLiteral("location.site");
inline const QString rooms = QStringLiteral("location.local");
} // namespace AdminTables

using AdminUsersHolder = AdminListHolder<User>;
using AdminRolesHolder = AdminListHolder<Role>;
using AdminPermissionsHolder = AdminListHolder<ActionPermission>;
using AdminDayTypesHolder = AdminListHolder<DayType>;
using AdminPeriodTypesHolder = AdminListHolder<TypePeriod>;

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
    // The tenant's day types ("id_client = " + tenant).
    AdminDayTypesHolder* adminDayTypesProvider();
    // The tenant's period types ("id_client = " + tenant).
    AdminPeriodTypesHolder* adminPeriodTypesProvider();
    // Whether both tabs of the agenda templates screen show deleted rows; false at first, kept
    // for the run.
    StateNotifier<bool>* adminAgendaShowDeletedProvider();
    // The reference data screen's choices, kept for the run: the resource code ("person" at
    // first), the switches "Génériques" and "Supprimés" (off), the tab last tapped (0) and the
    // site whose rooms are shown (none: the first site).
    StateNotifier<QString>* adminSelectedResourceProvider();
    StateNotifier<bool>* adminShowGlobalDataProvider();
    StateNotifier<bool>* adminShowDeletedDataProvider();
    StateNotifier<int>* adminActiveTabIndexProvider();
    StateNotifier<std::optional<int>>* adminSelectedSiteForLocalsProvider();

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
    AdminDayTypesHolder* m_dayTypes = nullptr;
    AdminPeriodTypesHolder* m_periodTypes = nullptr;
    StateNotifier<bool>* m_agendaShowDeleted = nullptr;
    StateNotifier<QString>* m_selectedResource = nullptr;
    StateNotifier<bool>* m_showGlobalData = nullptr;
    StateNotifier<bool>* m_showDeletedData = nullptr;
    StateNotifier<int>* m_activeTabIndex = nullptr;
    StateNotifier<std::optional<int>>* m_selectedSite = nullptr;
};
