#pragma once

#include "data/models/role.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class AdminCardGrid;
class AppContainer;
class QPushButton;

// The roles tab of the users screen, "Rôles & Droits": "RÔLES DU SYSTÈME", the button
// "Nouveau Rôle" and the roles as cards sorted by name; deleted roles follow the users tab's
// switch. It opens the role editor, deletes roles (after a confirmation) and restores them.
class AdminRolesTab : public QWidget
{
    Q_OBJECT
public:
    explicit AdminRolesTab(AppContainer* container, QWidget* parent = nullptr);

    // Shows `roles`, the deleted ones only when `showDeleted`.
    void showRoles(const QList<Role>& roles, bool showDeleted);

    AdminCardGrid* grid() const { return m_grid; }
    QPushButton* newButton() const { return m_new; }

    QCoro::Task<> _showRoleEditor(std::optional<Role> role);
    QCoro::Task<> _handleDeleteRole(Role role);
    QCoro::Task<> _handleRestoreRole(Role role);

private:
    QCoro::Task<> _saveDeletedFlag(Role role, bool deleted, QString doneText);

    AppContainer* m_container;
    QPushButton* m_new;
    AdminCardGrid* m_grid;
};
