/*
 * Drives ReminderEditorDialog against a test server, from a reminder given as JSON to the one that
 * _onSave() leaves in savedReminder(). init() builds a new SidebarFixture for each test or data
 * row, and the dialogs are made on its container with the fixture's fixed clock. Outcomes are read
 * from the dialog, from the server's call counts or from the stored rows. Record reads and
 * searches finish later than the call that starts them, so a test polls with the QTRY macros or
 * waits with awaitTask() before it counts requests. Dialogs are given a pointer to the container
 * and must be gone before cleanup() drops the fixture.
 */
#include "await_task.h"
#include "search_failure_rows.h"
#include "sidebar_fixture.h"
#include "test_registry.h"

#include "data/models/entity.h"
#include "data/providers/app_container.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/locale_notifier.h"
#include "data/providers/session_notifier.h"
#include "presentation/kit/choice_box.h"
#include "presentation/widgets/left_sidebar/entity_searcher.h"
#include "presentation/widgets/left_sidebar/reminder_editor_dialog.h"
#include "presentation/widgets/left_sidebar/reminders_widget.h"
#include "utils/helper.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include <nlohmann/json.hpp>

namespace {
// The path whose call count tells whether a reminder was written; the cancellation test expects it
// to stay at zero.
const std::string savePath = "/object/save";

// Malformed text makes parse() throw, so a typing mistake in a test row stops the test instead of
// passing as an empty object.
Json readJson(const QByteArray& text)
{
    return Json::parse(text.toStdString());
}
} // namespace

// The reminder editor: what it opens on and saves back, its record choosers and their searches,
// and its cancellation.
class TestReminderEditor : public QObject
{
    Q_OBJECT

private:
    // Null outside the span from init() to cleanup(), so server() and editor() may be called only
    // from a running test.
    std::unique_ptr<SidebarFixture> m_fixture;

    testserver::TestServer& server() { return m_fixture->server(); }

    // The dialog has no parent, so the returned pointer is its only owner. Tests keep it in a
    // local variable, which is destroyed before cleanup() releases the container. The fixed time
    // passed here is what the editor falls back on when a reminder has no usable date or time:
    // 2030-06-15 at 10:00.
    std::unique_ptr<ReminderEditorDialog> editor(const Reminder& reminder)
    {
        return std::make_unique<ReminderEditorDialog>(
            &m_fixture->container(), reminder, nullptr, SidebarFixture::now());
    }

    // Id 10 is the one the test reminders name as their person. The chooser shows this contact as
    // "Aimé, Delorme", with a comma, which sets it apart from the names stored in the reminders
    // themselves.
    void seedContact()
    {
        server().store().insert("person.contact",
            { { "id", 10 }, { "id_client", SidebarFixture::tenant }, { "is_deleted", 0 },
                { "firstname", "Aimé" }, { "lastname", "Delorme" } });
    }

    // Gives an empty string while nothing is chosen, so that QTRY_COMPARE can poll it until the
    // record arrives without touching a null pointer.
    static QString chosenName(const EntitySearcher* searcher)
    {
        return searcher->chosen() ? searcher->chosen()->getFullname() : QString();
    }

private slots:
    // Qt Test runs this before each test function and again before each data row. English is set
    // so that the expected labels, such as "Call" for type 21, do not depend on the machine's
    // language.
    void init()
    {
        m_fixture = std::make_unique<SidebarFixture>();
        m_fixture->loadReferenceData();
        m_fixture->container().currentLocaleProvider()->setState(LocaleNotifier::localeOf("en"));
    }

    void cleanup()
    {
        m_fixture.reset();
        // The language cache is reached through a static call and not through the fixture, so it
        // is reset separately; otherwise the English set in init() could carry over into a later
        // test.
        Helper::resetLanguageCacheForTests();
    }

    // Each row gives the stored JSON, the window title and the fields expected after saving. The
    // last column lists only the keys to compare, so a row need not repeat what it does not test.
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QByteArray>("saved");
        // Id 0 makes the dialog an addition rather than an edit. The nulls in the expected JSON
        // count: the keys must be written with a null value, not left out.
        QTest::newRow("new reminder")
            << QByteArray(
                   R"({"id":0,"subject":"","reminderdate":"2030-06-15","remindertime":"10:00"})")
            << "Ajouter un rappel" << QByteArray(R"({"subject":"","id_type":null,"id_site":null,
                "reminderdate":"2030-06-15","remindertime":"10:00","note":"",
                "resource_concerned_type":null,"id_resource_concerned":null,
                "resource_name_concerned":null,"resource_linked_type":null})");
        // The time is read leniently but written in two-digit form, so "9:5" comes back as "09:05"
        // and the date is kept.
        QTest::newRow("time without leading zeros")
            << QByteArray(R"({"id":5,"reminderdate":"2030-06-20","remindertime":"9:5"})")
            << "Éditer le rappel"
            << QByteArray(R"({"reminderdate":"2030-06-20","remindertime":"09:05"})");
        // Date and time stand or fall together: "9h05" cannot be read, so the valid date
        // 2030-06-20 is dropped too and both come from the clock.
        QTest::newRow("unreadable time")
            << QByteArray(R"({"id":5,"reminderdate":"2030-06-20","remindertime":"9h05"})")
            << "Éditer le rappel"
            << QByteArray(R"({"reminderdate":"2030-06-15","remindertime":"10:00"})");
        // The same rule from the other side: without a date the readable time 08:00 is not kept,
        // and the clock's 10:00 is saved.
        QTest::newRow("no date") << QByteArray(R"({"id":5,"remindertime":"08:00"})")
                                 << "Éditer le rappel"
                                 << QByteArray(
                                        R"({"reminderdate":"2030-06-15","remindertime":"10:00"})");
        // Saving without an edit must keep the links even where the records have changed or gone:
        // the contact is now "Aimé, Delorme" but "Ancien nom" stays, and company 77 keeps its id
        // and name though it is not found. Two fields do change form: the subject, a translation
        // key, is saved as its English text, and "2030-6-2" is padded to "2030-06-02".
        QTest::newRow("untouched")
            << QByteArray(R"({"id":5,"subject":"menu.users.management","id_type":21,"id_site":3,
                "reminderdate":"2030-6-2","remindertime":"14:30","note":"À voir",
                "resource_concerned_type":"person","id_resource_concerned":10,
                "resource_name_concerned":"Ancien nom","resource_linked_type":"company",
                "id_resource_linked":77,"resource_name_linked":"Disparue","sms_concerned":"0601"})")
            << "Éditer le rappel"
            << QByteArray(R"({"subject":"User management","id_type":21,"id_site":3,
                "reminderdate":"2030-06-02","remindertime":"14:30","note":"À voir",
                "resource_concerned_type":"person","id_resource_concerned":10,
                "resource_name_concerned":"Ancien nom","resource_linked_type":"company",
                "id_resource_linked":77,"resource_name_linked":"Disparue","sms_concerned":"0601"})");
    }

    void roundTrip()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, title);
        QFETCH(QByteArray, saved);
        seedContact();
        const Reminder reminder = Reminder::fromJson(readJson(stored));
        auto dialog = editor(reminder);
        QCOMPARE(dialog->windowTitle(), title);
        // Only the "untouched" row names a concerned record; it also carries the type and site
        // checked here. The other rows have neither, so both boxes must stay at index -1, with no
        // first entry picked by default.
        if (reminder.idResourceConcerned) {
            // The stored contact is read after the first frame and shown; the company 77 is not
            // found and its chooser stays empty.
            QTRY_COMPARE(chosenName(dialog->concerned()), QStringLiteral("Aimé, Delorme"));
            // Waiting for this request matters: saving before the failed lookup has run would not
            // show that the stored company survives it.
            QTRY_COMPARE(server().callCount("/entity/company/77"), 1);
            QCOMPARE(dialog->subjectBox()->comboBox()->currentText(), QStringLiteral("Call"));
            QCOMPARE(dialog->siteBox()->comboBox()->currentText(), QStringLiteral("Centre"));
        } else {
            QCOMPARE(dialog->subjectBox()->comboBox()->currentIndex(), -1);
            QCOMPARE(dialog->siteBox()->comboBox()->currentIndex(), -1);
        }
        dialog->_onSave();
        QVERIFY(dialog->savedReminder());
        const Json written = dialog->savedReminder()->toJson();
        const Json expected = readJson(saved);
        // Goes through the expected keys only, so extra keys in the written JSON are allowed. A
        // key missing from it makes at() throw, which fails the row as well.
        for (const auto& [key, value] : expected.items())
            QVERIFY2(written.at(key) == value, key.c_str());
        // The id is compared with the input because the expected JSON leaves it out; a new
        // reminder must keep 0 and an edited one 5.
        QVERIFY(written.at("id") == readJson(stored).at("id"));
    }

    // Picking a type overwrites the subject, even one already filled in: "Ancien" becomes
    // "Relance", and the saved reminder carries both that text and type id 22.
    void choosingATypeSetsTheSubject()
    {
        auto dialog = editor(Reminder::fromJson(readJson(R"({"id":5,"subject":"Ancien"})")));
        QCOMPARE(dialog->subjectBox()->comboBox()->count(), 2);
        QCOMPARE(dialog->siteBox()->comboBox()->count(), 1);
        // Emitting activated() stands for the user's pick and reaches the dialog's handler with
        // the index alone. Index 1 is the second of the two types.
        emit dialog->subjectBox()->comboBox()->activated(1);
        QCOMPARE(dialog->subjectText(), QStringLiteral("Relance"));
        dialog->_onSave();
        QCOMPARE(dialog->savedReminder()->idType.value_or(0), 22);
        QCOMPARE(dialog->savedReminder()->subject.value_or(QString()), QStringLiteral("Relance"));
    }

    // An id is only meaningful together with its kind. If person 10 stayed after the switch to
    // company, the reminder would point at company 10, so the id and the name must both be
    // emptied.
    void changingTheKindForgetsTheChosenRecord()
    {
        seedContact();
        auto dialog = editor(Reminder::fromJson(readJson(R"({"id":5,
            "resource_concerned_type":"person","id_resource_concerned":10,
            "resource_name_concerned":"Aimé Delorme"})")));
        // The contact loads after the dialog is built; without this wait the kind could change
        // before there is a chosen record to forget.
        QTRY_VERIFY(dialog->concerned()->chosen());
        emit dialog->concerned()->kindBox()->comboBox()->activated(1);
        dialog->_onSave();
        const Reminder& saved = *dialog->savedReminder();
        QCOMPARE(saved.resourceConcernedType.value_or(QString()), QStringLiteral("company"));
        QVERIFY(!saved.idResourceConcerned);
        QVERIFY(!saved.resourceNameConcerned);
    }

    // Typing restarts the pause before a search. "Del" is followed at once by "o", so one request
    // goes out for "Delo" and none for "Del".
    void searchesOnlyTheTextLeftAfterThePause()
    {
        seedContact();
        auto dialog
            = editor(Reminder::fromJson(readJson(R"({"id":5,"resource_linked_type":"person"})")));
        EntitySearcher* linked = dialog->linked();
        QTest::keyClicks(linked->searchField(), QStringLiteral("Del"));
        QTest::keyClicks(linked->searchField(), QStringLiteral("o"));
        QTRY_COMPARE(linked->found().size(), 1);
        QCOMPARE(server().callCount("/entity/person/criteria/Delo"), 1);
        QCOMPARE(server().callCount("/entity/person/criteria/Del"), 0);

        // Choosing a record locks the search field on its full name, and the same text is saved as
        // the linked name beside id 10.
        linked->chooseFound(0);
        QVERIFY(linked->searchField()->isReadOnly());
        QCOMPARE(linked->searchField()->text(), QStringLiteral("Aimé, Delorme"));
        dialog->_onSave();
        QCOMPARE(dialog->savedReminder()->idResourceLinked.value_or(0), 10);
        QCOMPARE(dialog->savedReminder()->resourceNameLinked.value_or(QString()),
            QStringLiteral("Aimé, Delorme"));
    }

    // The records found lie over the fields below the search, as a popup does: showing them moves
    // nothing, and they stand right under the field, as wide as it, on top of what lies there.
    void foundRecordsFloatOverTheFieldsBelow()
    {
        seedContact();
        auto dialog = editor(
            Reminder::fromJson(readJson(R"({"id":5,"resource_concerned_type":"person"})")));
        // Positions and widths mean something only once the window is laid out, so this test shows
        // the dialog and waits for it to be exposed.
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        EntitySearcher* concerned = dialog->concerned();
        QWidget* below = dialog->linked();
        const QPoint before = below->mapTo(dialog.get(), QPoint());
        QTest::keyClicks(concerned->searchField(), QStringLiteral("Delo"));
        QListWidget* list = concerned->resultList();
        QTRY_VERIFY(list->isVisible());
        // Delivers the layout requests still queued by the list's appearance. Without it, a field
        // about to be pushed down would still be at its old place and the next comparison would
        // prove nothing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(below->mapTo(dialog.get(), QPoint()), before);
        const QLineEdit* field = concerned->searchField();
        const QRect fieldArea(field->mapTo(dialog.get(), QPoint()), field->size());
        const QRect listArea(list->mapTo(dialog.get(), QPoint()), list->size());
        // QRect::bottom() is the last row inside the rectangle: a field with top 100 and height 30
        // has bottom 129, so a list touching it starts at 130.
        QCOMPARE(listArea.top(), fieldArea.bottom() + 1);
        QCOMPARE(listArea.left(), fieldArea.left());
        QCOMPARE(listArea.width(), fieldArea.width());
        // childAt() returns the topmost visible child at that point, here expected to be a widget
        // inside the list. If the list lay under the next field, that field would be returned
        // instead.
        QVERIFY(list->isAncestorOf(dialog->childAt(listArea.center())));
    }

    void failedSearchSaysSoUntilOneAnswers_data() { SearchFailureRows::add(); }

    // A failed search says what failed under the field in place of the records found for the
    // text before; a 401 raises the session announcement too. The next search that answers
    // lists its records again.
    void failedSearchSaysSoUntilOneAnswers()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, expected);
        seedContact();
        auto dialog
            = editor(Reminder::fromJson(readJson(R"({"id":5,"resource_linked_type":"person"})")));
        EntitySearcher* linked = dialog->linked();
        QTest::keyClicks(linked->searchField(), QStringLiteral("Delo"));
        QTRY_COMPARE(linked->found().size(), 1);
        // isHidden() reads the widget's own state. isVisible() would be false throughout, because
        // this dialog is never shown.
        QVERIFY(linked->failureLabel()->isHidden());

        // Read while the session still stands, so that the 401 row can log the same user back in
        // later.
        const std::optional<QString> token = m_fixture->container().token();
        const std::string path = "/entity/person/criteria/Delor";
        // The failure is tied to the path ending in "Delor", so it must be scripted before the "r"
        // is typed. The later "Delorm" asks another path and finds the contact.
        SearchFailureRows::script(server(), path, status, body);
        QTest::keyClicks(linked->searchField(), QStringLiteral("r"));
        QTRY_VERIFY(!linked->failureLabel()->isHidden());
        QCOMPARE(server().callCount(path), 1);
        QCOMPARE(linked->failureLabel()->text(), expected);
        QVERIFY(linked->found().isEmpty());
        QVERIFY(linked->resultList()->isHidden());
        // Checks both directions: a 401 must refuse the session, and any other status in the rows
        // must leave it alone.
        QCOMPARE(m_fixture->container().sessionProvider()->state() == SessionState::SessionRefused,
            status == 401);

        // A refused session searches again once the same user is back.
        if (status == 401)
            awaitTask(
                m_fixture->container().authNotifierProvider()->login(token.value_or(QString())));
        QTest::keyClicks(linked->searchField(), QStringLiteral("m"));
        QTRY_COMPARE(linked->found().size(), 1);
        QVERIFY(linked->failureLabel()->isHidden());
        QVERIFY(!linked->resultList()->isHidden());
    }

    // Calls the search directly, without the typing pause, so that awaitTask() returns when it has
    // finished and a count of zero is final. Two letters are too few even with a kind; a full name
    // is not enough without one.
    void shortTextOrNoKindAsksNothing()
    {
        auto dialog
            = editor(Reminder::fromJson(readJson(R"({"id":5,"resource_linked_type":"person"})")));
        awaitTask(dialog->linked()->_performSearch(QStringLiteral("De"), QStringLiteral("person")));
        awaitTask(dialog->concerned()->_performSearch(QStringLiteral("Delorme"), std::nullopt));
        QCOMPARE(server().callCount("/entity/person/criteria/De"), 0);
        QCOMPARE(server().callCount("/entity/person/criteria/Delorme"), 0);
        QVERIFY(dialog->linked()->found().isEmpty());
    }

    void cancelReturnsNothingAndSavesNothing()
    {
        m_fixture->seedReminder(1);
        const Reminder reminder = Reminder::fromJson(*m_fixture->storedRow("public.reminder", 1));
        ScriptedDialogOpener& opener = m_fixture->env().dialogOpener();
        opener.whenOpens<ReminderEditorDialog>(
            [](ReminderEditorDialog* dialog) { dialog->reject(); });
        // An empty result is how edit() reports a cancelled dialog.
        QVERIFY(!awaitTask(ReminderEditorDialog::edit(&m_fixture->container(), reminder, nullptr)));

        RemindersWidget panel(&m_fixture->container());
        panel.setClock(&SidebarFixture::now);
        opener.whenOpens<ReminderEditorDialog>(
            [](ReminderEditorDialog* dialog) { dialog->reject(); });
        // Repeats the cancellation through the panel, which would do the writing. The zero that
        // follows covers both cancelled dialogs.
        awaitTask(panel._editReminder(reminder, WriteAction()));
        QCOMPARE(server().callCount(savePath), 0);

        // The counterpart that gives the zero its meaning: with the same panel and reminder, an
        // accepted dialog does write the note to the store.
        opener.whenOpens<ReminderEditorDialog>([](ReminderEditorDialog* editor) {
            editor->noteField()->setPlainText(QStringLiteral("Rappeler demain"));
            editor->_onSave();
        });
        awaitTask(panel._editReminder(reminder, WriteAction()));
        QCOMPARE(m_fixture->storedRow("public.reminder", 1)->value("note", std::string()),
            std::string("Rappeler demain"));
    }
};

AUMIRA_TEST(TestReminderEditor)
#include "tst_reminder_editor.moc"
