/*
 * Shows the users as cards and runs their editing, deletion and restoring. showUsers filters and
 * sorts the rows and gives the grid a builder that connects each card to a coroutine, started
 * through AdminSave::run. Deleting and restoring first ask for confirmation, then share
 * _saveDeletedFlag, which saves the changed flag and invalidates the users holder. The
 * show-deleted switch works on a provider shared with the rest of the screen, so the tab does not
 * filter again by itself but waits for the next showUsers call.
 */
#include "presentation/pages/admin/admin_users_tab.h"

#include "config/themes/fixed_palette.h"
#include "data/platform/toast_host.h"
#include "data/providers/admin_frame_rules.h"
#include "data/providers/admin_providers.h"
#include "data/providers/app_container.h"
#include "presentation/kit/dialog_outcome.h"
#include "presentation/pages/admin/user_card.h"
#include "presentation/pages/admin/user_editor_dialog.h"
#include "presentation/widgets/admin_frame/admin_card_grid.h"
#include "presentation/widgets/admin_frame/admin_save.h"
#include "presentation/widgets/admin_frame/show_deleted_switch.h"
#include "presentation/widgets/shared/dialog_helper.h"
#include "presentation/widgets/shared/plain_text.h"
#include "utils/helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

AdminUsersTab::AdminUsersTab(AppContainer* container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 0, 16, 0);
    auto* titles = new QVBoxLayout;
    QLabel* title = plainTextLabel(QStringLiteral("UTILISATEURS SYSTÈME"), this);
    title->setProperty("textStyle", QStringLiteral("subtitle"));
    titles->addWidget(title);
    // The switch is given the provider, not a local flag: AdminUsersView listens to the same
    // provider and passes its state to both tabs, so this one switch also governs the deleted
    // roles.
    m_switch = new ShowDeletedSwitch(QStringLiteral("Afficher supprimés"),
        container->administration()->adminUserShowDeletedProvider(), this);
    titles->addWidget(m_switch, 0, Qt::AlignLeft);
    header->addLayout(titles, 1);
    m_new = new QPushButton(QStringLiteral("Nouvel Utilisateur"), this);
    m_new->setIcon(AppIcon::icon(AppIcon::Glyph::add, palette().color(QPalette::ButtonText)));
    header->addWidget(m_new, 0, Qt::AlignTop);
    column->addLayout(header);
    m_grid = new AdminCardGrid(
        UserCard::maxWidth, UserCard::height, QStringLiteral("Aucun utilisateur trouvé."), this);
    column->addWidget(m_grid, 1);
    // A click cannot wait for a coroutine, so the task is handed to AdminSave::run with a label
    // naming where it started.
    connect(m_new, &QPushButton::clicked, this, [this] {
        AdminSave::run(
            m_container, _showUserEditor(std::nullopt), QStringLiteral("AdminUsersTab::newUser"));
    });
}

void AdminUsersTab::showUsers(const QList<User>& users, bool showDeleted)
{
    // The login `key` is the sort value. With "zoe" and a deleted "adam", showDeleted false leaves
    // "zoe"; true gives "adam", then "zoe".
    const QList<User> shown = AdminFrameRules::visibleRows(
        users, showDeleted, [](const User& user) { return user.key; },
        [](const User& user) { return AdminFrameRules::isDeleted(user.isDeleted); });
    m_grid->setCards(shown.size(), [this, shown](qsizetype index, QWidget* parent) {
        const User& user = shown.at(index);
        auto* card = new UserCard(user, parent);
        const QString context = QStringLiteral("AdminUsersTab");
        // `user` is a reference into the list, but the capture copies the user itself, so each
        // handler acts on the row its card was built from.
        connect(card, &UserCard::editRequested, this,
            [this, user, context] { AdminSave::run(m_container, _showUserEditor(user), context); });
        connect(card, &UserCard::deleteRequested, this,
            [this, user, context] { AdminSave::run(m_container, _handleDelete(user), context); });
        connect(card, &UserCard::restoreRequested, this,
            [this, user, context] { AdminSave::run(m_container, _handleRestore(user), context); });
        return card;
    });
}

QCoro::Task<> AdminUsersTab::_showUserEditor(std::optional<User> user)
{
    // The editor gets the roles as they are when it opens. Its parent is the window rather than
    // this tab, and its result is not used here.
    const QList<Role> roles = m_container->administration()->adminRolesProvider()->rows();
    auto* editor = new UserEditorDialog(m_container, std::move(user), roles, window());
    co_await openAndAwaitResult(editor);
}

QCoro::Task<> AdminUsersTab::_handleDelete(User user)
{
    // The dialog suspends this coroutine, and the tab may be destroyed meanwhile; the QPointer
    // then turns null and the deletion stops, even if it was confirmed.
    QPointer<AdminUsersTab> self(this);
    const bool confirmed
        = co_await DialogHelper::showConfirmationDialog(this, QStringLiteral("Supprimer ?"),
            QStringLiteral("Supprimer '") + user.key + QStringLiteral("' ?"),
            QStringLiteral("Supprimer"), FixedPalette::red());
    if (!confirmed || !self)
        co_return;
    co_await _saveDeletedFlag(std::move(user), true, QStringLiteral("Supprimé"));
}

// Unlike a role, a user is restored only after a confirmation, so the same guard as in
// _handleDelete is needed.
QCoro::Task<> AdminUsersTab::_handleRestore(User user)
{
    QPointer<AdminUsersTab> self(this);
    const bool confirmed = co_await DialogHelper::showConfirmationDialog(this,
        QStringLiteral("Restaurer ?"),
        QStringLiteral("Voulez-vous réactiver l'utilisateur '") + user.key + QStringLiteral("' ?"),
        QStringLiteral("Restaurer"), FixedPalette::green());
    if (!confirmed || !self)
        co_return;
    co_await _saveDeletedFlag(std::move(user), false, QStringLiteral("Utilisateur restauré"));
}

QCoro::Task<> AdminUsersTab::_saveDeletedFlag(User user, bool deleted, QString doneText)
{
    // The base writer only: the six keys every row carries, nothing of the account itself.
    Json map = AdminFrameRules::softDeleteMap(
        user.MotherObject::toJson(), deleted, QDateTime::currentDateTime());
    AdminUsersHolder* users = m_container->administration()->adminUsersProvider();
    // Only a successful save invalidates the rows and shows the toast. `users` and `doneText` live
    // in the coroutine's frame, so this part needs no member of the tab.
    if (co_await AdminSave::saveOnce(m_container, std::move(map), AdminTables::users)) {
        users->invalidate();
        Helper::showToaster(ToasterColor::green, doneText);
    }
}
