/*
 * Shows the roles as cards and runs what the cards and the header button ask for. showRoles
 * filters and sorts the rows, then gives the grid a builder that wires each card's signals to a
 * coroutine started through AdminSave::run. Deleting and restoring both end in _saveDeletedFlag,
 * which saves the role with its deleted flag set or cleared and then invalidates the shared roles
 * holder. The tab does not touch its cards after a save: new ones come with the next showRoles
 * call.
 */
#include "presentation/pages/admin/admin_roles_tab.h"

#include "config/themes/fixed_palette.h"
#include "data/platform/toast_host.h"
#include "data/providers/admin_frame_rules.h"
#include "data/providers/admin_providers.h"
#include "data/providers/app_container.h"
#include "presentation/kit/dialog_outcome.h"
#include "presentation/pages/admin/role_card.h"
#include "presentation/pages/admin/role_editor_dialog.h"
#include "presentation/widgets/admin_frame/admin_card_grid.h"
#include "presentation/widgets/admin_frame/admin_save.h"
#include "presentation/widgets/shared/dialog_helper.h"
#include "presentation/widgets/shared/plain_text.h"
#include "utils/helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

AdminRolesTab::AdminRolesTab(AppContainer* container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 0, 16, 0);
    QLabel* title = plainTextLabel(QStringLiteral("RÔLES DU SYSTÈME"), this);
    title->setProperty("textStyle", QStringLiteral("subtitle"));
    header->addWidget(title, 1);
    m_new = new QPushButton(QStringLiteral("Nouveau Rôle"), this);
    m_new->setIcon(AppIcon::icon(AppIcon::Glyph::add, palette().color(QPalette::ButtonText)));
    header->addWidget(m_new);
    column->addLayout(header);
    m_grid = new AdminCardGrid(
        RoleCard::maxWidth, RoleCard::height, QStringLiteral("Aucun rôle trouvé."), this);
    column->addWidget(m_grid, 1);
    connect(m_new, &QPushButton::clicked, this, [this] {
        AdminSave::run(
            m_container, _showRoleEditor(std::nullopt), QStringLiteral("AdminRolesTab::newRole"));
    });
}

void AdminRolesTab::showRoles(const QList<Role>& roles, bool showDeleted)
{
    // With "Lecteur" and a deleted "Agent", showDeleted false leaves the card "Lecteur"; true
    // gives "Agent", then "Lecteur".
    const QList<Role> shown = AdminFrameRules::visibleRows(
        roles, showDeleted, [](const Role& role) { return role.name; },
        [](const Role& role) { return AdminFrameRules::isDeleted(role.isDeleted); });
    // The builder holds its own copy of the list, so its indexes stay valid even if the grid calls
    // it after showRoles has returned.
    m_grid->setCards(shown.size(), [this, shown](qsizetype index, QWidget* parent) {
        const Role& role = shown.at(index);
        auto* card = new RoleCard(role, parent);
        const QString context = QStringLiteral("AdminRolesTab");
        connect(card, &RoleCard::editRequested, this,
            [this, role, context] { AdminSave::run(m_container, _showRoleEditor(role), context); });
        connect(card, &RoleCard::deleteRequested, this, [this, role, context] {
            AdminSave::run(m_container, _handleDeleteRole(role), context);
        });
        connect(card, &RoleCard::restoreRequested, this, [this, role, context] {
            AdminSave::run(m_container, _handleRestoreRole(role), context);
        });
        return card;
    });
}

QCoro::Task<> AdminRolesTab::_showRoleEditor(std::optional<Role> role)
{
    // The permissions are read once, as the editor opens; an empty `role` comes from the "Nouveau
    // Rôle" button.
    const QList<ActionPermission> actions
        = m_container->administration()->adminPermissionsProvider()->rows();
    auto* editor = new RoleEditorDialog(m_container, std::move(role), actions, window());
    co_await openAndAwaitResult(editor);
}

// The role is taken by value so that the coroutine's frame keeps it while the dialog is open,
// whatever happens to the card it came from.
QCoro::Task<> AdminRolesTab::_handleDeleteRole(Role role)
{
    QPointer<AdminRolesTab> self(this);
    const bool confirmed
        = co_await DialogHelper::showConfirmationDialog(this, QStringLiteral("Supprimer ?"),
            QStringLiteral("Supprimer le rôle '") + role.name + QStringLiteral("' ?"),
            QStringLiteral("Supprimer"), FixedPalette::red());
    // The tab can be destroyed during the wait, so `self` is tested before _saveDeletedFlag reads
    // m_container.
    if (!confirmed || !self)
        co_return;
    co_await _saveDeletedFlag(std::move(role), true, QStringLiteral("Rôle supprimé"));
}

// Restoring asks nothing first, so there is no wait here that would call for a QPointer guard.
QCoro::Task<> AdminRolesTab::_handleRestoreRole(Role role)
{
    co_await _saveDeletedFlag(std::move(role), false, QStringLiteral("Rôle restauré"));
}

QCoro::Task<> AdminRolesTab::_saveDeletedFlag(Role role, bool deleted, QString doneText)
{
    Json map = AdminFrameRules::softDeleteMap(role.toJson(), deleted, QDateTime::currentDateTime());
    // The holder is fetched before the wait, so nothing after it reads a member of the tab, which
    // may be gone by then. If the save returns false, the rows stay as they are and no success
    // toast appears.
    AdminRolesHolder* roles = m_container->administration()->adminRolesProvider();
    if (co_await AdminSave::saveOnce(m_container, std::move(map), AdminTables::roles)) {
        roles->invalidate();
        Helper::showToaster(ToasterColor::green, doneText);
    }
}
