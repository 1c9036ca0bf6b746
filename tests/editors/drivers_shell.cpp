/*
 * Drives three editors from outside their code: the right panel's quick add, the administration's
 * user editor and the settings' value dialog. Each driver looks its dialog up by type at every
 * step instead of keeping a pointer, so typing and saving need that dialog on show. In each,
 * open() ends through correct(), which puts the sweep's text in the main field, and retry() waits
 * for the earlier write to end before it calls save(). The first two retry in the dialog still on
 * show, while the preferences driver opens a new one and types the remembered text again.
 */
#include "editor_driver.h"
#include "editor_world.h"

#include "await_task.h"

#include "data/models/ordered_text_map.h"
#include "data/providers/right_sidebar_collapsed.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/sidebar_providers.h"
#include "data/providers/tab_notifier.h"
#include "presentation/kit/edit_field.h"
#include "presentation/pages/admin/admin_users_tab.h"
#include "presentation/pages/admin/admin_users_view.h"
#include "presentation/pages/admin/user_editor_dialog.h"
#include "presentation/pages/home_page.h"
#include "presentation/pages/settings/setting_value_dialog.h"
#include "presentation/pages/settings_page.h"
#include "presentation/widgets/quick_add/quick_entity_add_dialog.h"
#include "presentation/widgets/right_sidebar_content.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

void retype(QLineEdit* field, const QString& text)
{
    // The selection makes the typed keys replace the content: "Martin" retyped as "Durand" gives
    // "Durand", not both. An empty text sends no key, so the old content would stay.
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
        // The panel is looked for again on each pass until it exists; on a timeout the macro
        // returns from open(), so the lines below never meet a null panel.
        QTRY_VERIFY((panel = world.home()->findChild<RightSidebarContent*>()));
        QCOMPARE(panel->currentKind(), SearchType::client);
        panel->addButton()->click();
        QTRY_VERIFY(dialog());
        // Typed once, here: correct() touches "Nom" alone, so this value stays through corrections
        // and retries.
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
        // The null check comes first, so a dialog that has closed fails the test here instead of
        // being dereferenced.
        QTRY_VERIFY(dialog() && !dialog()->isSaving());
        save(world);
    }
    void cancel(EditorWorld& world) override
    {
        // Queued before the click, so that the answer is ready if the click itself asks the
        // question.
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
        // The member initializer has already read the former value by now. The environment belongs
        // to the whole process, so two of these drivers alive together must end in the reverse
        // order of their creation.
        qputenv(keyVariable, "abcdefghijklmnop");
    }
    ~AdminUserDriver() override
    {
        // qgetenv gives an empty array for an unset variable and for an empty one, so both end up
        // unset.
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
        // The view is sought anew on each pass and its state read only once it is found; a view
        // that stays refused runs into the timeout.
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
        // What is typed under "Identifiant / Nom" is counted in the "key" column.
        return world.rowsHolding("person.user", "key", text);
    }

private:
    static constexpr const char* keyVariable = "AUMIRA_PASSWORD_KEY";

    static UserEditorDialog* dialog() { return shownDialog<UserEditorDialog>(); }
    static QLineEdit* field(const QString& label) { return dialog()->field(label)->lineEdit(); }

    QByteArray m_previousKey;
};

// A preference changed in the settings' view: its value dialog closes at once and the change is
// written to the user's preferences row. The sweep's text goes to a setting of its own, which the
// sign-in and the lock leave alone.
class PreferencesDriver : public EditorDriver
{
public:
    EditorKind kind() const override { return EditorKind::preferences; }
    QString name() const override { return QStringLiteral("preferences"); }
    bool holdsTypedWork() const override { return false; }

    void open(EditorWorld& world, const QString& text) override
    {
        SettingsNotifier2* settings = world.container().appSettingsProvider();
        OrderedTextMap placed;
        // Gives the setting a placeholder value first, so that the view has an entry whose edit
        // button correct() can press.
        placed.insert(key, QStringLiteral("-"));
        awaitTask(settings->saveSettingsLocalServer(placed));
        QTRY_VERIFY(!settings->isWriting());
        AppTab tab;
        tab.id = QStringLiteral("settings");
        tab.title = QStringLiteral("Paramètres");
        tab.type = TabType::configuration;
        world.container().tabProvider()->addTab(tab);
        correct(world, text);
    }
    void correct(EditorWorld& world, const QString& text) override
    {
        // A dialog already on show is reused; after a submit there is none, and the button named
        // "edit:balayage.note" opens another.
        if (!dialog()) {
            QToolButton* edit = nullptr;
            QTRY_VERIFY(view(world)
                && (edit = view(world)->findChild<QToolButton*>(QStringLiteral("edit:") + key)));
            edit->click();
            QTRY_VERIFY(dialog());
        }
        // Kept because the dialog is gone when retry() needs the text. retry() passes m_text
        // itself, and assigning it to itself changes nothing.
        m_text = text;
        retype(dialog()->field(), text);
    }
    void save(EditorWorld&) override { dialog()->submit(); }
    void retry(EditorWorld& world) override
    {
        // An earlier write must end first, so that isOpen() then reflects the new attempt.
        QTRY_VERIFY(!world.container().appSettingsProvider()->isWriting());
        correct(world, m_text);
        save(world);
    }
    // The dialog is gone once the change is sent: the user closes the settings' view.
    void cancel(EditorWorld& world) override { view(world)->closeButton()->click(); }
    bool isOpen(EditorWorld& world) override
    {
        // The view may not exist yet, hence the null check before its saving state is read.
        return dialog() || (view(world) && view(world)->isSaving());
    }
    int rowsHolding(EditorWorld& world, const QString& text) override
    {
        return world.rowsHolding("public.settings", "text", text);
    }

private:
    static constexpr auto key = QLatin1String("balayage.note");

    static SettingValueDialog* dialog() { return shownDialog<SettingValueDialog>(); }
    static SettingsView* view(EditorWorld& world)
    {
        return world.home()->findChild<SettingsView*>();
    }

    QString m_text;
};

} // namespace

// Each registration stores a factory during static initialization and creates no driver, so the
// password key is set only while an AdminUserDriver exists. The order within this file is kept;
// the language fixes none between source files.
AUMIRA_EDITOR_DRIVER(QuickAddClientDriver)
AUMIRA_EDITOR_DRIVER(AdminUserDriver)
AUMIRA_EDITOR_DRIVER(PreferencesDriver)
