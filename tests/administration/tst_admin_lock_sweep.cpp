/*
 * Walks the administration screens through a lost session and back, with one table of fills as the
 * only part that knows the individual editors. administrationTabs gives the screens,
 * creationButtons and buttonNamed the buttons, and shownAdminEditor the dialog that a click
 * opened. The dialog's class name picks the EditorFill, which types the values and returns them as
 * TypedFields for the comparison after the new sign-in. rowsHolding then counts rows directly in
 * the test server's store. The reference rows must be seeded before the screens are built, and
 * each editor must be gone before the next button is pressed, since the search takes the first one
 * visible.
 */
#include "admin_fixture.h"
#include "signed_in_client.h"
#include "test_registry.h"

#include "data/platform/toast_host.h"
#include "data/providers/admin_providers.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/rdv_notifier.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/session_lock.h"
#include "data/providers/unsaved_work.h"
#include "presentation/kit/edit_field.h"
#include "presentation/pages/admin/category_editor_dialog.h"
#include "presentation/pages/admin/day_type_editor_dialog.h"
#include "presentation/pages/admin/local_editor_dialog.h"
#include "presentation/pages/admin/named_item_editor_dialog.h"
#include "presentation/pages/admin/period_type_editor_dialog.h"
#include "presentation/pages/admin/role_editor_dialog.h"
#include "presentation/pages/admin/site_editor_dialog.h"
#include "presentation/pages/admin/user_editor_dialog.h"
#include "presentation/pages/tab_view_factory.h"
#include "presentation/widgets/admin_frame/admin_editor_dialog.h"
#include "presentation/widgets/home_drawer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>

namespace {

// Where the refusal is first met: at the editor's own save, or before it, on the agenda's load.
enum class AdminRefusal { atTheSave, atTheAgendaLoad };

// A field of an editor and what was typed in it.
struct TypedField
{
    // Becomes null if the editor is destroyed while the session is lost, so the test can report
    // that instead of reading a dead field.
    QPointer<QLineEdit> field;
    QString text;
};

// Types like a user: the field's text replaced by `text`.
TypedField typeInEditor(EditField* field, const QString& text)
{
    // Selecting and inserting counts as an edit and leaves the field marked as modified, whereas
    // setText() would reset that mark.
    QLineEdit* edit = field->lineEdit();
    edit->setFocus();
    edit->selectAll();
    edit->insert(text);
    // Returns the text that was asked for, not what the field now holds, so a field that altered
    // its input fails the later comparison.
    return { edit, text };
}

// What each editor of the administration screens needs typed to be saved, `name` in the field
// that names the row. An editor that a screen opens and that has no entry here fails the sweep.
using EditorFill = std::function<QList<TypedField>(QDialog*, const QString& name)>;

// Each key must be exactly the className() of its dialog: the lookup goes by that name, and the
// static_casts inside rely on nothing else. A renamed dialog class needs its key renamed too. The
// map is built on the first call and shared by the later ones.
const std::map<QString, EditorFill>& editorFills()
{
    static const std::map<QString, EditorFill> fills {
        { QStringLiteral("UserEditorDialog"),
            [](QDialog* dialog, const QString& name) {
                auto* editor = static_cast<UserEditorDialog*>(dialog);
                // A braced list is evaluated from left to right, so the fields are typed in the
                // order written. The password and its confirmation get the same text.
                QList<TypedField> typed {
                    typeInEditor(editor->field(QStringLiteral("Identifiant / Nom")), name),
                    typeInEditor(editor->field(QStringLiteral("Email")),
                        QStringLiteral("garde.verrou@example.org")),
                    typeInEditor(editor->passwordField(), QStringLiteral("n0uveau!")),
                    typeInEditor(editor->confirmationField(), QStringLiteral("n0uveau!")),
                };
                // The chip is no text field, so it is not among the values compared after the
                // sign-in. first() needs at least one chip, and therefore at least one role to
                // offer.
                editor->roleChips().first()->click();
                return typed;
            } },
        { QStringLiteral("RoleEditorDialog"),
            [](QDialog* dialog, const QString& name) {
                auto* editor = static_cast<RoleEditorDialog*>(dialog);
                return QList<TypedField> { typeInEditor(editor->nameField(), name),
                    typeInEditor(editor->descriptionField(), QStringLiteral("Accès du soir")) };
            } },
        { QStringLiteral("NamedItemEditorDialog"),
            [](QDialog* dialog, const QString& name) {
                auto* editor = static_cast<NamedItemEditorDialog*>(dialog);
                return QList<TypedField> { typeInEditor(editor->nameFrField(), name) };
            } },
        { QStringLiteral("CategoryEditorDialog"),
            [](QDialog* dialog, const QString& name) {
                auto* editor = static_cast<CategoryEditorDialog*>(dialog);
                return QList<TypedField> { typeInEditor(editor->nameField(), name),
                    typeInEditor(editor->descriptionField(), QStringLiteral("Sous-sol")) };
            } },
        { QStringLiteral("SiteEditorDialog"),
            [](QDialog* dialog, const QString& name) {
                auto* editor = static_cast<SiteEditorDialog*>(dialog);
                return QList<TypedField> {
                    typeInEditor(editor->field(QStringLiteral("Nom du Site")), name),
                    typeInEditor(editor->field(QStringLiteral("Ville")), QStringLiteral("Québec"))
                };
            } },
        { QStringLiteral("LocalEditorDialog"),
            [](QDialog* dialog, const QString& name) {
                auto* editor = static_cast<LocalEditorDialog*>(dialog);
                return QList<TypedField> { typeInEditor(editor->nameField(), name),
                    typeInEditor(editor->noteField(), QStringLiteral("Clé au bureau")) };
            } },
        { QStringLiteral("DayTypeEditorDialog"),
            [](QDialog* dialog, const QString& name) {
                auto* editor = static_cast<DayTypeEditorDialog*>(dialog);
                // The time is typed in full because the field's text is later compared character
                // for character.
                return QList<TypedField> { typeInEditor(editor->nameField(), name),
                    typeInEditor(editor->startField(), QStringLiteral("07:30")),
                    typeInEditor(editor->noteField(), QStringLiteral("Ouverture tôt")) };
            } },
        { QStringLiteral("PeriodTypeEditorDialog"),
            [](QDialog* dialog, const QString& name) {
                auto* editor = static_cast<PeriodTypeEditorDialog*>(dialog);
                return QList<TypedField> { typeInEditor(editor->nameField(), name),
                    typeInEditor(editor->noteField(), QStringLiteral("Sans rendez-vous")) };
            } },
    };
    return fills;
}

// The screens of the drawer's administration entries, as a user holding every right sees them.
QList<AppTab> administrationTabs()
{
    QList<AppTab> tabs;
    for (const DrawerEntry& entry : HomeDrawer::entriesFor([](const QString&) { return true; })) {
        // The kind is tested first, so `tab` is read only on entries that are tabs.
        if (entry.kind == DrawerEntry::Kind::tab && entry.tab.type == TabType::administration)
            tabs.append(entry.tab);
    }
    return tabs;
}

// The texts of the buttons of `page` that create a row ("Ajouter …", "Nouveau …").
QStringList creationButtons(QWidget* page)
{
    QStringList texts;
    for (QPushButton* button : page->findChildren<QPushButton*>()) {
        const QString text = button->text();
        // Hidden buttons are left out, so the page must be the current one when this is called.
        // "Nouv" takes in "Nouveau", "Nouvel" and "Nouvelle" alike. The texts are returned, not
        // the buttons, so the list stays usable if the page makes its buttons anew after a save.
        if (button->isVisible() && button->isEnabled()
            && (text.startsWith(QStringLiteral("Ajouter"))
                || text.startsWith(QStringLiteral("Nouv"))))
            texts.append(text);
    }
    return texts;
}

// Returns the first visible button with exactly this text, or null. Two buttons of the same text
// on one page would both lead to the first.
QPushButton* buttonNamed(QWidget* page, const QString& text)
{
    for (QPushButton* button : page->findChildren<QPushButton*>()) {
        if (button->isVisible() && button->text() == text)
            return button;
    }
    return nullptr;
}

// Returns null while no editor is up, which lets the caller poll it until the click has taken
// effect. inherits() compares class names along the whole chain, so each subclass of the common
// editor dialog is found.
QDialog* shownAdminEditor()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (dialog && dialog->isVisible() && dialog->inherits("AdminEditorDialog"))
            return dialog;
    }
    return nullptr;
}

// How many rows of the administration tables hold `text` in one of their fields.
int rowsHolding(AdminFixture& fixture, const QString& text)
{
    const std::string wanted = text.toStdString();
    int rows = 0;
    // A row saved to a table that is not listed here would count as not stored, so an editor
    // writing elsewhere needs its table added.
    for (const QString& table : { AdminTables::users, AdminTables::roles, AdminTables::types,
             AdminTables::statuses, AdminTables::categories, AdminTables::sites, AdminTables::rooms,
             AdminTables::dayTypes, AdminTables::periodTypes }) {
        for (const Json& row :
            fixture.server().store().list(table.toStdString(), std::nullopt, {}, std::nullopt)) {
            bool holds = false;
            // Only a string field equal to the whole text matches; a longer text that contains it
            // does not. The flag makes a row with the text in two fields count once.
            for (const auto& [key, value] : row.items())
                holds = holds || (value.is_string() && value.get<std::string>() == wanted);
            rows += holds ? 1 : 0;
        }
    }
    return rows;
}

// A site (so that rooms can be added to it), a site type and a room type.
void seedAdminReference(AdminFixture& fixture)
{
    // Rows go straight into the store, without a call to the server. The two types differ in their
    // `resource`, one for sites and one for rooms.
    testserver::RowStore& store = fixture.server().store();
    const int tenant = AdminFixture::tenant;
    store.insert("location.site",
        { { "id", 1 }, { "id_client", tenant }, { "is_deleted", 0 }, { "name", "Principal" },
            { "is_default", 1 }, { "is_rdv", 1 } });
    store.insert("public.type",
        { { "id", 5 }, { "id_client", tenant }, { "is_deleted", 0 }, { "resource", "site" },
            { "name_fr", "Cabinet" }, { "color", "#123456" } });
    store.insert("public.type",
        { { "id", 6 }, { "id_client", tenant }, { "is_deleted", 0 }, { "resource", "local" },
            { "name_fr", "Salle" }, { "color", "#123456" } });
    ReferenceDataNotifier* reference
        = fixture.container().records()->referenceDataNotifierProvider();
    // The provider does not see rows inserted behind it, so it is told to read again before any
    // screen uses it.
    reference->invalidate();
    // Both conditions are needed: a load that ended without a bundle keeps the wait going until
    // its time runs out. Running out only prints a warning, and the test goes on.
    if (!QTest::qWaitFor(
            [reference] { return !reference->state().isLoading && reference->state().bundle; },
            TestWaits::receiptMs))
        qWarning("The reference data did not load in time");
}

} // namespace

// Lets the enum be the type of a test data column. The macro has to stand outside any namespace,
// which is why it is not next to the enum.
Q_DECLARE_METATYPE(AdminRefusal)

// Every editor that the administration screens open, found through the drawer's screens and
// their creation buttons: values typed, the token refused (the server forgets the session) at the
// editor's save or first on the agenda's load; the window locks, the editor keeps its values, and
// the same user signing in again finds them there; one save then stores the row, once.
class TestAdminLockSweep : public QObject
{
    Q_OBJECT

private slots:
    void typedWorkOutlivesTheRefusedToken_data()
    {
        QTest::addColumn<AdminRefusal>("first");
        // The editor's own save carries the dead token, so the refusal arrives as the answer to
        // the very call that was to store the row.
        QTest::newRow("refused at the save") << AdminRefusal::atTheSave;
        // The refusal comes from a load that has nothing to do with the open editor, which must
        // keep its values all the same.
        QTest::newRow("refused on the agenda's load") << AdminRefusal::atTheAgendaLoad;
    }

    // One fixture serves the whole walk, so each round has to end signed in, unlocked, with its
    // editor closed and no unsaved work left. The checks at the end of a round establish this for
    // the next one.
    void typedWorkOutlivesTheRefusedToken()
    {
        QFETCH(AdminRefusal, first);
        AdminFixture fixture;
        seedAdminReference(fixture);
        AppContainer& app = fixture.container();
        SessionLock* lock = app.sessionLock();
        const TabViewFactory factory = TabViewFactory::standard();
        QStringList met;
        int opened = 0;
        for (const AppTab& tab : administrationTabs()) {
            // Built without a parent, so the pointer owns the screen and destroys it before the
            // next entry's screen is built.
            const std::unique_ptr<QWidget> screen(factory.build(&app, tab, nullptr));
            screen->resize(1200, 900);
            screen->show();
            QTabWidget* tabs = screen->findChild<QTabWidget*>();
            QVERIFY2(tabs, qPrintable(tab.id));
            QTRY_VERIFY2_WITH_TIMEOUT(tabs->isVisible(), qPrintable(tab.id), TestWaits::receiptMs);
            for (int index = 0; index < tabs->count(); ++index) {
                // The pages of the other tabs are hidden and their buttons would be skipped, so
                // each page is brought to the front before its buttons are listed.
                tabs->setCurrentIndex(index);
                QWidget* page = tabs->widget(index);
                QTRY_VERIFY(page->isVisible());
                const QStringList buttons = creationButtons(page);
                QVERIFY2(!buttons.isEmpty(), qPrintable(tab.id + tabs->tabText(index)));
                for (const QString& text : buttons) {
                    const QString where = tab.id + QStringLiteral(" › ") + text;
                    QPushButton* button = buttonNamed(page, text);
                    QVERIFY2(button, qPrintable(where));
                    button->click();
                    QTRY_VERIFY2_WITH_TIMEOUT(
                        shownAdminEditor(), qPrintable(where), TestWaits::receiptMs);
                    // The editor deletes itself or is deleted at some point after a save, so it is
                    // held by a pointer that turns null.
                    const QPointer<QDialog> editor(shownAdminEditor());
                    const QString kind = QString::fromLatin1(editor->metaObject()->className());
                    met.append(kind);
                    const auto fill = editorFills().find(kind);
                    QVERIFY2(fill != editorFills().end(),
                        qPrintable(QStringLiteral("no values to type in ") + kind));
                    // The number makes each name unique in the walk, so the count of rows concerns
                    // this editor alone. The accents, quotation marks and &<> must come back
                    // unchanged, since rowsHolding looks for the exact text.
                    const QString name = QStringLiteral("Gardé %1 « é&<> »").arg(++opened);
                    const QList<TypedField> typed = fill->second(editor, name);
                    // The button belongs to the editor. It is pressed again after the sign-in,
                    // once the editor has been checked to be still there.
                    QPushButton* save
                        = qobject_cast<AdminEditorDialog*>(editor.data())->saveButton();

                    // The server restarted: it knows the session no more.
                    fixture.server().sessions().endUser(AdminFixture::tenant, 1);
                    // Only one of the two calls is started. In the agenda's case the save is not
                    // pressed, so the editor learns of the lost session without having sent
                    // anything.
                    if (first == AdminRefusal::atTheAgendaLoad)
                        app.agenda()->rdvNotifierProvider()->invalidate();
                    else
                        save->click();
                    // The refusal arrives with the server's answer, after the click or the
                    // invalidation has returned, so the lock is waited for.
                    QTRY_VERIFY2_WITH_TIMEOUT(
                        lock->isLocked(), qPrintable(where), TestWaits::receiptMs);
                    // Another call may meet the refusal first: the save's own answer is awaited.
                    QTRY_VERIFY2_WITH_TIMEOUT(
                        !qobject_cast<AdminEditorDialog*>(editor.data())->isSaving(),
                        qPrintable(where), TestWaits::receiptMs);
                    QVERIFY(!app.authTokenProvider()->state());
                    // The pointer is tested first, so an editor destroyed by the lock is reported
                    // as a failure.
                    QVERIFY2(editor && editor->isVisible(), qPrintable(where));
                    // Named as unsaved work however the session ended.
                    QVERIFY2(UnsavedWork::ofSession(app)
                                 .join(QLatin1Char('|'))
                                 .contains(editor->windowTitle()),
                        qPrintable(where + QLatin1Char(' ')
                            + UnsavedWork::ofSession(app).join(QLatin1Char('|'))));
                    // Nothing has been stored in either case. This starting point of zero is what
                    // allows the count of one below to be credited to the second save.
                    QCOMPARE(rowsHolding(fixture, name), 0);

                    SignedInClient::signInAgain(app, fixture.server());
                    QVERIFY(!lock->isLocked());
                    QVERIFY2(editor && editor->isVisible(), qPrintable(where));
                    // Compares each field with what was typed before the refusal. The field is the
                    // same object, not a new one refilled from a copy, because a rebuilt field
                    // would leave the pointer null.
                    for (const TypedField& each : typed) {
                        QVERIFY2(each.field, qPrintable(where));
                        QCOMPARE(each.field->text(), each.text);
                    }

                    save->click();
                    // Hidden or already deleted both count as closed, as the deletion may come
                    // later than the closing.
                    QTRY_VERIFY2_WITH_TIMEOUT(
                        !editor || !editor->isVisible(), qPrintable(where), TestWaits::receiptMs);
                    // Zero would mean that the second save was lost, and two that the refused one
                    // had been stored as well.
                    QTRY_COMPARE_WITH_TIMEOUT(rowsHolding(fixture, name), 1, TestWaits::receiptMs);
                    // Also prepares the next round, whose search for its own window title should
                    // not meet this one.
                    QVERIFY2(UnsavedWork::ofSession(app).isEmpty(),
                        qPrintable(UnsavedWork::ofSession(app).join(QLatin1Char('|'))));
                    // Read at the end of the round, so a red message raised by the refusal counts
                    // as much as one from the second save.
                    QVERIFY2(fixture.env().toasts().messages(ToasterColor::red).isEmpty(),
                        qPrintable(fixture.env()
                                       .toasts()
                                       .messages(ToasterColor::red)
                                       .join(QLatin1Char('|'))));
                }
            }
        }
        // Every editor of the list was met, and none without it.
        met.removeDuplicates();
        // The lookup above has already stopped on an editor without an entry, so the kinds met are
        // a subset of the keys. Equal sizes then mean equal sets: with 8 entries, 8 different
        // kinds must have been met. An entry whose editor no screen opens any more fails here.
        QCOMPARE(met.size(), static_cast<qsizetype>(editorFills().size()));
    }
};

AUMIRA_TEST(TestAdminLockSweep)

#include "tst_admin_lock_sweep.moc"
