#pragma once

#include "data/models/action_permission.h"
#include "data/models/role.h"
#include "presentation/widgets/admin_frame/admin_editor_dialog.h"

#include <QList>
#include <QStringList>

#include <optional>

class EditField;
class QCheckBox;

// "Nouveau Rôle" / "Modifier Rôle": the role's name, its description and the grantable actions
// as ticks, saved to "security.role". Ticks are kept in the order in which they were ticked,
// after the rights that the role held.
class RoleEditorDialog : public AdminEditorDialog
{
    Q_OBJECT
public:
    RoleEditorDialog(AppContainer* container, std::optional<Role> role,
        QList<ActionPermission> actions, QWidget* parent = nullptr);

    EditField* nameField() const { return m_name; }
    EditField* descriptionField() const { return m_description; }
    // The tick of each listed action, in the order shown.
    const QList<QCheckBox*>& ticks() const { return m_ticks; }
    // "Tout cocher" and "Tout décocher".
    void tickAll();
    void untickAll();

protected:
    QCoro::Task<bool> save() override;

private:
    QWidget* _buildActionList();
    void _showTicks();

    std::optional<Role> m_role;
    QList<ActionPermission> m_actions;
    QStringList m_rights;
    EditField* m_name;
    EditField* m_description;
    QList<QCheckBox*> m_ticks;
};
