/*
 * Drives the appointment dialog with keys, clicks and its own save task against a test server,
 * then checks the requests, the stored rows, the notices and the dialog's state. Before a test
 * function or data row runs, `init()` builds a fresh fixture, seeds the reference rows and signs a
 * user in; `cleanup()` takes it all down. `open()` waits for the loaded data and leaves the dialog
 * in `m_dialog`, which `addClient()`, `typeTime()` and `timeField()` use, so it has to come first.
 * A save is checked from both ends: `savedObject()` reads what was sent, `storedRdv()` what the
 * store kept. Server faults and answers to opening dialogs are set before the action that meets
 * them.
 */
#include "agenda_fixture.h"
#include "await_task.h"
#include "test_registry.h"

#include "data/providers/agenda_providers.h"
#include "data/providers/rdv_notifier.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/signed_in_session.h"
#include "data/providers/unsaved_work_list.h"
#include "data/services/detached_task.h"
#include "presentation/kit/choice_box.h"
#include "presentation/kit/time_picker_field.h"
#include "presentation/widgets/agenda/agenda_build.h"
#include "presentation/widgets/agenda/rdv_creation_dialog/client_chooser.h"
#include "presentation/widgets/agenda/rdv_creation_dialog/rdv_creation_dialog.h"
#include "presentation/widgets/agenda/rendez_vous_grid.h"
#include "utils/helper.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

#include <memory>
#include <set>

using testserver::Json;

// Compares a JSON value with what it should hold, showing the value when they differ.
#define COMPARE_JSON(actual, expected) QVERIFY2((actual) == Json(expected), (actual).dump().c_str())

namespace {
Json creationUserRow(int id, const char* login, int role)
{
    return Json { { "id", id }, { "id_client", 7 }, { "is_deleted", 0 }, { "key", login },
        { "value", std::string(login) + "@demo.local" }, { "id_contact", id },
        { "roles", Json::array({ role }) }, { "active", 1 } };
}

// Gives the keys in the order in which the object iterates. `rdvKeys` is not alphabetical, so a
// comparison with it holds only while `Json` keeps keys in the order they were written.
std::vector<std::string> keysOf(const Json& object)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.push_back(key);
    return keys;
}

// The exact keys of a sent appointment, in sending order. `createSends()` compares the whole list,
// so a key added, dropped or moved in the request body has to be changed here as well.
const std::vector<std::string> rdvKeys { "id", "id_client", "is_deleted", "create_date",
    "update_date", "userid_create", "id_site", "id_type", "status_rdv", "type_rdv", "start_time",
    "end_time", "time", "date_rdv", "reason", "note", "color", "urgency", "priority",
    "is_confidential", "password", "key", "value", "local", "site", "prof_name", "id_prof",
    "customer_name", "id_customer", "customer_address", "id_item", "item_name", "id_bill",
    "bill_name", "mail_sent", "customer_ddn", "lstRdvContacts" };
} // namespace

// The appointment dialog against the test server: what a new and an edited appointment send,
// the values an edit keeps, the refusals, the guard on Ctrl+S, and its opening from the agenda.
class TestRdvCreationDialog : public QObject
{
    Q_OBJECT

private:
    // Owns the server and the container that the dialog works with. It is replaced for each test,
    // so no row, toast or log line passes from one test to the next.
    std::unique_ptr<AgendaFixture> m_fixture;
    // A QPointer turns null by itself when the dialog is destroyed, so `cleanup()` can delete it
    // whether or not closing has already done so.
    QPointer<RdvCreationDialog> m_dialog;

    // Both accessors reach into the fixture, so they are valid only between the start of `init()`
    // and the end of `cleanup()`.
    testserver::TestServer& server() { return m_fixture->server(); }
    AppContainer& container() { return m_fixture->container(); }

    // The dialog shown once the reference data and the agenda are there.
    RdvCreationDialog* open(RdvDialogInputs inputs)
    {
        // The QTRY macros leave with a bare `return;`, which would not compile in a function that
        // returns a pointer, hence the lambda. A timeout is recorded as a failure but ends only
        // the lambda: the dialog is still built afterwards.
        [&] {
            QTRY_VERIFY(container().records()->referenceDataNotifierProvider()->state().bundle);
            QTRY_VERIFY(container().agenda()->rdvNotifierProvider()->state().hasValue());
        }();
        m_dialog = new RdvCreationDialog(&container(), std::move(inputs));
        m_dialog->show();
        return m_dialog;
    }

    // Inputs of a new appointment: 4 March 2024 at 09:30, with no existing appointment and
    // professional 2. The date is the one for which `init()` seeds a day template and selects the
    // agenda day.
    RdvDialogInputs createInputs() const
    {
        return { QDateTime(QDate(2024, 3, 4), QTime(9, 30)), std::nullopt, QString(), 2, 15 };
    }

    // Searches for `text`, waits for the search task to end and picks the first result. It works
    // on `m_dialog`, so `open()` must have run. A failed QVERIFY leaves this helper only; the
    // calling test goes on without the client, already marked as failed.
    void addClient(const char* text)
    {
        ClientChooser* chooser = m_dialog->clientChooser();
        awaitTask(chooser->_performClientSearch(QString::fromUtf8(text)));
        QVERIFY(!chooser->results().isEmpty());
        chooser->pick(0);
    }

    // The body of the last appointment save.
    Json savedObject()
    {
        // Takes the latest call to the endpoint, whatever object it saved, so it is to be read
        // right after the appointment's save. With no call at all the result is a null JSON value.
        const auto call = server().lastCall("/object/save");
        return call ? Json::parse(call->body).at("object") : Json();
    }

    Json storedRdv(int id)
    {
        // Looks through the rows of tenant 7. A row without an id counts as 0, and when nothing
        // matches the result is a null JSON value, not an error.
        for (const Json& row : server().store().list("agenda.rdv", 7, {}, std::nullopt)) {
            if (row.value("id", 0) == id)
                return row;
        }
        return nullptr;
    }

    // Presses Tab in `dialog` until `target` has the focus; false when a whole round misses it.
    static bool tabTo(QWidget* dialog, QWidget* target)
    {
        // Focus is checked before each press, so a target that already has it costs no key. Each
        // Tab goes to the widget focused at that moment, or to the dialog when none is. The bound
        // ends the loop when the target cannot be reached, and the check after the loop covers the
        // last press.
        for (int presses = 0; presses < 80; ++presses) {
            if (QApplication::focusWidget() == target)
                return true;
            QTest::keyClick(
                QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_Tab);
        }
        return QApplication::focusWidget() == target;
    }

    // Opens the dialog's time picker, puts the cursor at `cursor` (-1: as it opens, the hour
    // selected; -2: all of it selected with Ctrl+A; -3: the minutes selected), types `keys`,
    // then takes the time with Enter or with OK; waits until the picker is gone.
    void typeTime(int cursor, const QString& keys, bool byEnter)
    {
        // The handler is registered before the click below, because that click opens the picker it
        // has to answer. It captures by copy, so it does not depend on the arguments still being
        // there when it runs.
        m_fixture->env().dialogOpener().whenOpens<QDialog>([=](QDialog* picker) {
            auto* editor = picker->findChild<QTimeEdit*>();
            auto* line = editor->findChild<QLineEdit*>();
            // Positions count characters of a text such as "09:30": 1 stands between the two hour
            // digits, 2 just after the hour, 4 between the minute digits. For -1 no branch
            // applies, which keeps the selection the picker opened with.
            if (cursor >= 0) {
                line->deselect();
                line->setCursorPosition(cursor);
            } else if (cursor == -2) {
                QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            } else if (cursor == -3) {
                // Two characters from position 3, which is "30" in "09:30". This relies on the
                // editor showing the hour with two digits.
                line->setSelection(3, 2);
            }
            // Sent to the time editor and not to its inner line, so that the editor's own key
            // handling takes part in what is typed.
            QTest::keyClicks(editor, keys);
            if (byEnter)
                QTest::keyClick(editor, Qt::Key_Return);
            else
                picker->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        timeField()->button()->click();
        // No answer pending means that the handler has run. The second wait lasts until no time
        // editor is left under the dialog, so the caller reads the field after the picker has gone
        // and a later search cannot find the old editor.
        QTRY_COMPARE(m_fixture->env().dialogOpener().pendingAnswers(), 0);
        QTRY_VERIFY(!m_dialog->findChild<QTimeEdit*>());
    }

    // Takes the first such field found under the dialog, so it relies on the dialog having a
    // single one. It reads `m_dialog`, hence needs `open()` first.
    TimePickerField* timeField() const { return m_dialog->findChild<TimePickerField*>(); }

    // Counts the stored appointments of tenant 7, the only tenant seeded with any. The cast gives
    // QCOMPARE an int to set against plain int literals.
    int storedRdvCount()
    {
        return int(server().store().list("agenda.rdv", 7, {}, std::nullopt).size());
    }

private slots:
    // QTest calls this before each test function and again before each data row. The rows go into
    // the store first, then come the user, the settings with the server's address and the selected
    // day, so that everything is in place before `open()` waits for the data.
    void init()
    {
        m_fixture = std::make_unique<AgendaFixture>();
        testserver::RowStore& store = server().store();
        // Role 2 is the one given to both users below and to the signed-in user.
        store.insert("security.role",
            { { "id", 2 }, { "id_client", 0 }, { "name", "Professionnel" },
                { "rights", Json::array() } });
        store.insert("person.user", creationUserRow(2, "claire", 2));
        store.insert("person.user", creationUserRow(3, "marc", 2));
        // The single site and its single room, both open to appointments. `createSends()` chooses
        // neither and still expects "Centre" and "Salle 1" in the request, so a second site or
        // room here could change what that test sees.
        store.insert("location.site",
            { { "id", 1 }, { "id_client", 7 }, { "is_deleted", 0 }, { "name", "Centre" },
                { "is_rdv", 1 }, { "is_default", 1 } });
        store.insert("location.local",
            { { "id", 1 }, { "id_client", 7 }, { "is_deleted", 0 }, { "name", "Salle 1" },
                { "id_site", 1 }, { "is_rdv", 1 } });
        // The one appointment status. A new appointment is expected to take it without any choice,
        // while the stored "S/O" of the edit test matches no seeded status.
        store.insert("public.status",
            { { "id", 1 }, { "id_client", 7 }, { "is_deleted", 0 }, { "name_fr", "À confirmer" },
                { "resource", "rdv" }, { "alias", "unconfirmed" } });
        // The color belongs to the type: `createSends()` picks "Suivi" and expects "#4CAF50" as
        // the color of the appointment.
        store.insert("public.type",
            { { "id", 4 }, { "id_client", 7 }, { "is_deleted", 0 }, { "name_fr", "Suivi" },
                { "resource", "rdv" }, { "color", "#4CAF50" } });
        // Every detail of this contact is copied into the appointment that books it: phone to
        // `key`, email to `value`, street and city to `customer_address`, `ddn` to `customer_ddn`.
        // Changing a value here means changing `createSends()`.
        store.insert("person.contact",
            { { "id", 11 }, { "id_client", 7 }, { "is_deleted", 0 }, { "firstname", "Alice" },
                { "lastname", "Martin" }, { "phone", "0600" }, { "email", "alice@demo.local" },
                { "street", "1 rue Haute" }, { "city", "Lyon" }, { "ddn", "1985-04-12" } });
        // A second client with names only. The tests add him beside Alice or in her place, and
        // tell the two apart by contact id, 12 against 11.
        store.insert("person.contact",
            { { "id", 12 }, { "id_client", 7 }, { "is_deleted", 0 }, { "firstname", "Bruno" },
                { "lastname", "Petit" } });
        // The default day, 08:00 to 18:00 in periods of 20 minutes. The dialog's starting
        // duration, "20 min", agrees with this period and not with the 15 passed in the inputs.
        store.insert("agenda.day",
            { { "id", 1 }, { "id_client", 7 }, { "is_deleted", 0 }, { "name", "Journée" },
                { "key", "08:00" }, { "value", "18:00" }, { "period_time", 20 },
                { "is_default", 1 } });
        // Binds day 1 to contact 2 on 2024-03-04. `openedFromTheGrid()` takes the first template
        // of the agenda's reply and so needs at least this one.
        store.insert("agenda.day_template",
            { { "id", 1 }, { "id_client", 7 }, { "id_contact", 2 }, { "is_deleted", 0 },
                { "id_day", 1 }, { "day", "2024-03-04" }, { "key", "08:00" },
                { "value", "18:00" } });
        // The same user is set in the static helper and in the container's provider, so code that
        // asks either one gets claire. Her id is what `userid_create` holds in a sent appointment.
        const User signedIn = User::fromJson(
            Json { { "id", 2 }, { "id_client", 7 }, { "key", "claire" }, { "id_contact", 2 },
                { "lstRoles", Json::array({ { { "id", 2 }, { "name", "Professionnel" } } }) } });
        Helper::setConnectedUser(signedIn);
        container().userProvider()->setState(signedIn);
        // The base address is that of this test's own server, which sends the dialog's requests
        // there. The settings are text, so the professional's id is "2" here and 2 elsewhere.
        OrderedTextMap values { { "api.baseUrl", QString::fromStdString(server().baseUrl()) },
            { "agenda.mode", "day" }, { "professionalId", "2" } };
        SettingsState2 settings;
        settings.appSettings = AppSettings(AppTheme::dark, values);
        container().appSettingsProvider()->setState(AsyncValue<SettingsState2>::data(settings));
        // The same day as in the inputs and in the day template; on another date the agenda would
        // be asked for a day with no seeded template.
        container().agenda()->selectedDateProvider()->setState(
            QDateTime(QDate(2024, 3, 4), QTime(0, 0)));
    }

    // QTest runs this after a failed test as well. The dialog goes first because it holds a
    // pointer to the container that the fixture owns. Deleting is harmless when the pointer is
    // already null.
    void cleanup()
    {
        delete m_dialog;
        m_fixture.reset();
    }

    // A new appointment: the 37 keys in order, the defaults of the tenant's reference data, and
    // one 19-key row per client and professional; the dialog closes with what it saved.
    void createSends()
    {
        RdvCreationDialog* dialog = open(createInputs());
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("CRÉER UN RDV"));
        QCOMPARE(dialog->durationLabel()->text(), QStringLiteral("20 min"));
        // Minus is disabled at the starting duration and enabled after one step up. That step adds
        // 20 minutes, so the appointment lasts 40: from 09:30 it ends at 10:10, which is what
        // `time` and `end_time` are checked for below.
        QVERIFY(!dialog->minusButton()->isEnabled());
        dialog->changeDuration(1);
        QVERIFY(dialog->minusButton()->isEnabled());
        addClient("Alice");
        // The spaces around the reason must not reach the server: "  Contrôle " is sent as
        // "Contrôle".
        dialog->setTexts(QStringLiteral("  Contrôle "), QStringLiteral("note"));
        dialog->choice(QStringLiteral("Type de RDV"))->comboBox()->setCurrentIndex(0);
        // QComboBox emits `activated` only when a user picks an entry, not when
        // `setCurrentIndex()` is called, so the signal is emitted by hand to let the dialog react
        // as to a real choice.
        emit dialog->choice(QStringLiteral("Type de RDV"))->comboBox()->activated(0);
        awaitTask(dialog->_onSave());
        QTRY_COMPARE(dialog->result(), int(QDialog::Accepted));
        const Json sent = savedObject();
        QCOMPARE(keysOf(sent), rdvKeys);
        COMPARE_JSON(sent["id"], 0);
        COMPARE_JSON(sent["id_client"], 7);
        COMPARE_JSON(sent["userid_create"], 2);
        COMPARE_JSON(sent["id_site"], 1);
        COMPARE_JSON(sent["site"], "Centre");
        COMPARE_JSON(sent["local"], "Salle 1");
        COMPARE_JSON(sent["status_rdv"], "À confirmer");
        COMPARE_JSON(sent["type_rdv"], "Suivi");
        COMPARE_JSON(sent["id_type"], 4);
        COMPARE_JSON(sent["color"], "#4CAF50");
        COMPARE_JSON(sent["start_time"], "09:30");
        COMPARE_JSON(sent["end_time"], "10:10");
        COMPARE_JSON(sent["time"], 40);
        COMPARE_JSON(sent["date_rdv"], "2024-03-04");
        COMPARE_JSON(sent["reason"], "Contrôle");
        COMPARE_JSON(sent["priority"], "Normal");
        // The two flags differ in type in the request: urgency is a boolean, confidentiality a
        // number. A JSON false does not equal 0, so the expected values are not interchangeable.
        COMPARE_JSON(sent["urgency"], false);
        COMPARE_JSON(sent["is_confidential"], 0);
        COMPARE_JSON(sent["key"], "0600");
        COMPARE_JSON(sent["value"], "alice@demo.local");
        // The name joins first and last name with a comma and a space, and the address joins
        // street and city with one space. The professional goes by the login, "claire", not by a
        // full name.
        COMPARE_JSON(sent["customer_name"], "Alice, Martin");
        COMPARE_JSON(sent["id_customer"], 11);
        COMPARE_JSON(sent["customer_address"], "1 rue Haute Lyon");
        COMPARE_JSON(sent["customer_ddn"], "1985-04-12");
        COMPARE_JSON(sent["prof_name"], "claire");
        COMPARE_JSON(sent["id_prof"], 2);
        // An absent item or bill is sent as 0, while an absent password or mail flag is sent as
        // null.
        COMPARE_JSON(sent["id_item"], 0);
        COMPARE_JSON(sent["id_bill"], 0);
        COMPARE_JSON(sent["password"], nullptr);
        COMPARE_JSON(sent["mail_sent"], nullptr);
        // Client rows come before those of professionals, and the checks rely on that order. The
        // type is spelled "professionnal" in the data, here as in the stored rows of the other
        // tests, and has to match letter for letter.
        const Json& rows = sent["lstRdvContacts"];
        QCOMPARE(rows.size(), std::size_t(2));
        QCOMPARE(rows[0].size(), std::size_t(19));
        COMPARE_JSON(rows[0]["type_contact"], "client");
        COMPARE_JSON(rows[0]["id_contact"], 11);
        COMPARE_JSON(rows[0]["contact_name"], "Alice, Martin");
        COMPARE_JSON(rows[1]["type_contact"], "professionnal");
        COMPARE_JSON(rows[1]["id_contact"], 2);
        COMPARE_JSON(rows[1]["site_position"], "Centre");
        QVERIFY(dialog->savedRdv());
        QTRY_COMPARE(m_fixture->toasts().messages(ToasterColor::green),
            QStringList({ QStringLiteral("object mis à jour avec succès.") }));
    }

    // Editing keeps the stored bill link, mail flag and password, marks the row of a removed
    // client deleted, adds one for the new client, and logs the bodies without the password.
    void editKeepsStoredValues()
    {
        // The stored status "S/O" and type "Ancien" are absent from the seeded reference data, and
        // the times carry seconds. The bill, the mail flag and the password have values that an
        // edit could lose, since the test touches none of them in the dialog.
        server().store().insert("agenda.rdv",
            { { "id", 40 }, { "id_client", 7 }, { "is_deleted", 0 },
                { "create_date", "2024-02-01T10:00:00.000" }, { "date_rdv", "2024-03-04" },
                { "start_time", "10:00:00" }, { "end_time", "10:30:00" }, { "time", 30 },
                { "id_site", 1 }, { "status_rdv", "S/O" }, { "type_rdv", "Ancien" },
                { "id_prof", 2 }, { "id_customer", 11 }, { "id_bill", 12 }, { "bill_name", "F-12" },
                { "mail_sent", 1 }, { "password", "s3cret-pw" },
                { "lstRdvContacts",
                    Json::array({ { { "id", 70 }, { "id_client", 7 }, { "id_rdv", 40 },
                                      { "id_contact", 11 }, { "type_contact", "client" },
                                      { "contact_name", "Alice" }, { "is_deleted", 0 } },
                        { { "id", 71 }, { "id_client", 7 }, { "id_rdv", 40 }, { "id_contact", 2 },
                            { "type_contact", "professionnal" }, { "contact_name", "claire" },
                            { "is_deleted", 0 } } }) } });
        const Rdv stored = Rdv::fromJson(storedRdv(40));
        RdvCreationDialog* dialog
            = open({ QDateTime(QDate(2024, 3, 4), QTime(10, 0)), stored, QString(), 2, 15 });
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("MODIFIER LE RDV #40"));
        QCOMPARE(dialog->saveButton()->text(), QStringLiteral("Mettre à jour"));
        // "S/O" matches no known status, so the dialog starts with none and sends null for it. The
        // type is treated otherwise: "Ancien" is just as unknown but is sent back as it was
        // stored.
        QVERIFY(!dialog->state().status);
        ClientChooser* chooser = dialog->clientChooser();
        // The participant row names the client only "Alice". The wait lasts until the chooser has
        // the complete record of contact 11, from which the full name "Alice, Martin" comes;
        // comparing earlier could meet the short name.
        QTRY_VERIFY(chooser->isFull(11));
        QCOMPARE(chooser->clients().first().getFullname(), QStringLiteral("Alice, Martin"));
        chooser->removeClient(0);
        addClient("Bruno");
        awaitTask(dialog->_onSave());
        QTRY_COMPARE(dialog->result(), int(QDialog::Accepted));
        const Json sent = savedObject();
        COMPARE_JSON(sent["id"], 40);
        COMPARE_JSON(sent["id_bill"], 12);
        COMPARE_JSON(sent["bill_name"], "F-12");
        COMPARE_JSON(sent["mail_sent"], 1);
        COMPARE_JSON(sent["password"], "s3cret-pw");
        COMPARE_JSON(sent["status_rdv"], nullptr);
        COMPARE_JSON(sent["type_rdv"], "Ancien");
        COMPARE_JSON(sent["create_date"], "2024-02-01T10:00:00.000");
        COMPARE_JSON(sent["id_customer"], 12);
        // Row 70 of the removed client is still sent, flagged deleted, rather than left out. Row
        // 71 is unchanged, and Bruno's row comes last with id 0, which marks it as new, already
        // bound to appointment 40.
        const Json& rows = sent["lstRdvContacts"];
        QCOMPARE(rows.size(), std::size_t(3));
        COMPARE_JSON(rows[0]["id"], 70);
        COMPARE_JSON(rows[0]["is_deleted"], 1);
        COMPARE_JSON(rows[1]["id"], 71);
        COMPARE_JSON(rows[1]["is_deleted"], 0);
        COMPARE_JSON(rows[2]["id"], 0);
        COMPARE_JSON(rows[2]["id_contact"], 12);
        COMPARE_JSON(rows[2]["id_rdv"], 40);
        // The server gives the new participant an id of its own.
        QVERIFY(storedRdv(40)["lstRdvContacts"][2].value("id", 0) > 0);
        const QStringList lines = m_fixture->logLines();
        // This shows that the body was indeed written to the log. Without it, the next check for
        // the password would also pass on an empty log.
        QVERIFY(lines.filter(QStringLiteral("\"id_bill\":12")).size() >= 1);
        QVERIFY(lines.filter(QStringLiteral("s3cret-pw")).isEmpty());
    }

    // Nothing is sent without a client, a professional and a site.
    void incompleteFormRefused()
    {
        // Only the client is missing: the inputs name the professional and the default site is
        // seeded. That one gap is enough for the refusal, whose text still lists all three.
        RdvCreationDialog* dialog = open(createInputs());
        awaitTask(dialog->_onSave());
        QCOMPARE(m_fixture->toasts().messages(ToasterColor::orange),
            QStringList({ QStringLiteral("Veuillez sélectionner au moins un client, un "
                                         "professionnel et le site du Rdv.") }));
        QCOMPARE(server().callCount("/object/save"), 0);
        QVERIFY(dialog->isVisible());
    }

    // Ctrl+S while a save runs sends nothing more.
    void ctrlSDuringSave()
    {
        RdvCreationDialog* dialog = open(createInputs());
        addClient("Alice");
        // A key shortcut reaches the dialog only while its window is active, so the test waits for
        // that before it sends Ctrl+S.
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // The delay keeps the first save running while the second Ctrl+S and the click are made.
        // Without it the save could end first, and the test would prove nothing about the guard.
        server().delayNext("/object/save", std::chrono::milliseconds(400));
        QTest::keyClick(dialog, Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(dialog->isSaving());
        QVERIFY(!dialog->saveButton()->isEnabled());
        QTest::keyClick(dialog, Qt::Key_S, Qt::ControlModifier);
        // The button is the second way to save. It is disabled during the save, and a click on a
        // disabled button does nothing.
        dialog->saveButton()->click();
        QTRY_COMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(server().callCount("/object/save"), 1);
        QCOMPARE(server().store().list("agenda.rdv", 7, {}, std::nullopt).size(), std::size_t(1));
    }

    // The time picker takes a typed time wherever the cursor stands, with Enter as with OK,
    // and the dialog holds the time that its field shows.
    void typedTime_data()
    {
        // The rows start from 09:30, and `cursor` takes the codes of `typeTime()`. The part that
        // is not typed stays: "14" over the hour gives 14:30, and "45" in the minutes gives 09:45.
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<QTime>("taken");
        QTest::newRow("hour, selected") << -1 << QStringLiteral("14") << true << QTime(14, 30);
        QTest::newRow("hour, cursor inside") << 1 << QStringLiteral("14") << false << QTime(14, 30);
        QTest::newRow("hour, cursor after it")
            << 2 << QStringLiteral("14") << true << QTime(14, 30);
        QTest::newRow("minutes, cursor inside")
            << 4 << QStringLiteral("45") << false << QTime(9, 45);
        // The typing runs on from the hour into the minutes without a colon: from position 0,
        // "1445" fills 14 and then 45.
        QTest::newRow("hour and minutes") << 0 << QStringLiteral("1445") << true << QTime(14, 45);
        QTest::newRow("hour half typed") << -1 << QStringLiteral("2") << false << QTime(2, 30);
        // Characters that are not digits are dropped and the rest is kept: "ab" leaves 09:30 as it
        // was, while "7x" over the selected hour gives 07:30.
        QTest::newRow("invalid text") << 1 << QStringLiteral("ab") << true << QTime(9, 30);
        QTest::newRow("invalid hour") << -1 << QStringLiteral("7x") << false << QTime(7, 30);
        // Typed over a selection, as at the cursor.
        QTest::newRow("Ctrl+A, 11:00") << -2 << QStringLiteral("11:00") << true << QTime(11, 0);
        QTest::newRow("Ctrl+A, 08:45") << -2 << QStringLiteral("08:45") << false << QTime(8, 45);
        QTest::newRow("Ctrl+A, digits only")
            << -2 << QStringLiteral("1445") << true << QTime(14, 45);
        // Even with the whole text selected, typing the hour alone keeps the old minutes: "11"
        // over "09:30" gives 11:30 and not 11:00.
        QTest::newRow("Ctrl+A, the hour only")
            << -2 << QStringLiteral("11") << true << QTime(11, 30);
        QTest::newRow("minutes selected") << -3 << QStringLiteral("15") << true << QTime(9, 15);
    }

    void typedTime()
    {
        QFETCH(int, cursor);
        QFETCH(QString, keys);
        QFETCH(bool, byEnter);
        QFETCH(QTime, taken);
        RdvCreationDialog* dialog = open(createInputs());
        typeTime(cursor, keys, byEnter);
        // The time is compared in three places: the field's value, its text and the dialog's
        // state. The text is built with the default locale, so the test does not depend on the
        // machine's time format.
        QCOMPARE(timeField()->time(), taken);
        QCOMPARE(timeField()->text(), QLocale().toString(taken, QLocale::ShortFormat));
        QCOMPARE(dialog->state().start, taken);
    }

    // A typed hour is what the server stores, and the green notice comes once it has answered.
    void typedHourSaved()
    {
        // A half-hour appointment from 10:00 to 10:30, with its client and its professional, so
        // that it can be saved without filling in anything else.
        server().store().insert("agenda.rdv",
            { { "id", 40 }, { "id_client", 7 }, { "is_deleted", 0 }, { "date_rdv", "2024-03-04" },
                { "start_time", "10:00" }, { "end_time", "10:30" }, { "time", 30 },
                { "id_site", 1 }, { "id_prof", 2 }, { "id_customer", 11 },
                { "lstRdvContacts",
                    Json::array({ { { "id", 70 }, { "id_client", 7 }, { "id_rdv", 40 },
                                      { "id_contact", 11 }, { "type_contact", "client" },
                                      { "is_deleted", 0 } },
                        { { "id", 71 }, { "id_client", 7 }, { "id_rdv", 40 }, { "id_contact", 2 },
                            { "type_contact", "professionnal" }, { "is_deleted", 0 } } }) } });
        RdvCreationDialog* dialog = open({ QDateTime(QDate(2024, 3, 4), QTime(10, 0)),
            Rdv::fromJson(storedRdv(40)), QString(), 2, 15 });
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QTRY_VERIFY(dialog->clientChooser()->isFull(11));
        // Reading the client writes its line to the activity log: that save goes first, so that
        // the one held is the appointment's.
        QTRY_VERIFY(server().store().count("public.log", std::nullopt, {}) > 0);
        // The cursor stands between the digits of "10", and typing "14" replaces the hour while
        // the minutes stay at 00.
        typeTime(1, QStringLiteral("14"), true);
        QCOMPARE(timeField()->time(), QTime(14, 0));
        // Holding the reply opens a span in which the request has arrived but has no answer. The
        // checks up to the release show that the dialog is still saving and that no green notice
        // comes early.
        server().holdNext("/object/save");
        dialog->saveButton()->setFocus();
        QTest::keyClick(dialog->saveButton(), Qt::Key_Return);
        // At least one and not exactly one, because activity log lines are saved through the same
        // endpoint and counted with the appointment's save.
        QTRY_VERIFY(server().callCount("/object/save") >= 1);
        QVERIFY(dialog->isSaving());
        QVERIFY(m_fixture->toasts().messages(ToasterColor::green).isEmpty());
        server().releaseHeld("/object/save");
        QTRY_COMPARE(dialog->result(), int(QDialog::Accepted));
        COMPARE_JSON(storedRdv(40)["start_time"], "14:00");
        // Moving the start keeps the duration of 30 minutes, so an appointment that now starts at
        // 14:00 ends at 14:30.
        COMPARE_JSON(storedRdv(40)["end_time"], "14:30");
        QCOMPARE(m_fixture->toasts().messages(ToasterColor::green),
            QStringList({ QStringLiteral("object mis à jour avec succès.") }));
    }

    void failedSave_data()
    {
        // `fault` is either an HTTP status as text, handed to the server as a number, or one of
        // the two words "dropped" and "other time", for which `failedSave()` has branches of its
        // own.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("staysOpen");
        // The notice: the heading, then what the failure met (the server's reason for a refusal).
        QTest::addColumn<QString>("words");
        QTest::newRow("refused") << QStringLiteral("500") << true
                                 << "Le serveur a rencontré une erreur (500).";
        QTest::newRow("forbidden") << QStringLiteral("403") << true << "Erreur simulée";
        QTest::newRow("connection dropped")
            << QStringLiteral("dropped") << true << "La réponse du serveur n'a pas pu être reçue.";
        QTest::newRow("another time answered")
            << QStringLiteral("other time") << true << "Le serveur a enregistré d'autres heures.";
        // The words are empty because `failedSave()` returns before it uses them: an ended session
        // must show no red notice at all.
        QTest::newRow("session ended") << QStringLiteral("401") << true << QString();
    }

    // A failed save shows no success and keeps the dialog open with what was typed; an ended
    // session too (the window is locked over it, and the same user saves it afterwards).
    void failedSave()
    {
        QFETCH(QString, fault);
        QFETCH(bool, staysOpen);
        QFETCH(QString, words);
        RdvCreationDialog* dialog = open(createInputs());
        addClient("Alice");
        dialog->setTexts(QStringLiteral("Contrôle"), QString());
        typeTime(1, QStringLiteral("14"), true);
        // The save is started without being awaited, because the server has to be stopped while
        // the request is pending. The five-second delay keeps the reply back, and the wait for one
        // call makes sure that the request has arrived before the stop.
        if (fault == QStringLiteral("dropped")) {
            server().delayNext("/object/save", std::chrono::seconds(5));
            runDetached(dialog->_onSave(), QStringLiteral("save"));
            QTRY_COMPARE(server().callCount("/object/save"), 1);
            server().stop();
        } else if (fault == QStringLiteral("other time")) {
            // A reply that claims success but returns 09:30, while the dialog sent 14:30. The
            // status and the success flag alone would pass as saved, so this row checks that the
            // dialog compares the returned time with its own.
            server().replyNext("/object/save",
                { 200,
                    Json { { "type", "object" }, { "success", true }, { "message", "ok" },
                        { "data", { { "id", 1 }, { "start_time", "09:30:00" } } } }
                        .dump() });
            awaitTask(dialog->_onSave());
        } else {
            server().failNext("/object/save", fault.toInt());
            awaitTask(dialog->_onSave());
        }
        // Waits for the save to end in either way, with the dialog ready again or closed, so that
        // the checks below do not run in the middle of it.
        QTRY_VERIFY(!dialog->isSaving() || !dialog->isVisible());
        QCOMPARE(dialog->isVisible(), staysOpen);
        QVERIFY(m_fixture->toasts().messages(ToasterColor::green).isEmpty());
        if (staysOpen) {
            QVERIFY(dialog->saveButton()->isEnabled());
            QCOMPARE(dialog->state().reason, QStringLiteral("Contrôle"));
            // Typing "14" over the hour of 09:30 gave 14:30, and the failure must not put back the
            // time the dialog opened with.
            QCOMPARE(dialog->state().start, QTime(14, 30));
            QCOMPARE(timeField()->time(), QTime(14, 30));
            QCOMPARE(dialog->clientChooser()->clients().size(), 1);
            const QStringList red = m_fixture->toasts().messages(ToasterColor::red);
            if (fault == QStringLiteral("401")) {
                QVERIFY(!container().authTokenProvider()->state());
                QVERIFY(red.isEmpty());
                return;
            }
            const QStringList amber = m_fixture->toasts().messages(ToasterColor::orange);
            // A connection closed once the request was sent leaves the save unconfirmed.
            const bool unconfirmed = fault == QStringLiteral("dropped") && red.isEmpty()
                && amber.size() == 1 && amber.front().contains(QStringLiteral("pas confirmé"));
            // Outside the unconfirmed case, the red notices must be exactly one: the fixed heading
            // followed by the row's words. The dropped connection may end either way, as an orange
            // "pas confirmé" with nothing in red or as that red notice.
            QVERIFY(unconfirmed
                || red
                    == QStringList({ QStringLiteral("Erreur: L'object n'a pas pu être sauvegardé! ")
                        + words }));
        } else {
            QCOMPARE(dialog->result(), int(QDialog::Rejected));
            QVERIFY(!container().authTokenProvider()->state());
        }
    }

    // A new appointment whose reply is lost after the server stored it (the network layer's own
    // repeat included): the dialog sends the same request again at once, the server answers the
    // stored appointment, and the dialog closes as saved; one appointment is stored.
    void lostReplyBooksOnce()
    {
        RdvCreationDialog* dialog = open(createInputs());
        addClient("Alice");
        dialog->setTexts(QStringLiteral("Contrôle"), QString());
        // Two replies are lost, that of the first request and that of the network layer's repeat.
        // The third request, sent by the dialog, gets its answer, which makes the three calls
        // counted below.
        server().loseReplyAfterWriteNext("/object/save", 2);
        awaitTask(dialog->_onSave());
        QTRY_COMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(storedRdvCount(), 1);
        QVERIFY(m_fixture->toasts().messages(ToasterColor::red).isEmpty());
        QCOMPARE(m_fixture->toasts().messages(ToasterColor::green),
            QStringList({ QStringLiteral("object mis à jour avec succès.") }));
        const std::deque<testserver::SeenCall> calls = server().recentCalls("/object/save");
        QCOMPARE(calls.size(), std::size_t(3));
        // The key and the body of the first and the last call must be equal. A new key would make
        // the last request look like another appointment, and the count of one stored row would no
        // longer hold.
        QCOMPARE(calls.back().idempotencyKey, calls.front().idempotencyKey);
        QCOMPARE(calls.back().body, calls.front().body);
    }

    // A save whose reply stays lost is told as not confirmed, the dialog keeping what was typed;
    // a participant added and the reason corrected, the next save updates the stored appointment
    // and its participant rows: one appointment, each participant stored once.
    void correctedAfterALostReplyUpdatesWhatWasStored()
    {
        RdvCreationDialog* dialog = open(createInputs());
        addClient("Alice");
        dialog->setTexts(QStringLiteral("Contrôle"), QString());
        // The count is far above the number of attempts that one save makes, so each of them loses
        // its reply until `answerNormally()` is called.
        server().loseReplyAfterWriteNext("/object/save", 1000);
        awaitTask(dialog->_onSave());
        QTRY_VERIFY(!dialog->isSaving());
        QVERIFY(dialog->isVisible());
        // The appointment is stored although the dialog could not learn it. That is why neither a
        // green nor a red notice is right here, and one orange notice is expected.
        QCOMPARE(storedRdvCount(), 1);
        QVERIFY(m_fixture->toasts().messages(ToasterColor::green).isEmpty());
        QVERIFY(m_fixture->toasts().messages(ToasterColor::red).isEmpty());
        QCOMPARE(m_fixture->toasts().messages(ToasterColor::orange).size(), 1);
        QVERIFY(m_fixture->toasts()
                    .messages(ToasterColor::orange)
                    .front()
                    .contains(QStringLiteral("pas confirmé")));

        // Replies have to get through again before the second save; otherwise it would end
        // unconfirmed like the first.
        server().answerNormally("/object/save");
        // The form now differs from what was stored, so this save cannot be a plain repeat of the
        // first request. It has to update the stored row, not add a second one.
        addClient("Bruno");
        dialog->setTexts(QStringLiteral("Contrôle annuel"), QString());
        awaitTask(dialog->_onSave());
        QTRY_COMPARE(dialog->result(), int(QDialog::Accepted));
        const std::vector<Json> rdvs = server().store().list("agenda.rdv", 7, {}, std::nullopt);
        QCOMPARE(rdvs.size(), std::size_t(1));
        COMPARE_JSON(rdvs.front()["reason"], "Contrôle annuel");
        // Alice, Bruno and claire, each once, all bound to the appointment.
        const std::vector<Json> participants
            = server().store().list("agenda.rdv_contact", 7, {}, std::nullopt);
        // Counted in the participants' own table as well as in the appointment's list, because a
        // row added twice could show in one and not in the other.
        QCOMPARE(participants.size(), std::size_t(3));
        const Json& rows = rdvs.front()["lstRdvContacts"];
        QCOMPARE(rows.size(), std::size_t(3));
        // Three rows that yield three different contact ids leave no room for a duplicate. The set
        // also makes the check independent of the order of the rows.
        std::set<int> contacts;
        for (const Json& row : rows) {
            QVERIFY(row.value("id", 0) > 0);
            COMPARE_JSON(row["is_deleted"], 0);
            contacts.insert(row.value("id_contact", 0));
        }
        QCOMPARE(contacts, std::set<int>({ 2, 11, 12 }));
    }

    // A dialog closed while its save is on its way says so, and when that save fails it leaves a
    // red notice whose "ROUVRIR" opens the dialog again with what was typed.
    void closedBeforeFailedSave()
    {
        RdvCreationDialog* dialog = open(createInputs());
        addClient("Alice");
        typeTime(1, QStringLiteral("14"), true);
        // The reply comes after 300 ms and is then an error. The delay gives the test time to
        // close the dialog while the save is still running.
        server().context().faults.scriptNext("/object/save",
            testserver::ScriptedCall { std::chrono::milliseconds(300),
                testserver::ScriptedReply {
                    500, R"({"type":"error","success":false,"message":"Erreur","data":null})" } });
        runDetached(dialog->_onSave(), QStringLiteral("save"));
        QTRY_VERIFY(dialog->isSaving());
        // Closed once the user agrees to drop what was typed.
        m_fixture->env().dialogs().queueConfirmation(true);
        // Closing does not cancel the request. Its failure comes back when the dialog is already
        // gone, so the notices are the only place left to tell the user about it.
        dialog->reject();
        // Told at once that the save may be stored already; then its failure, with the offer.
        QTRY_COMPARE(m_fixture->toasts().toasts().size(), 2);
        // The order matters: the orange notice is given at closing, the red one when the reply
        // arrives. The orange text names 14:30, the typed time, and not the 09:30 at which the
        // dialog was opened.
        const ToastRecorder::Toast closed = m_fixture->toasts().toasts().first();
        QCOMPARE(closed.kind, ToasterColor::orange);
        QCOMPARE(closed.message,
            QStringLiteral("Fermé pendant l'enregistrement de le rendez-vous du 04/03/2024 à "
                           "14:30 : il est peut-être déjà fait. Ce qui est enregistré est relu et "
                           "affiché."));
        const ToastRecorder::Toast offer = m_fixture->toasts().toasts().last();
        QCOMPARE(offer.kind, ToasterColor::red);
        QCOMPARE(offer.message,
            QStringLiteral("Erreur: L'object n'a pas pu être sauvegardé! Le serveur a rencontré "
                           "une erreur (500)."));
        QVERIFY(offer.action);
        QCOMPARE(offer.action->label, QStringLiteral("ROUVRIR"));
        // The handler below fills these two by reference. They start as an invalid time and -1,
        // values that no reopened dialog gives, so the checks fail if the handler never runs.
        QTime start;
        qsizetype clients = -1;
        m_fixture->env().dialogOpener().whenOpens<RdvCreationDialog>(
            [&](RdvCreationDialog* reopened) {
                start = reopened->state().start;
                clients = reopened->clientChooser()->clients().size();
                // What it brought back is unsaved work: the user agrees to drop it.
                m_fixture->env().dialogs().queueConfirmation(true);
                reopened->reject();
            });
        // Runs the notice's action as a click on its button would. The handler is registered
        // beforehand because it has to catch the dialog that this opens.
        offer.action->run();
        QTRY_COMPARE(start, QTime(14, 30));
        QCOMPARE(clients, 1);
        // The save was refused and the reopened dialog was dropped, so no appointment may have
        // been stored.
        QCOMPARE(storedRdvCount(), 0);
    }

    // From the keyboard alone: Tab reaches the search, Down makes the first person found the
    // current one while the search keeps the focus, Enter picks it, and Tab then Enter on the save
    // button stores the appointment.
    void keyboardOnlyCreates()
    {
        RdvCreationDialog* dialog = open(createInputs());
        // Keyboard focus can be followed only in an active window, so the test waits for it before
        // the first Tab.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        ClientChooser* chooser = dialog->clientChooser();
        QVERIFY(tabTo(dialog, chooser->searchField()));
        // The search is started by typing alone, without calling its task, so the test has to wait
        // for the list to appear.
        QTest::keyClicks(chooser->searchField(), QStringLiteral("Martin"));
        QTRY_VERIFY(chooser->resultList()->isVisible());
        QTest::keyClick(chooser->searchField(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), chooser->searchField());
        QCOMPARE(chooser->resultList()->currentRow(), 0);
        QTest::keyClick(chooser->searchField(), Qt::Key_Return);
        QCOMPARE(chooser->clients().size(), 1);
        QCOMPARE(chooser->clients().first().id, std::optional<int>(11));
        QVERIFY(dialog->isVisible());
        QVERIFY(tabTo(dialog, dialog->saveButton()));
        // The count taken before saving also gives the new id: the store starts with no
        // appointment here, so `before` is 0 and the first row stored is looked up under id 1.
        const int before = storedRdvCount();
        QTest::keyClick(dialog->saveButton(), Qt::Key_Return);
        QTRY_COMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(storedRdvCount(), before + 1);
        const Json stored = storedRdv(before + 1);
        COMPARE_JSON(stored["id_customer"], 11);
        COMPARE_JSON(stored["start_time"], "09:30");
    }

    // Enter in the search field picks the first person found and opens nothing else.
    void enterInSearchPicksFirst()
    {
        RdvCreationDialog* dialog = open(createInputs());
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        ClientChooser* chooser = dialog->clientChooser();
        chooser->searchField()->setFocus();
        QTest::keyClicks(chooser->searchField(), QStringLiteral("Martin"));
        QTRY_VERIFY(chooser->resultList()->isVisible());
        QTest::keyClick(chooser->searchField(), Qt::Key_Return);
        QCOMPARE(chooser->clients().size(), 1);
        // The dialog is still the active window, so Enter was used up by the search: it neither
        // opened another window, such as the time picker, nor closed the dialog.
        QCOMPARE(QApplication::activeWindow(), dialog);
        QVERIFY(dialog->isVisible());
    }

    // Escape closes the list of persons found and nothing else. Then it closes the dialog,
    // saving nothing: at once while nothing was changed, and once a person is picked only when
    // the user agrees to drop the change. Only the changed dialog is named among the session's
    // unsaved work, until it closes.
    void escapeClosesTheListThenTheDialog_data()
    {
        // `picked` decides whether a client is added before the Escapes, and so whether closing
        // has a change to ask about.
        QTest::addColumn<bool>("picked");
        QTest::newRow("nothing changed") << false;
        QTest::newRow("a person picked") << true;
    }

    void escapeClosesTheListThenTheDialog()
    {
        QFETCH(bool, picked);
        RdvCreationDialog* dialog = open(createInputs());
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        if (picked)
            addClient("Alice");
        ClientChooser* chooser = dialog->clientChooser();
        QLineEdit* search = chooser->searchField();
        search->setFocus();
        QTest::keyClicks(search, QStringLiteral("Martin"));
        QTRY_VERIFY(chooser->resultList()->isVisible());
        // Taken before the first Escape, to show at the end that closing stored nothing.
        const int before = storedRdvCount();
        QTest::keyClick(search, Qt::Key_Escape);
        QVERIFY(!chooser->resultList()->isVisible());
        QVERIFY(dialog->isVisible());
        UnsavedWorkList* work = container().unsavedWork();
        // Text typed in the search is not a change in itself: with no person picked the list of
        // unsaved work stays empty. A picked person puts the appointment there, named by its date
        // and start time.
        QCOMPARE(work->unsavedNames(),
            picked ? QStringList { QStringLiteral("le rendez-vous du 04/03/2024 à 09:30") }
                   : QStringList());
        ScriptedDialogPresenter& questions = m_fixture->env().dialogs();
        // The list is already closed, so this Escape is for the dialog. No agreement is queued for
        // it: an unchanged dialog closes without a question, while the changed one asks and stays
        // open.
        QTest::keyClick(search, Qt::Key_Escape);
        if (picked) {
            // Kept by the answer to the question.
            QCOMPARE(questions.confirmations().size(), 1);
            QCOMPARE(questions.confirmations().first().title,
                QStringLiteral("Modifications non enregistrées"));
            QVERIFY(dialog->isVisible());
            // The agreement is queued before the third Escape, which asks again and now closes the
            // dialog. This makes two questions in all for the changed dialog and none for the
            // unchanged one.
            questions.queueConfirmation(true);
            QTest::keyClick(search, Qt::Key_Escape);
        }
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(questions.confirmations().size(), picked ? 2 : 0);
        QCOMPARE(storedRdvCount(), before);
        QVERIFY(work->unsavedNames().isEmpty());
    }

    // A double click on a slot of the agenda opens the dialog on that slot's start.
    void openedFromTheGrid()
    {
        [&] { QTRY_VERIFY(container().agenda()->rdvNotifierProvider()->state().hasValue()); }();
        // A copy of the loaded agenda reply, from which the grid is built. It is read after the
        // wait above, since `value()` needs a state that has one.
        const AgendaRdvsResponse reply
            = container().agenda()->rdvNotifierProvider()->state().value();
        QWidget window;
        const AgendaBuild build = AgendaBuild::forTemplates(reply.lstDayTemplate, &container());
        RendezVousGrid* grid = build.grid(reply.lstDayTemplate.first(), {}, reply.defaultTypePeriod,
            QString(), 300, 2, &container(), &window);
        // The handler below fills these by reference, then rejects the dialog so that it closes
        // without saving. They are compared after it has run, when the dialog may be gone.
        QString title;
        QDateTime start;
        m_fixture->env().dialogOpener().whenOpens<RdvCreationDialog>(
            [&](RdvCreationDialog* dialog) {
                title = dialog->windowTitle();
                start = QDateTime(dialog->state().date, dialog->state().start);
                dialog->reject();
            });
        // The signal stands for the double click, so what is tested is the way from the grid's
        // request to the open dialog. The slot at 08:20 comes one 20-minute period after the start
        // of the day at 08:00, which tells it apart from the day's own start.
        emit grid->openAppointmentRequested(
            QDateTime(QDate(2024, 3, 4), QTime(8, 20)), std::nullopt, QString(), 2);
        QTRY_COMPARE(title, QStringLiteral("CRÉER UN RDV"));
        QCOMPARE(start, QDateTime(QDate(2024, 3, 4), QTime(8, 20)));
    }
};

// Registers the class with the test runner. As the Q_OBJECT class is defined in a .cpp file, the
// moc output included below has to come after its definition.
AUMIRA_TEST(TestRdvCreationDialog)
#include "tst_rdv_creation_dialog.moc"
