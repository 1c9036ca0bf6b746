#pragma once

#include "data/models/user.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class AdminCardGrid;
class AppContainer;
class QPushButton;
class ShowDeletedSwitch;

// The users tab of the users screen: "UTILISATEURS SYSTÈME", the show-deleted switch, the
// button "Nouvel Utilisateur" and the users as cards sorted by login. It opens the user editor
// and deletes and restores users (each with its confirmation).
class AdminUsersTab : public QWidget
{
    Q_OBJECT
public:
    explicit AdminUsersTab(AppContainer* container, QWidget* parent = nullptr);

    // Shows `users`, the deleted ones only when `showDeleted`.
    void showUsers(const QList<User>& users, bool showDeleted);

    AdminCardGrid* grid() const { return m_grid; }
    ShowDeletedSwitch* showDeletedSwitch() const { return m_switch; }
    QPushButton* newButton() const { return m_new; }

    QCoro::Task<> _showUserEditor(std::optional<User> user);
    QCoro::Task<> _handleDelete(User user);
    QCoro::Task<> _handleRestore(User user);

private:
    QCoro::Task<> _saveDeletedFlag(User user, bool deleted, QString doneText);

    AppContainer* m_container;
    ShowDeletedSwitch* m_switch;
    QPushButton* m_new;
    AdminCardGrid* m_grid;
};
