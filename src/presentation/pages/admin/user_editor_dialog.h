#pragma once

#include "data/models/role.h"
#include "data/models/user.h"
#include "presentation/pages/admin/user_editor_rules.h"
#include "presentation/widgets/admin_frame/admin_editor_dialog.h"

#include <QList>

#include <optional>

class DateField;
class EditField;
class QAbstractButton;
class QAction;

// "Nouvel Utilisateur" / "Modifier Utilisateur": login, e-mail, password and its confirmation,
// validity dates, permitted hours and days, and roles, saved to "person.user". A password is
// sent only when one is typed, enciphered with the installation's key; an existing user's
// creation date is never sent.
class UserEditorDialog : public AdminEditorDialog
{
    Q_OBJECT
public:
    UserEditorDialog(AppContainer* container, std::optional<User> user, QList<Role> roles,
        QWidget* parent = nullptr);

    EditField* field(const QString& label) const;
    EditField* passwordField() const { return m_password; }
    EditField* confirmationField() const { return m_confirmation; }
    // The chip of each day name, then of each listed role, in order.
    const QList<QAbstractButton*>& dayChips() const { return m_dayChips; }
    const QList<QAbstractButton*>& roleChips() const { return m_roleChips; }
    // What the editor holds now.
    UserEditorValues values() const;

protected:
    QCoro::Task<bool> save() override;

private:
    EditField* _addField(const QString& label, const QString& text);
    QWidget* _buildDates();
    QWidget* _buildChips(const QString& caption, const QStringList& labels,
        QList<QAbstractButton*>& chips, int columns);
    void _showPasswords(bool hidden);

    std::optional<User> m_user;
    QList<Role> m_roles;
    UserEditorValues m_values;
    QList<EditField*> m_fields;
    EditField* m_password = nullptr;
    EditField* m_confirmation = nullptr;
    QAction* m_eye = nullptr;
    bool m_passwordHidden = true;
    DateField* m_startDate = nullptr;
    DateField* m_endDate = nullptr;
    QList<QAbstractButton*> m_dayChips;
    QList<QAbstractButton*> m_roleChips;
};
