/*
 * Hosts the users and roles tabs and feeds them from the shared holders, for administrators only;
 * anyone else gets the refusal page and no holder is watched. The constructor builds the widgets,
 * connects the holders to _update and then starts watching; the destructor undoes this in reverse.
 * Each change runs _update, which reports new failures, shows the progress page while a holder is
 * loading, and otherwise hands the rows and the show-deleted flag to both tabs.
 */
#include "presentation/pages/admin/admin_users_view.h"

#include "data/providers/admin_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/locale_notifier.h"
#include "data/providers/signed_in_session.h"
#include "presentation/pages/admin/admin_roles_tab.h"
#include "presentation/pages/admin/admin_users_tab.h"
#include "presentation/widgets/admin_frame/admin_app_bar.h"
#include "presentation/widgets/admin_frame/admin_save.h"
#include "presentation/widgets/admin_frame/admin_screen_pages.h"

#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// With nobody signed in the optional is empty and the answer is false, so the view is refused.
bool isAdministrator(AppContainer* container)
{
    const std::optional<User>& user = container->signedInSession()->signedInUser();
    return user && user->isAdmin();
}
} // namespace

AdminUsersView::AdminUsersView(AppContainer* container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    // The right is checked once, at construction; a view built as refused stays so.
    if (!isAdministrator(container)) {
        _buildRefusal();
        return;
    }
    _buildScreen();
    AdminProviders* admin = container->administration();
    for (NotifierBase* holder : std::initializer_list<NotifierBase*> { admin->adminUsersProvider(),
             admin->adminRolesProvider(), admin->adminPermissionsProvider(),
             admin->adminUserShowDeletedProvider() })
        connect(holder, &NotifierBase::changed, this, &AdminUsersView::_update);
    // The cards' translated texts (days, rights) follow a new language.
    connect(
        container->currentLocaleProvider(), &NotifierBase::changed, this, &AdminUsersView::_update);
    // Watching starts after the widgets exist and the signals are connected, so a change raised by
    // watch() can already run _update safely.
    admin->adminUsersProvider()->watch();
    admin->adminRolesProvider()->watch();
    admin->adminPermissionsProvider()->watch();
    // Sets the first page even when no holder has signalled a change, for instance when the rows
    // were already loaded.
    _update();
}

AdminUsersView::~AdminUsersView()
{
    // A refused view never called watch(), so it has nothing to give back.
    if (m_refused)
        return;
    AdminProviders* admin = m_container->administration();
    // The holders drop their rows as the screen goes; nothing of this view hears it.
    disconnect(admin->adminUsersProvider(), nullptr, this, nullptr);
    disconnect(admin->adminRolesProvider(), nullptr, this, nullptr);
    disconnect(admin->adminPermissionsProvider(), nullptr, this, nullptr);
    // One unwatch for each watch in the constructor, after the disconnects, so that no change runs
    // _update on a view being destroyed.
    admin->adminUsersProvider()->unwatch();
    admin->adminRolesProvider()->unwatch();
    admin->adminPermissionsProvider()->unwatch();
}

bool AdminUsersView::isLoading() const
{
    // The stack is tested first because a refused view never builds one; it then counts as not
    // loading.
    return m_stack && m_stack->currentIndex() == 0;
}

void AdminUsersView::_buildRefusal()
{
    m_refused = true;
    AdminScreenPages::buildRefusal(this);
}

void AdminUsersView::_buildScreen()
{
    m_stack = AdminScreenPages::buildStack(this, false);

    auto* screen = new QWidget(m_stack);
    auto* screenColumn = new QVBoxLayout(screen);
    screenColumn->setContentsMargins(0, 0, 0, 0);
    m_appBar = new AdminAppBar(QStringLiteral("Administration des Accès"),
        m_container->tabProvider(), QString::fromLatin1(tabId), screen);
    QToolButton* refresh
        = m_appBar->addAction(AppIcon::Glyph::restore, QStringLiteral("Rafraîchir les données"));
    // The button only invalidates the three holders; the pages follow through their change signals
    // and _update.
    connect(refresh, &QToolButton::clicked, this, [this] {
        AdminProviders* admin = m_container->administration();
        admin->adminUsersProvider()->invalidate();
        admin->adminRolesProvider()->invalidate();
        admin->adminPermissionsProvider()->invalidate();
    });
    screenColumn->addWidget(m_appBar);
    m_tabs = new QTabWidget(screen);
    // Tabs that do not fit the strip are reached by its arrows, whatever the style prefers.
    m_tabs->setUsesScrollButtons(true);
    m_usersTab = new AdminUsersTab(m_container, m_tabs);
    m_rolesTab = new AdminRolesTab(m_container, m_tabs);
    m_tabs->addTab(m_usersTab,
        AppIcon::icon(AppIcon::Glyph::person, palette().color(QPalette::WindowText)),
        QStringLiteral("Utilisateurs"));
    // The doubled ampersand shows as a single "&"; a lone one would mark a keyboard shortcut.
    m_tabs->addTab(m_rolesTab,
        AppIcon::icon(AppIcon::Glyph::adminPanel, palette().color(QPalette::WindowText)),
        QStringLiteral("Rôles && Droits"));
    screenColumn->addWidget(m_tabs, 1);
    // The screen must land at index 1, after the progress page at 0, since _update and isLoading
    // use these numbers.
    m_stack->addWidget(screen);
}

void AdminUsersView::_update()
{
    AdminProviders* admin = m_container->administration();
    AdminUsersHolder* users = admin->adminUsersProvider();
    AdminRolesHolder* roles = admin->adminRolesProvider();
    AdminPermissionsHolder* actions = admin->adminPermissionsProvider();
    // Runs before the loading test, so one holder's failure is told even while another is still
    // loading.
    _reportFailures();
    // One loading holder is enough to hide both tabs; their cards stay untouched until all three
    // are done.
    if (users->state().isLoading() || roles->state().isLoading() || actions->state().isLoading()) {
        m_stack->setCurrentIndex(0);
        return;
    }
    const bool showDeleted = admin->adminUserShowDeletedProvider()->state();
    m_usersTab->showUsers(users->rows(), showDeleted);
    m_rolesTab->showRoles(roles->rows(), showDeleted);
    m_stack->setCurrentIndex(1);
}

void AdminUsersView::_reportFailures()
{
    AdminProviders* admin = m_container->administration();
    const bool failed[3] = { admin->adminUsersProvider()->state().hasError(),
        admin->adminRolesProvider()->state().hasError(),
        admin->adminPermissionsProvider()->state().hasError() };
    const QString texts[3] = {
        failed[0] ? admin->adminUsersProvider()->state().error() : QString(),
        failed[1] ? admin->adminRolesProvider()->state().error() : QString(),
        failed[2] ? admin->adminPermissionsProvider()->state().error() : QString(),
    };
    for (int index = 0; index < 3; ++index) {
        // Tells a failure only when it begins, as _update also runs for the switch and the
        // language. Failed, failed, fine, failed over four updates gives two reports, at the first
        // and the fourth.
        if (failed[index] && !m_told[index])
            AdminSave::reportFailure(m_container, QStringLiteral("AdminUsersView"), texts[index]);
        m_told[index] = failed[index];
    }
}
