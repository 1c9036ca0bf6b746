#include "editor_driver.h"
#include "editor_world.h"
#include "generous_waits.h"

#include "data/providers/agenda_providers.h"
#include "data/providers/rdv_notifier.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/selected_professional_id_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/unsaved_work_list.h"
#include "data/providers/work_entry.h"
#include "presentation/kit/choice_box.h"
#include "presentation/kit/edit_field.h"
#include "presentation/pages/home_page.h"
#include "presentation/widgets/agenda/agenda_day_view.h"
#include "presentation/widgets/agenda/rdv_creation_dialog/client_chooser.h"
#include "presentation/widgets/agenda/rdv_creation_dialog/rdv_creation_dialog.h"
#include "presentation/widgets/agenda/rendez_vous_grid.h"
#include "presentation/widgets/left_sidebar/reminder_editor_dialog.h"
#include "presentation/widgets/left_sidebar/reminders_widget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <nlohmann/json.hpp>

namespace {

using testserver::Json;

// The professional of the agenda's appointments: marc, whose contact is 2.
constexpr int professionalContact = 2;

// What the agenda's editors need beyond the world's users: a professional, a site with a room, an
// appointment status and type, a day type; read again into the reference data.
void seedAgenda(EditorWorld& world)
{
    testserver::RowStore& store = world.server().store();
    const int tenant = EditorWorld::tenant;
    store.insert("security.role",
        { { "id", 2 }, { "id_client", 0 }, { "name", "Professionnel" },
            { "rights", Json::array() } });
    store.insert("person.contact",
        { { "id", professionalContact }, { "id_client", tenant }, { "firstname", "Marc" },
            { "lastname", "Noël" } });
    store.insert("person.user",
        { { "id", 2 }, { "id_client", tenant }, { "is_deleted", 0 }, { "key", "marc" },
            { "value", "marc@example.org" }, { "id_contact", professionalContact },
            { "roles", Json::array({ 2 }) }, { "active", 1 } });
    store.insert("location.site",
        { { "id", 1 }, { "id_client", tenant }, { "is_deleted", 0 }, { "name", "Cabinet" },
            { "is_rdv", 1 }, { "is_default", 1 } });
    store.insert("location.local",
        { { "id", 1 }, { "id_client", tenant }, { "is_deleted", 0 }, { "name", "Salle A" },
            { "id_site", 1 }, { "is_rdv", 1 } });
    store.insert("public.status",
        { { "id", 2 }, { "id_client", tenant }, { "is_deleted", 0 }, { "name_fr", "À confirmer" },
            { "resource", "rdv" }, { "alias", "unconfirmed" } });
    store.insert("agenda.day",
        { { "id", 1 }, { "id_client", tenant }, { "is_deleted", 0 }, { "name", "Journée" },
            { "key", "08:00" }, { "value", "18:00" }, { "period_time", 20 }, { "is_default", 1 } });
    AppContainer& app = world.container();
    ReferenceDataNotifier* reference = app.records()->referenceDataNotifierProvider();
    reference->invalidate();
    QTRY_VERIFY_WITH_TIMEOUT(
        reference->state().bundle && !reference->state().bundle->lstSites.isEmpty(),
        TestWaits::receiptMs);
    app.agenda()->selectedProfessionalIdProvider()->updateId(professionalContact);
    // The day view, chosen in the left sidebar.
    for (QPushButton* button : world.home()->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("Jour"))
            button->click();
    }
    AgendaDayView* view = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((view = world.home()->findChild<AgendaDayView*>())
            && view->shows() == AgendaDayView::Shows::columns,
        TestWaits::receiptMs);
    // The choices above are written to the preferences through the same save path as the
    // editors': they are done before a sweep makes that path lose its replies.
    QTRY_VERIFY_WITH_TIMEOUT(!app.appSettingsProvider()->isWriting(), TestWaits::receiptMs);
}

// A new appointment, made by a double click on a free slot of the day's grid, for the contact
// Sophie Bernard with marc; its reason is the main field.
class AppointmentDriver : public EditorDriver
{
public:
    EditorKind kind() const override { return EditorKind::appointment; }
    QString name() const override { return QStringLiteral("appointment"); }

    void open(EditorWorld& world, const QString& text) override
    {
        seedAgenda(world);
        if (QTest::currentTestFailed())
            return;
        RendezVousGrid* grid = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((grid = world.home()->findChild<RendezVousGrid*>())
                && grid->inputs().periods.size() > 3,
            TestWaits::receiptMs);
        QTest::mouseDClick(grid, Qt::LeftButton, {}, grid->slotRect(3).center().toPoint());
        QTRY_VERIFY(dialog() && dialog()->hasForm());
        ClientChooser* chooser = dialog()->clientChooser();
        QTest::keyClicks(chooser->searchField(), QStringLiteral("Bernard"));
        QTRY_VERIFY_WITH_TIMEOUT(chooser->resultList()->isVisible(), TestWaits::receiptMs);
        QTest::keyClick(chooser->searchField(), Qt::Key_Return);
        QCOMPARE(chooser->clients().size(), 1);
        if (dialog()->state().professionals.isEmpty()) {
            QComboBox* professionals
                = dialog()->choice(QStringLiteral("Professionnel(s)"))->comboBox();
            const int marc = professionals->findText(QStringLiteral("marc"));
            QVERIFY(marc >= 0);
            professionals->setCurrentIndex(marc);
            emit professionals->activated(marc);
            QCOMPARE(dialog()->state().professionals.size(), 1);
        }
        type(text);
    }
    void correct(EditorWorld&, const QString& text) override { type(text); }
    void save(EditorWorld&) override { dialog()->saveButton()->click(); }
    void retry(EditorWorld& world) override
    {
        QTRY_VERIFY(dialog() && !dialog()->isSaving());
        save(world);
    }
    void cancel(EditorWorld& world) override
    {
        world.env().dialogs().queueConfirmation(true);
        for (QPushButton* button : dialog()->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Annuler"))
                button->click();
        }
    }
    bool isOpen(EditorWorld&) override { return dialog() != nullptr; }
    // The client's participant rows of the appointments holding `text`: one when the appointment
    // and its participants are stored once.
    int rowsHolding(EditorWorld& world, const QString& text) override
    {
        int found = 0;
        const auto rows = [&](const std::string& table) {
            return world.server().store().list(table, std::nullopt, {}, std::nullopt);
        };
        for (const Json& rdv : rows("agenda.rdv")) {
            if (!QString::fromStdString(rdv.value("reason", std::string())).contains(text))
                continue;
            for (const Json& participant : rows("agenda.rdv_contact")) {
                if (participant.value("id_rdv", 0) == rdv.value("id", -1)
                    && participant.value("id_contact", 0) == EditorWorld::contactId)
                    ++found;
            }
        }
        return found;
    }

private:
    static RdvCreationDialog* dialog() { return shownDialog<RdvCreationDialog>(); }
    static void type(const QString& text)
    {
        for (EditField* field : dialog()->findChildren<EditField*>()) {
            if (field->label() != QStringLiteral("Raison"))
                continue;
            field->lineEdit()->selectAll();
            QTest::keyClicks(field->lineEdit(), text);
        }
    }
};

// The day's message of the agenda's day view, saved with Ctrl+S in its field. The field stays
// on screen: the editor is open while it holds text that the server has not confirmed (the
// day message's entry in the unsaved work, unsaved or with an unconfirmed save). It has no
// "Annuler": the user leaves the held save alone.
class DayMessageDriver : public EditorDriver
{
public:
    EditorKind kind() const override { return EditorKind::dayMessage; }
    QString name() const override { return QStringLiteral("day message"); }

    void open(EditorWorld& world, const QString& text) override
    {
        seedAgenda(world);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(field(world) && field(world)->isVisible(), TestWaits::receiptMs);
        type(world, text);
    }
    void correct(EditorWorld& world, const QString& text) override { type(world, text); }
    void save(EditorWorld& world) override
    {
        QTest::keyClick(field(world), Qt::Key_S, Qt::ControlModifier);
    }
    void retry(EditorWorld& world) override { save(world); }
    void cancel(EditorWorld&) override { }
    // The field never closes: the editor is open while the field shows with work in it.
    bool isOpen(EditorWorld& world) override
    {
        if (!field(world) || !field(world)->isVisible())
            return false;
        for (WorkEntry* entry : world.container().unsavedWork()->entries()) {
            if (entry->kind() == EditorKind::dayMessage
                && (entry->isUnsaved() || entry->write().isUnconfirmed()))
                return true;
        }
        return false;
    }
    int rowsHolding(EditorWorld& world, const QString& text) override
    {
        return world.rowsHolding("agenda.day_template", "day_message", text);
    }

private:
    static QPlainTextEdit* field(EditorWorld& world)
    {
        // After a sign-out the login page is in front: no home page, no field.
        HomePage* home = world.home();
        auto* view = home ? home->findChild<AgendaDayView*>() : nullptr;
        return view ? view->messageField() : nullptr;
    }
    static void type(EditorWorld& world, const QString& text)
    {
        field(world)->selectAll();
        QTest::keyClicks(field(world), text);
    }
};

// A new reminder, made with "Ajouter un rappel" of the reminders panel; its note is the main
// field. An editor closed during its save comes back through the notice's "ROUVRIR".
class ReminderDriver : public EditorDriver
{
public:
    EditorKind kind() const override { return EditorKind::reminder; }
    QString name() const override { return QStringLiteral("reminder"); }

    void open(EditorWorld& world, const QString& text) override
    {
        RemindersWidget* panel = world.home()->findChild<RemindersWidget*>();
        QVERIFY(panel);
        panel->addButton()->click();
        QTRY_VERIFY(dialog() && dialog()->hasForm());
        type(text);
    }
    void correct(EditorWorld& world, const QString& text) override
    {
        reopen(world);
        type(text);
    }
    void save(EditorWorld&) override
    {
        for (QPushButton* button : dialog()->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Sauvegarder"))
                button->click();
        }
    }
    void retry(EditorWorld& world) override
    {
        reopen(world);
        if (!QTest::currentTestFailed())
            save(world);
    }
    void cancel(EditorWorld& world) override
    {
        if (!dialog()->isSaving())
            world.env().dialogs().queueConfirmation(true);
        for (QPushButton* button : dialog()->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Annuler"))
                button->click();
        }
    }
    bool isOpen(EditorWorld&) override { return dialog() != nullptr; }
    int rowsHolding(EditorWorld& world, const QString& text) override
    {
        return world.rowsHolding("public.reminder", "note", text);
    }

private:
    static ReminderEditorDialog* dialog() { return shownDialog<ReminderEditorDialog>(); }
    static void type(const QString& text)
    {
        QPlainTextEdit* note = dialog()->noteField();
        note->selectAll();
        QTest::keyClicks(note, text);
    }
    // The editor as the user finds it again: still open once its save has ended, else
    // reopened from the notice.
    static void reopen(EditorWorld& world)
    {
        if (dialog()) {
            QTRY_VERIFY_WITH_TIMEOUT(!dialog()->isSaving(), TestWaits::receiptMs);
            return;
        }
        // Runs "ROUVRIR" once, as soon as a notice offers it.
        QVERIFY(
            QTest::qWaitFor([&world] { return world.reopenFromTheBar(); }, TestWaits::receiptMs));
        QTRY_VERIFY(dialog() && dialog()->hasForm());
    }
};

} // namespace

AUMIRA_EDITOR_DRIVER(AppointmentDriver)
AUMIRA_EDITOR_DRIVER(DayMessageDriver)
AUMIRA_EDITOR_DRIVER(ReminderDriver)
