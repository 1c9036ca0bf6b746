#pragma once

#include <QWidget>

class AdminAppBar;
class AdminRolesTab;
class AdminUsersTab;
class AppContainer;
class QStackedWidget;
class QTabWidget;

// The users screen (tab "admin_users"): "Administration des Accès" with the tabs
// "Utilisateurs" and "Rôles & Droits". Only a signed-in administrator (a role "Admin" in use)
// sees it, as only an administrator may write users, roles and rights; anyone else, the holder
// of the drawer's right "menu.users.management" included, sees the refusal page. It watches the
// users, roles and grantable actions while it lives and shows a progress indicator while any of
// them loads; the refresh button loads all three again.
class AdminUsersView : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char* tabId = "admin_users";

    explicit AdminUsersView(AppContainer* container, QWidget* parent = nullptr);
    ~AdminUsersView() override;

    // Whether the screen shows the refusal page.
    bool isRefused() const { return m_refused; }
    // Whether the progress indicator is shown in place of the tabs.
    bool isLoading() const;
    AdminAppBar* appBar() const { return m_appBar; }
    QTabWidget* tabs() const { return m_tabs; }
    AdminUsersTab* usersTab() const { return m_usersTab; }
    AdminRolesTab* rolesTab() const { return m_rolesTab; }

private:
    void _buildRefusal();
    void _buildScreen();
    void _update();
    void _reportFailures();

    AppContainer* m_container;
    bool m_refused = false;
    QStackedWidget* m_stack = nullptr;
    AdminAppBar* m_appBar = nullptr;
    QTabWidget* m_tabs = nullptr;
    AdminUsersTab* m_usersTab = nullptr;
    AdminRolesTab* m_rolesTab = nullptr;
    // Whether each list's failure has been told already (users, roles, actions).
    bool m_told[3] = { false, false, false };
};
