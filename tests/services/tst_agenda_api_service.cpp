/*
 * Checks the agenda service over HTTP against the test server. Each case gets a new fixture and
 * service, signed in as tenant 7 with a few seeded rows. It calls the service, waits through
 * awaitOutcome, which turns an exception into its text, and then looks at the decoded reply, at
 * the server's calls and stored rows, and at the log. Failures are set on a path with failNext
 * just before the call that should meet them.
 */
#include "outcome.h"
#include "server_fixture.h"
#include "test_registry.h"

#include "data/models/period.h"
#include "data/models/rdv.h"
#include "data/models/response.h"
#include "data/providers/signed_in_session.h"
#include "data/services/agenda_api_service.h"
#include "utils/agenda_logic.h"
#include "utils/helper.h"

#include <QTest>

#include <memory>

using testserver::Json;

namespace {
// Keeps the order of the reply, so comparing the list checks the sorting as well as the filter. A
// row without an id shows as -1.
QList<int> ids(const QList<Rdv>& rows)
{
    QList<int> out;
    for (const Rdv& row : rows)
        out.append(row.id.value_or(-1));
    return out;
}

// The end and the length are the same for every row, whatever its start, so these rows serve to
// test filtering, order and counts, not durations.
Json rdvRow(int id, int tenant, int professional, const char* day, const char* start)
{
    return Json { { "id", id }, { "id_client", tenant }, { "is_deleted", 0 }, { "date_rdv", day },
        { "start_time", start }, { "end_time", "18:00" }, { "time", 30 },
        { "id_prof", professional }, { "status_rdv", "Confirmé" } };
}

// The save cases pass id 0 for a period that is not stored yet; the id it gets is read from the
// reply.
Json periodRow(int id, const char* day)
{
    return Json { { "id", id }, { "id_client", 7 }, { "is_deleted", 0 }, { "id_type_periode", 1 },
        { "start_time", "12:00" }, { "end_time", "13:00" }, { "duration", 60 }, { "note", nullptr },
        { "color", "#CCCCCC" }, { "key", "Pause" }, { "value", "1" }, { "id_day", 1 },
        { "date", day }, { "id_template", 0 }, { "id_list", 0 }, { "id_user", 2 },
        { "prof_name", "Claire Dubois" }, { "is_public", 0 } };
}
} // namespace

// AgendaApiService against the test server: the day-range and month replies (paths, tenant,
// the replies that are not envelopes), and the saves and deletes with their failure texts.
class TestAgendaApiService : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ServerFixture> m_fixture;
    // Holds a pointer to the fixture's container, so it is created after the fixture and must go
    // before it.
    std::unique_ptr<AgendaApiService> m_service;

    testserver::TestServer& server() { return m_fixture->server(); }
    AgendaApiService& service() { return *m_service; }

private slots:
    void init()
    {
        m_fixture = std::make_unique<ServerFixture>();
        m_service = std::make_unique<AgendaApiService>(
            &m_fixture->container(), m_fixture->container().networkAccess());
        m_fixture->signIn(7);
        testserver::RowStore& store = server().store();
        // For professional 2 of tenant 7, rows 1 to 3 fall within 4 to 8 March and row 4 after it;
        // row 5 has another professional and row 6 another tenant. Rows 1 and 2 are stored against
        // their time order, so a reply that is not sorted shows.
        store.insert("agenda.rdv", rdvRow(1, 7, 2, "2024-03-04", "10:00"));
        store.insert("agenda.rdv", rdvRow(2, 7, 2, "2024-03-04", "09:00"));
        store.insert("agenda.rdv", rdvRow(3, 7, 2, "2024-03-08", "09:00"));
        store.insert("agenda.rdv", rdvRow(4, 7, 2, "2024-03-11", "09:00"));
        store.insert("agenda.rdv", rdvRow(5, 7, 3, "2024-03-05", "09:00"));
        store.insert("agenda.rdv", rdvRow(6, 8, 2, "2024-03-05", "09:00"));
        store.insert("agenda.periode", periodRow(1, "2024-03-05"));
        store.insert("agenda.day",
            { { "id", 1 }, { "id_client", 7 }, { "name", "Journée courte" }, { "key", "09:00" },
                { "value", "16:00" }, { "period_time", 15 }, { "is_default", 1 } });
    }

    void cleanup()
    {
        m_service.reset();
        m_fixture.reset();
    }

    // The range takes in both of its ends: row 3, on the closing day, belongs to the reply.
    void dayRange()
    {
        const auto reply = awaitOutcome(service().fetchDayOrWeekRdvs(
            QStringLiteral("2024-03-04"), QStringLiteral("2024-03-08"), 2));
        QVERIFY2(reply.value, qPrintable(reply.error.value_or(QString())));
        QCOMPARE(
            server().callCount("/agenda/client/7/prof/2/day1/2024-03-04/day2/2024-03-08/rdvs"), 1);
        QCOMPARE(server()
                     .lastCall("/agenda/client/7/prof/2/day1/2024-03-04/day2/2024-03-08/rdvs")
                     ->authorization,
            "Bearer " + m_fixture->container().authTokenProvider()->state()->toStdString());
        // On 4 March the 09:00 row (2) comes before the 10:00 row (1), then 8 March (3).
        QCOMPARE(ids(reply.value->lstRdv), (QList<int> { 2, 1, 3 }));
        QCOMPARE(reply.value->day1, QStringLiteral("2024-03-04"));
        QCOMPARE(reply.value->defaultDay.name, QStringLiteral("Journée courte"));
        // The day with a period and no stored day carries it under the default day type.
        QCOMPARE(reply.value->lstDayTemplate.size(), 1);
        QCOMPARE(reply.value->lstDayTemplate.front().day, QStringLiteral("2024-03-05"));
        QCOMPARE(reply.value->lstDayTemplate.front().lstPeriod.size(), 1);
        QVERIFY(m_fixture->logLines().last().endsWith(
            QStringLiteral("/agenda/client/7/prof/2/day1/2024-03-04/day2/2024-03-08/rdvs")));
    }

    // Status 0 sets no failure on the server: in the last row the refusal is the server's own
    // answer.
    void dayRangeFailures_data()
    {
        QTest::addColumn<int>("tenant");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("401") << 7 << 401
                             << "Exception: Authentication error (401): Invalid or missing token.";
        QTest::newRow("500") << 7 << 500
                             << "Exception: Failed to load agenda Rdvs: HTTP status 500";
        QTest::newRow("another tenant")
            << 8 << 0 << "Exception: Failed to load agenda Rdvs: HTTP status 403";
    }

    void dayRangeFailures()
    {
        QFETCH(int, tenant);
        QFETCH(int, status);
        QFETCH(QString, error);
        // Changes the tenant that the client puts in its paths but not its token, which was opened
        // for tenant 7. With tenant 8 the path and the token disagree, and the server answers 403.
        m_fixture->container().signedInSession()->setClientId(tenant);
        const std::string path = "/agenda/client/" + std::to_string(tenant)
            + "/prof/2/day1/2024-03-04/day2/2024-03-08/rdvs";
        if (status)
            server().failNext(path, status);
        const auto reply = awaitOutcome(service().fetchDayOrWeekRdvs(
            QStringLiteral("2024-03-04"), QStringLiteral("2024-03-08"), 2));
        QCOMPARE(reply.error, error);
        QVERIFY(m_fixture->logLines().last().endsWith(
            QStringLiteral("Error fetching daily Rdvs: ") + error));
    }

    // A stored day whose hours are no "HH:mm" up to 24:00 is read with the default window and
    // one warning: no reply makes the agenda build more than a day of slots.
    void unreadableDayHoursGiveTheDefaultWindow_data()
    {
        // "999999:00" has an hour far out of range, "24:01" is one minute over the limit, and "8h"
        // has the wrong form. One bad hour discards both: the readable "12:00" and "09:00" are
        // expected to give way to 08:00 and 18:00 too.
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("closing");
        QTest::newRow("closing without end") << "08:00"
                                             << "999999:00";
        QTest::newRow("closing one minute past midnight") << "09:00"
                                                          << "24:01";
        QTest::newRow("opening not HH:mm") << "8h"
                                           << "12:00";
    }

    void unreadableDayHoursGiveTheDefaultWindow()
    {
        QFETCH(QString, opening);
        QFETCH(QString, closing);
        server().store().insert("agenda.day_template",
            { { "id", 9 }, { "id_client", 7 }, { "id_contact", 2 }, { "is_deleted", 0 },
                { "id_day", 0 }, { "day", "2024-03-04" }, { "author", "Claire" },
                { "day_message", "" }, { "color", "#FFFFFF" }, { "key", opening.toStdString() },
                { "value", closing.toStdString() } });
        const QString warning = QStringLiteral("Heures illisibles pour le jour 2024-03-04");

        // The range is the single day 4 March: the seeded period of 5 March would otherwise add a
        // second day to the reply.
        const auto reply = awaitOutcome(service().fetchDayOrWeekRdvs(
            QStringLiteral("2024-03-04"), QStringLiteral("2024-03-04"), 2));
        QVERIFY2(reply.value, qPrintable(reply.error.value_or(QString())));
        QCOMPARE(reply.value->lstDayTemplate.size(), 1);
        const DayTemplate day = reply.value->lstDayTemplate.front();
        QCOMPARE(day.key, QStringLiteral("08:00"));
        QCOMPARE(day.value, QStringLiteral("18:00"));
        QCOMPARE(m_fixture->logLines().filter(warning).size(), 1);
        // The warning names the closing hour as it was stored, so the bad row can be found from
        // the log.
        QVERIFY(m_fixture->logLines().filter(warning).first().contains(closing));

        const TimeSettings settings = Helper::calculateTimeSettings(reply.value->lstDayTemplate);
        // Checked before building the slots: a window without end would take all memory.
        QCOMPARE(settings, (TimeSettings { std::chrono::hours(8), std::chrono::hours(18), 15 }));
        const QList<Period> made = AgendaLogic::generateTimePeriods(
            day, day.lstPeriod, reply.value->defaultTypePeriod, settings);
        // Ten hours of 60 minutes in steps of 15 make 40 slots.
        QCOMPARE(made.size(), 40);

        const auto month = awaitOutcome(service().fetchMonthAgenda(2, QDate(2024, 3, 4)));
        QVERIFY2(month.value, qPrintable(month.error.value_or(QString())));
        QCOMPARE(month.value->lstDayTemplate.size(), 1);
        QCOMPARE(month.value->lstDayTemplate.front().key, QStringLiteral("08:00"));
        QCOMPARE(month.value->lstDayTemplate.front().value, QStringLiteral("18:00"));
        // The filter runs over the whole log: one warning from the day reply and one from the
        // month reply.
        QCOMPARE(m_fixture->logLines().filter(warning).size(), 2);
    }

    // Any day of the month may be asked for: 7 March has no rows, yet the reply counts the whole
    // of March. Professional 2 has rows on the 4th (two), the 8th and the 11th, so three days are
    // counted and the first holds 2.
    void month()
    {
        const auto reply = awaitOutcome(service().fetchMonthAgenda(2, QDate(2024, 3, 7)));
        QVERIFY2(reply.value, qPrintable(reply.error.value_or(QString())));
        QCOMPARE(server().callCount("/agenda/client/7/prof/2/day1/2024-03-07/month"), 1);
        QCOMPARE(reply.value->lstCountedRdvs.size(), 3);
        QCOMPARE(reply.value->lstCountedRdvs.front().dateRdv.date(), QDate(2024, 3, 4));
        QCOMPARE(reply.value->lstCountedRdvs.front().nbRdv, 2);

        server().failNext("/agenda/client/7/prof/2/day1/2024-03-07/month", 401);
        // A 401 gives the general load message with its status here, whereas the day range and the
        // object save turn it into an "Authentication error" text.
        const auto expired = awaitOutcome(service().fetchMonthAgenda(2, QDate(2024, 3, 7)));
        QCOMPARE(
            expired.error, QStringLiteral("Exception: Failed to load agenda: HTTP status 401"));
        QVERIFY(m_fixture->logLines().last().contains(QStringLiteral("Error fetching agenda: ")));
    }

    // One period follows the path of a save, a list save and a delete, with the seeded period
    // beside it, so the last count shows that the delete took one row only.
    void saveOneListAndDelete()
    {
        Period period = Period::fromJson(periodRow(0, "2024-03-06"));
        const auto saved = awaitOutcome(service().saveObject(period, WriteKey::oneOff()));
        QVERIFY2(saved.value && saved.value->success, qPrintable(saved.error.value_or(QString())));
        const int id = saved.value->data->at("id").get<int>();

        const auto many = awaitOutcome(service().saveObjects(
            { std::make_shared<Period>(Period::fromJson(periodRow(0, "2024-03-07"))),
                std::make_shared<Period>(Period::fromJson(periodRow(0, "2024-03-08"))) },
            WriteKey::oneOff()));
        QVERIFY2(many.value && many.value->success, qPrintable(many.error.value_or(QString())));
        // The list's body names the signed-in tenant at its top level, not only within the
        // objects.
        QVERIFY(Json::parse(server().lastCall("/objects/save")->body)["id_client"] == 7);
        QVERIFY(m_fixture->logLines().last().endsWith(
            QStringLiteral("✅ List d'Objects  mis à jour sur le serveur")));

        // The local period was built with id 0; it needs the id from the save reply for the delete
        // to address the stored row.
        period.id = id;
        const auto removed = awaitOutcome(service().deleteObject(period, WriteKey::oneOff()));
        QVERIFY2(
            removed.value && removed.value->success, qPrintable(removed.error.value_or(QString())));
        QCOMPARE(server().callCount("/object/agenda.periode/id/" + std::to_string(id)), 1);
        // One seeded, one saved alone and two saved as a list make 4; the delete leaves 3.
        QCOMPARE(server().store().list("agenda.periode", 7, {}, std::nullopt).size(), size_t(3));
    }

    void saveFailures()
    {
        // An empty list is refused before a request goes out, as the call count of 0 below
        // confirms.
        QCOMPARE(awaitOutcome(service().saveObjects({}, WriteKey::oneOff())).error,
            QStringLiteral("Exception: Aucun objet à sauvegarder"));
        QCOMPARE(server().callCount("/objects/save"), 0);

        server().failNext("/object/save", 401);
        QCOMPARE(awaitOutcome(service().saveObject(
                                  Period::fromJson(periodRow(0, "2024-03-06")), WriteKey::oneOff()))
                     .error,
            QStringLiteral("Exception: Authentication error (401): Invalid or missing token."));
        server().failNext("/object/save", 500);
        QCOMPARE(awaitOutcome(service().saveObject(
                                  Period::fromJson(periodRow(0, "2024-03-06")), WriteKey::oneOff()))
                     .error,
            QStringLiteral("Exception: Failed to save object: HTTP status 500"));
        QVERIFY(m_fixture->logLines().last().endsWith(QStringLiteral(
            "Error saving object: Exception: Failed to save object: HTTP status 500")));
        // No period 40 is stored, so this 404 is the server's own answer and needs no failNext.
        Period gone = Period::fromJson(periodRow(40, "2024-03-06"));
        QCOMPARE(awaitOutcome(service().deleteObject(gone, WriteKey::oneOff())).error,
            QStringLiteral("Exception: Failed to delete object: HTTP status 404"));
    }

    // A logged body keeps the appointment for support but never its password.
    void loggedBodiesHideSecrets()
    {
        Json row = rdvRow(0, 7, 2, "2024-03-06", "11:00");
        // A text found nowhere else in the case, so that one search of the whole log is enough to
        // prove it absent.
        row["password"] = "s3cret-code";
        const auto saved
            = awaitOutcome(service().saveObject(Rdv::fromJson(row), WriteKey::oneOff()));
        QVERIFY2(saved.value && saved.value->success, qPrintable(saved.error.value_or(QString())));
        const QString log = m_fixture->logLines().join(QLatin1Char('\n'));
        QVERIFY(!log.contains(QStringLiteral("s3cret-code")));
        // Absence alone would also hold if no body were logged; the mask and the start time show
        // that the body was logged with just the password replaced.
        QVERIFY(log.contains(QStringLiteral("\"password\":\"***\"")));
        QVERIFY(log.contains(QStringLiteral("\"start_time\":\"11:00\"")));
        // The masking is for the log only: the request still carries the real password.
        QVERIFY(Json::parse(server().lastCall("/object/save")->body)["object"]["password"]
            == "s3cret-code");
    }
};

AUMIRA_TEST(TestAgendaApiService)
#include "tst_agenda_api_service.moc"
