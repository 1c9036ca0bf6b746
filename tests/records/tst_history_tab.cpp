/*
 * Checks how a record's history is asked for, laid out and kept consistent when loads fail or
 * overlap. The first class tests the range, the conditions and the cards as plain functions with a
 * fixed clock. The second opens a real tab through HistoryTabWorld, which seeds server rows and
 * waits for historyLoaded. A load sends its requests to "/objects" one after another, appointments
 * for contacts first, then reminders, then the log, and the tests rely on that order when they
 * script, delay or count those calls.
 */
#include "await_task.h"
#include "finished_replies.h"
#include "record_fixture.h"
#include "test_registry.h"

#include "data/models/log.h"
#include "data/models/rdv.h"
#include "data/models/status.h"
#include "data/providers/session_notifier.h"
#include "presentation/kit/failed_load_panel.h"
#include "presentation/widgets/record_tabs/history/history_card_content.h"
#include "presentation/widgets/record_tabs/history/history_rules.h"
#include "presentation/widgets/record_tabs/history/history_tab.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

// Needed so that a HistoryRange can be a test data column and be fetched again. It stands outside
// the namespace because the macro specialises a Qt template at global scope.
Q_DECLARE_METATYPE(HistoryRules::HistoryRange)

namespace {
// The tab's clock: the range runs from 2024-05-31 to 2026-05-31 10:00, so the upper bound of the
// conditions is the day text "2026-06-01".
const QDateTime historyNow(QDate(2025, 5, 31), QTime(10, 0));

// Completes a row with what the history needs. The id and the tenant are always set here, while
// is_deleted and create_date are filled in only if the caller left them out, which lets logRow()
// pass its own creation time.
Json historyRow(int id, Json fields)
{
    fields["id"] = id;
    fields["id_client"] = RecordFixture::tenant;
    if (!fields.contains("is_deleted"))
        fields["is_deleted"] = 0;
    if (!fields.contains("create_date"))
        fields["create_date"] = "2025-05-01 09:00:00";
    return fields;
}

// `day` is a plain date text without a time; that matters for the upper bound, which is compared
// as text.
Json rdvRow(int id, int customer, const char* day, const char* reason)
{
    return historyRow(id,
        { { "date_rdv", day }, { "time", 45 }, { "start_time", "09:00" }, { "end_time", "09:45" },
            { "id_customer", customer }, { "reason", reason }, { "status_rdv", "actif" },
            { "prof_name", "Claire Dubois" } });
}

// `kind` and `record` identify the owner together: a reminder for company 42 does not belong to
// person 42.
Json reminderRow(int id, const char* kind, int record, const char* day, const char* subject)
{
    return historyRow(id,
        { { "subject", subject }, { "resource_concerned_type", kind },
            { "id_resource_concerned", record }, { "reminderdate", day }, { "note", "n" } });
}

// Log entries are filtered by create_date, which holds a time as well, so `created` decides
// whether the entry falls into the range.
Json logRow(int id, const char* kind, int record, const char* created, const char* data)
{
    return historyRow(id,
        { { "action", "READ" }, { "resource", kind }, { "id_resource", record },
            { "create_date", created }, { "data", data }, { "user_name", "claire" } });
}

// The fixture is declared before the tab so that it is destroyed after it; the tab holds a pointer
// to the fixture's container.
struct HistoryTabWorld
{
    RecordFixture fixture;
    std::unique_ptr<HistoryTab> tab;

    // The reference data is loaded before a tab exists, so its calls are over when a test starts
    // counting or scripting those of the tab.
    HistoryTabWorld() { fixture.loadReferenceData(); }

    // Changes only the server's store. A tab that is already open shows the row after its next
    // load.
    void seed(const std::string& table, const Json& row)
    {
        fixture.server().store().insert(table, row);
    }

    // Creates the tab with the fixed clock, so the range does not depend on the real date, and
    // returns when its first load has ended. historyLoaded also ends a failed load, so tests can
    // use this with a failure set up beforehand.
    void open(std::shared_ptr<const Entity> record)
    {
        tab = std::make_unique<HistoryTab>(&fixture.container(), std::move(record),
            QStringLiteral("history_con_42"), nullptr, [] { return historyNow; });
        tab->resize(1000, 700);
        // The spy is attached before the event loop runs again, so it catches the signal once the
        // server's answers have been handled.
        QSignalSpy loaded(tab.get(), &HistoryTab::historyLoaded);
        QVERIFY(loaded.wait(TestWaits::receiptMs));
    }
};
} // namespace

// The range, the conditions and the cards, without a server.
class TestHistoryRules : public QObject
{
    Q_OBJECT

private slots:
    // The range goes one year back, to midnight, and one year ahead, keeping the time of day. From
    // 29 February 2024 the two ends differ: the start rolls over to 1 March 2023, while the end
    // falls back to 28 February 2025.
    void initialRange_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<HistoryRules::HistoryRange>("range");
        QTest::newRow("plain day")
            << historyNow
            << HistoryRules::HistoryRange { QDateTime(QDate(2024, 5, 31), QTime(0, 0)),
                   QDateTime(QDate(2026, 5, 31), QTime(10, 0)) };
        QTest::newRow("29 February runs into March")
            << QDateTime(QDate(2024, 2, 29), QTime(8, 30))
            << HistoryRules::HistoryRange { QDateTime(QDate(2023, 3, 1), QTime(0, 0)),
                   QDateTime(QDate(2025, 2, 28), QTime(8, 30)) };
    }

    void initialRange()
    {
        QFETCH(QDateTime, now);
        QFETCH(HistoryRules::HistoryRange, range);
        QCOMPARE(HistoryRules::initialRange(now), range);
    }

    // A contact's three requests and a company's two, with the day after the end as upper bound.
    void requests()
    {
        // The whole list is compared, so the order counts too: appointments, reminders, log. The
        // range ends on 2026-05-31, and the conditions carry 2026-06-01 so that entries made
        // during the last day are still included.
        const HistoryRules::HistoryRange range = HistoryRules::initialRange(historyNow);
        const QList<HistoryRules::HistoryRequest> contact
            = HistoryRules::requests(QStringLiteral("person"), 42, true, range);
        const QList<HistoryRules::HistoryRequest> expected {
            { "agenda.rdv",
                "id_customer = 42 AND date_rdv >= '2024-05-31' AND date_rdv <= '2026-06-01'" },
            { "public.reminder",
                "resource_concerned_type = 'person' AND id_resource_concerned = 42 AND "
                "reminderdate >= '2024-05-31' AND reminderdate <= '2026-06-01'" },
            { "public.log",
                "resource = 'person' AND id_resource = 42 AND create_date >= '2024-05-31' AND "
                "create_date <= '2026-06-01'" },
        };
        QCOMPARE(contact, expected);
        // With false as third argument the appointment request is left out, and the reminders move
        // to the first place.
        const QList<HistoryRules::HistoryRequest> company
            = HistoryRules::requests(QStringLiteral("company"), 5, false, range);
        QCOMPARE(company.size(), 2);
        QCOMPARE(company[0].table, QStringLiteral("public.reminder"));
        QVERIFY(company[0].condition.startsWith(
            u"resource_concerned_type = 'company' AND id_resource_concerned = 5 "));
        QCOMPARE(company[1].table, QStringLiteral("public.log"));
        // The text shown to the user names the real last day, without the extra day used in the
        // conditions.
        QCOMPARE(HistoryRules::rangeText(range), QStringLiteral("2024-05-31 au 2026-05-31"));
    }

    // The clock stands at 2025-05-31 10:00. An appointment of that day at 09:00 is already dimmed,
    // the next day is not, and a day that cannot be read counts as upcoming. A valid status colour
    // replaces the chip's default and gets black ink on bright yellow; "rouge" is no colour, so
    // the chip keeps the dark default of a past appointment.
    void appointmentCard_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("statusColor");
        QTest::addColumn<bool>("dimmed");
        QTest::addColumn<QColor>("chip");
        QTest::addColumn<QColor>("ink");
        const QColor dark(0x42, 0x42, 0x42);
        const QColor lightBlue(0x4F, 0xC3, 0xF7);
        QTest::newRow("today is past") << "2025-05-31"
                                       << "" << true << dark << QColor(Qt::white);
        QTest::newRow("tomorrow is upcoming") << "2025-06-01"
                                              << "" << false << lightBlue << QColor(Qt::white);
        QTest::newRow("unreadable day") << ""
                                        << "" << false << lightBlue << QColor(Qt::white);
        QTest::newRow("status colour, dark ink")
            << "2025-06-01"
            << "#FFFF00" << false << QColor(255, 255, 0) << QColor(Qt::black);
        QTest::newRow("status colour that is no colour")
            << "2025-05-01"
            << "rouge" << true << dark << QColor(Qt::white);
    }

    void appointmentCard()
    {
        QFETCH(QString, day);
        QFETCH(QString, statusColor);
        QFETCH(bool, dimmed);
        QFETCH(QColor, chip);
        QFETCH(QColor, ink);
        Rdv rdv;
        rdv.dateRdv = day;
        rdv.startTime = QStringLiteral("09:00");
        rdv.profName = QStringLiteral("Claire");
        rdv.statusRdv = QStringLiteral("Confirmé");
        // An empty colour column passes no status at all, which is a different case from a status
        // whose colour cannot be used.
        std::optional<Status> status;
        if (!statusColor.isEmpty()) {
            status = Status();
            status->color = statusColor;
        }
        const HistoryCardContent card = HistoryCards::appointment(rdv, historyNow, status);
        // The appointment has no reason, so the title is the substitute text.
        QCOMPARE(card.title, QStringLiteral("Sans raison"));
        QCOMPARE(card.subtitle, day + QStringLiteral(" à 09:00 - Claire"));
        QCOMPARE(card.dimmed, dimmed);
        // The chip's text comes from the appointment's own status field and is there even when no
        // matching Status is passed.
        QCOMPARE(card.chipText.value_or(QString()), QStringLiteral("Confirmé"));
        QCOMPARE(card.chipColor, chip);
        QCOMPARE(card.chipInk, ink);
    }

    // Missing keys of a raw reminder and of a log entry.
    void cardsOfSparseRows()
    {
        // The reminder card reads raw Json, so each key may be missing: the title then falls back
        // to "Rappel", and the subtitle keeps its separator between two empty parts.
        const HistoryCardContent reminder = HistoryCards::reminder(Json::object());
        QCOMPARE(reminder.title, QStringLiteral("Rappel"));
        QCOMPARE(reminder.subtitle, QStringLiteral(" - "));
        QVERIFY(!reminder.deleted);
        QVERIFY(HistoryCards::reminder(Json { { "is_deleted", 1 } }).deleted);
        Log log;
        // A deleted log entry is both flagged as deleted and shown with its subtitle struck
        // through.
        log.isDeleted = 1;
        const HistoryCardContent entry = HistoryCards::logEntry(log);
        QCOMPARE(entry.title, QStringLiteral("Activité"));
        QVERIFY(entry.deleted && entry.subtitleStruck);
        QVERIFY(entry.sideText.isEmpty());
    }
};

// The history tab against the test server.
class TestHistoryTab : public QObject
{
    Q_OBJECT

private slots:
    // The day after the end is inside for day texts and outside for a log entry made during it;
    // deleted rows are listed too.
    void contactListsItsThreeSections()
    {
        // Bounds are compared as text. "2026-06-01" equals the upper bound and is listed, but
        // "2026-06-01 08:00:00" sorts after it and is not. The deleted appointment of 2024-05-31
        // lies exactly on the lower bound and is listed as well.
        HistoryTabWorld world;
        std::shared_ptr<const Contact> contact = world.fixture.seedContact(42);
        world.seed("agenda.rdv", rdvRow(1, 42, "2026-06-01", "Bilan"));
        world.seed("agenda.rdv", rdvRow(2, 42, "2026-06-02", "Trop tard"));
        world.seed("agenda.rdv", rdvRow(3, 43, "2025-06-01", "Autre client"));
        Json deleted = rdvRow(4, 42, "2024-05-31", "Annulé");
        deleted["is_deleted"] = 1;
        world.seed("agenda.rdv", deleted);
        world.seed("public.reminder", reminderRow(1, "person", 42, "2026-06-01", "Rappeler"));
        // Same record id, other kind: this row shows that the reminders are filtered by both.
        world.seed("public.reminder", reminderRow(2, "company", 42, "2025-06-01", "Société"));
        world.seed("public.log", logRow(1, "person", 42, "2026-06-01 08:00:00", "Trop tard"));
        world.seed("public.log", logRow(2, "person", 42, "2026-05-31 23:00:00", "Lu"));
        world.open(contact);

        // Appointments 1 and 4 remain: 2 is a day too late and 3 belongs to customer 43.
        QCOMPARE(world.tab->appointments().size(), 2);
        QCOMPARE(world.tab->appointments()[0].reason.value_or(QString()), QStringLiteral("Bilan"));
        QCOMPARE(world.tab->appointments()[1].isDeleted.value_or(0), 1);
        QCOMPARE(world.tab->reminders().size(), 1);
        QCOMPARE(world.tab->logEntries().size(), 1);
        QCOMPARE(world.tab->logEntries()[0].data.value_or(QString()), QStringLiteral("Lu"));
        // The number in a section's title is the length of its list, deleted rows included.
        QCOMPARE(world.tab->sectionTitles(),
            (QStringList { "RENDEZ-VOUS (2)", "RAPPELS (1)", "ACTIVITÉS & LOGS (1)" }));
        QCOMPARE(world.tab->rangeButton()->text(), QStringLiteral("2024-05-31 au 2026-05-31"));
        QVERIFY(!world.tab->loading());
    }

    // A company makes no appointment request and shows no appointment section; with every list
    // empty only the toolbar is left.
    void companyAsksNoAppointments()
    {
        HistoryTabWorld world;
        std::shared_ptr<const Company> company = world.fixture.seedCompany(42);
        // An appointment whose customer id equals the company's id. It would show up if the tab
        // asked for appointments here.
        world.seed("agenda.rdv", rdvRow(1, 42, "2025-06-01", "Bilan"));
        // Taken before the tab exists, so the difference covers only the tab's own requests: one
        // for reminders and one for the log.
        const int before = world.fixture.server().callCount("/objects");
        world.open(company);
        QCOMPARE(world.fixture.server().callCount("/objects") - before, 2);
        QVERIFY(world.tab->appointments().isEmpty());
        QVERIFY(world.tab->sectionTitles().isEmpty());

        world.seed("public.log", logRow(1, "company", 42, "2025-05-01 10:00:00", "Lu"));
        // open() used a spy of its own, so a new one is needed to wait for the load that the
        // button starts.
        QSignalSpy loaded(world.tab.get(), &HistoryTab::historyLoaded);
        world.tab->refreshButton()->click();
        QVERIFY(loaded.wait(TestWaits::receiptMs));
        QCOMPARE(world.tab->sectionTitles(), QStringList { "ACTIVITÉS & LOGS (1)" });
    }

    // A failed second request stops the load: the log entries are not asked for and keep what
    // they had.
    void failureSkipsTheRemainingRequests()
    {
        HistoryTabWorld world;
        std::shared_ptr<const Contact> contact = world.fixture.seedContact(42);
        // The first load succeeds with one log entry, which is what has to survive the failed load
        // later on.
        world.seed("public.log", logRow(1, "person", 42, "2025-05-01 10:00:00", "Lu"));
        world.open(contact);
        QCOMPARE(world.tab->logEntries().size(), 1);

        world.seed("agenda.rdv", rdvRow(1, 42, "2025-06-01", "Bilan"));
        world.seed("public.log", logRow(2, "person", 42, "2025-05-02 10:00:00", "Modifié"));
        testserver::TestServer& server = world.fixture.server();
        // Scripted calls are used up in order. The first is empty and lets the appointments
        // through as usual; the second gives the reminders a scripted reply that makes the load
        // fail.
        server.context().faults.scriptNext("/objects", testserver::ScriptedCall {});
        server.context().faults.scriptNext("/objects",
            testserver::ScriptedCall {
                std::chrono::milliseconds(0), testserver::ScriptedReply {} });
        const int before = server.callCount("/objects");
        QSignalSpy loaded(world.tab.get(), &HistoryTab::historyLoaded);
        world.tab->refreshButton()->click();
        QVERIFY(loaded.wait(TestWaits::receiptMs));
        // Two calls and not three: the log is never asked for after the reminders failed.
        QCOMPARE(server.callCount("/objects") - before, 2);
        // The appointments had already been answered, so their new list stays although the load
        // failed afterwards.
        QCOMPARE(world.tab->appointments().size(), 1);
        // The server holds two log entries by now; the single one shown is left over from the
        // first load.
        QCOMPARE(world.tab->logEntries().size(), 1);
        QVERIFY(!world.tab->loading());
    }

    // Both messages share the same opening words, and only the reason after the colon depends on
    // the status.
    void failedLoadSaysSoAndRetries_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        QTest::newRow("500") << 500
                             << "Erreur lors du chargement de l'historique : Le serveur a "
                                "rencontré une erreur (500).";
        QTest::newRow("401") << 401
                             << "Erreur lors du chargement de l'historique : Votre session a "
                                "expiré.";
    }

    // A failed load says so in the user's words, with "Réessayer" that loads again; a refused
    // session raises the session announcement.
    void failedLoadSaysSoAndRetries()
    {
        QFETCH(int, status);
        QFETCH(QString, shown);
        HistoryTabWorld world;
        std::shared_ptr<const Contact> contact = world.fixture.seedContact(42);
        world.seed("public.log", logRow(1, "person", 42, "2025-05-01 10:00:00", "Lu"));
        // Set up before the tab opens, so it hits the first request of the very first load.
        world.fixture.server().failNext("/objects", status);
        world.open(contact);
        QCOMPARE(world.tab->loadFailure()->text(), shown);
        // The tab is never shown on screen, so isVisible() would be false in any case.
        // isVisibleTo() asks whether the panel would appear if the tab did.
        QVERIFY(world.tab->loadFailure()->isVisibleTo(world.tab.get()));
        QCOMPARE(
            world.fixture.container().sessionProvider()->state() == SessionState::SessionRefused,
            status == 401);

        // Behind the lock, Réessayer is reached once the user has signed in again.
        if (status == 401)
            world.fixture.signInAgain();
        QSignalSpy loaded(world.tab.get(), &HistoryTab::historyLoaded);
        world.tab->loadFailure()->retryButton()->click();
        QVERIFY(loaded.wait(TestWaits::receiptMs));
        // The retry runs a complete load: the log entry arrives and the failure text is cleared.
        QCOMPARE(world.tab->logEntries().size(), 1);
        QVERIFY(world.tab->loadFailure()->text().isEmpty());
    }

    // A load overtaken by a newer one drops its late answers.
    void newerLoadWins()
    {
        HistoryTabWorld world;
        std::shared_ptr<const Contact> contact = world.fixture.seedContact(42);
        world.open(contact);
        // This appointment lies in the initial two-year range but outside June 2025, so it can
        // only appear if the older load's answer is used.
        world.seed("agenda.rdv", rdvRow(1, 42, "2024-06-10", "Ancien"));
        world.seed("agenda.rdv", rdvRow(2, 42, "2025-06-10", "Récent"));
        // The call count and the reply counter both start after the first load, so the two numbers
        // can be matched later.
        const int callsBefore = world.fixture.server().callCount("/objects");
        FinishedReplies replies(world.fixture.container().networkAccess());
        // Only the next request is held back, which is the first one of the older load; those of
        // the newer load are answered at once.
        world.fixture.server().delayNext("/objects", std::chrono::milliseconds(400));
        QSignalSpy loaded(world.tab.get(), &HistoryTab::historyLoaded);
        // The older load asks for the wide range and is slow; the newer one for June 2025 only.
        world.tab->refreshButton()->click();
        // Setting the range starts a load by itself while the older one still waits for its
        // answer.
        world.tab->setRange({ QDateTime(QDate(2025, 6, 1), QTime(0, 0)),
            QDateTime(QDate(2025, 6, 30), QTime(0, 0)) });
        QVERIFY(loaded.wait(TestWaits::receiptMs));
        // The slow reply leaves the server only now; the program has received it once its
        // network manager has handed it over.
        QTRY_COMPARE(world.fixture.server().endedDelays("/objects"), 1);
        // All replies must have reached the program before the final checks; otherwise they could
        // pass merely because the late answer was still on its way.
        QTRY_COMPARE(replies.count(QStringLiteral("/objects")),
            world.fixture.server().callCount("/objects") - callsBefore);
        // The overtaken load must not announce itself, so there is one signal for two loads.
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(world.tab->appointments().size(), 1);
        QCOMPARE(world.tab->appointments()[0].reason.value_or(QString()), QStringLiteral("Récent"));
    }

    // A load overtaken between two of its requests ends there: its late answer is dropped, it
    // announces nothing, and the newer load's lists show.
    void loadOvertakenBetweenRequestsEndsThere()
    {
        HistoryTabWorld world;
        std::shared_ptr<const Contact> contact = world.fixture.seedContact(42);
        world.open(contact);
        world.seed("agenda.rdv", rdvRow(1, 42, "2024-06-10", "Ancien"));
        world.seed("agenda.rdv", rdvRow(2, 42, "2025-06-10", "Récent"));
        // It matches only the older, wide range, so a reminder in the final list would mean that
        // the late answer had been accepted.
        world.seed("public.reminder", reminderRow(1, "person", 42, "2024-06-10", "Ancien"));
        testserver::TestServer& server = world.fixture.server();
        // The older load's appointments come at once, its reminders late.
        server.context().faults.scriptNext("/objects", testserver::ScriptedCall {});
        // A delay without a scripted reply: the server still gives its normal answer, just 400 ms
        // later.
        server.context().faults.scriptNext(
            "/objects", testserver::ScriptedCall { std::chrono::milliseconds(400), std::nullopt });
        const int before = server.callCount("/objects");
        QSignalSpy loaded(world.tab.get(), &HistoryTab::historyLoaded);
        // Calls the load directly, so that the test holds its task and can wait for its end. The
        // coroutine runs at once up to its first wait.
        QCoro::Task<> older = world.tab->loadHistory();
        // The second call shows that the appointments have been answered and the reminders are
        // pending. This is the moment between two requests at which the load is to be overtaken.
        QTRY_COMPARE(server.callCount("/objects") - before, 2);
        // Each list is set as soon as its own answer arrives, so both appointments of the wide
        // range show although the load is not finished.
        QCOMPARE(world.tab->appointments().size(), 2);
        world.tab->setRange({ QDateTime(QDate(2025, 6, 1), QTime(0, 0)),
            QDateTime(QDate(2025, 6, 30), QTime(0, 0)) });
        // Ends once its late reminders have come and been dropped.
        awaitTask(std::move(older));
        // Polled, because the end of the older task does not say that the newer load has finished
        // too. The one signal belongs to the newer load.
        QTRY_COMPARE(loaded.count(), 1);
        QCOMPARE(world.tab->appointments().size(), 1);
        QCOMPARE(world.tab->appointments()[0].reason.value_or(QString()), QStringLiteral("Récent"));
        QVERIFY(world.tab->reminders().isEmpty());
        // The overtaken load must not leave the tab marked as loading once the newer one is done.
        QVERIFY(!world.tab->loading());
    }
};

// Each class is registered on its own; the .moc include below covers both and has to follow their
// declarations.
AUMIRA_TEST(TestHistoryRules)
AUMIRA_TEST(TestHistoryTab)
#include "tst_history_tab.moc"
