#include "editor_driver.h"
#include "editor_world.h"

#include "data/providers/right_sidebar_collapsed.h"
#include "data/providers/sidebar_providers.h"
#include "data/providers/tab_notifier.h"
#include "presentation/kit/edit_field.h"
#include "presentation/pages/admin/admin_users_tab.h"
#include "presentation/pages/admin/admin_users_view.h"
#include "presentation/pages/admin/user_editor_dialog.h"
#include "presentation/pages/home_page.h"
#include "presentation/widgets/quick_add/quick_entity_add_dialog.h"
#include "presentation/widgets/right_sidebar_content.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

void retype(QLineEdit* field, const QString& text)
{
    field->selectAll();
    QTest::keyClicks(field, text);
}

// A client made with the quick add of the right panel ("Créer l'entité").
class QuickAddClientDriver : public EditorDriver
{
public:
    EditorKind kind() const override { return EditorKind::quickAdd; }
    QString name() const override { return QStringLiteral("quick add client"); }

    void open(EditorWorld& world, const QString& text) override
    {
        // The search panel's toggle, as the user opens it.
        world.container().sidebars()->rightSidebarCollapsedProvider()->setState(false);
        RightSidebarContent* panel = nullptr;
        QTRY_VERIFY((panel = world.home()->findChild<RightSidebarContent*>()));
        QCOMPARE(panel->currentKind(), SearchType::client);
        panel->addButton()->click();
        QTRY_VERIFY(dialog());
        retype(dialog()->field(QStringLiteral("Prénom")), QStringLiteral("Lea"));
        correct(world, text);
    }
    void correct(EditorWorld&, const QString& text) override
    {
        retype(dialog()->field(QStringLiteral("Nom")), text);
    }
    void save(EditorWorld&) override { dialog()->createButton()->click(); }
    void retry(EditorWorld& world) override
    {
        QTRY_VERIFY(dialog() && !dialog()->isSaving());
        save(world);
    }
    void cancel(EditorWorld& world) override
    {
        world.env().dialogs().queueConfirmation(true);
        dialog()->cancelButton()->click();
    }
    bool isOpen(EditorWorld&) override { return dialog() != nullptr; }
    int rowsHolding(EditorWorld& world, const QString& text) override
    {
        return world.rowsHolding("person.contact", "lastname", text);
    }

private:
    static QuickEntityAddDialog* dialog() { return shownDialog<QuickEntityAddDialog>(); }
};

// A user of the users' administration, made with its editor ("Nouvel utilisateur").
class AdminUserDriver : public EditorDriver
{
public:
    // The editor enciphers the password with the installation's key, which the driver gives for
    // its lifetime.
    AdminUserDriver()
        : m_previousKey(qgetenv(keyVariable))
    {
        qputenv(keyVariable, "abcdefghijklmnop");
    }
    ~AdminUserDriver() override
    {
        if (m_previousKey.isEmpty())
            qunsetenv(keyVariable);
        else
            qputenv(keyVariable, m_previousKey);
    }

    EditorKind kind() const override { return EditorKind::adminEditor; }
    QString name() const override { return QStringLiteral("administration user"); }

    void open(EditorWorld& world, const QString& text) override
    {
        AppTab tab;
        tab.id = QString::fromLatin1(AdminUsersView::tabId);
        tab.title = QStringLiteral("Admin. Utilisateurs");
        tab.type = TabType::administration;
        world.container().tabProvider()->addTab(tab);
        AdminUsersView* view = nullptr;
        QTRY_VERIFY((view = world.home()->findChild<AdminUsersView*>()) && !view->isLoading()
            && !view->isRefused());
        view->usersTab()->newButton()->click();
        QTRY_VERIFY(dialog());
        retype(field(QStringLiteral("Email")), QStringLiteral("balayage@demo.local"));
        retype(dialog()->passwordField()->lineEdit(), QStringLiteral("Balayage-1"));
        retype(dialog()->confirmationField()->lineEdit(), QStringLiteral("Balayage-1"));
        correct(world, text);
    }
    void correct(EditorWorld&, const QString& text) override
    {
        retype(field(QStringLiteral("Identifiant / Nom")), text);
    }
    void save(EditorWorld&) override { dialog()->saveButton()->click(); }
    void retry(EditorWorld& world) override
    {
        QTRY_VERIFY(dialog() && !dialog()->isSaving());
        save(world);
    }
    void cancel(EditorWorld& world) override
    {
        world.env().dialogs().queueConfirmation(true);
        dialog()->cancelButton()->click();
    }
    bool isOpen(EditorWorld&) override { return dialog() != nullptr; }
    int rowsHolding(EditorWorld& world, const QString& text) override
    {
        return world.rowsHolding("person.user", "key", text);
    }

private:
    static constexpr const char* keyVariable = "AUMIRA_PASSWORD_KEY";

    static UserEditorDialog* dialog() { return shownDialog<UserEditorDialog>(); }
    static QLineEdit* field(const QString& label) { return dialog()->field(label)->lineEdit(); }

    QByteArray m_previousKey;
};

} // namespace

AUMIRA_EDITOR_DRIVER(QuickAddClientDriver)
AUMIRA_EDITOR_DRIVER(AdminUserDriver)
