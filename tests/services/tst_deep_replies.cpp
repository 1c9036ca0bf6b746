/*
 * Feeds one reply nested far too deep to each reader of server replies and checks how the refusal
 * comes out. A data row names the reader, the path it asks for, a body with a marker, the log text
 * and whether the caller sees the failure. The test swaps the marker for the deep value, scripts
 * the reply on the server, runs the reader through read() and then compares the failure and the
 * newest matching log line. A fresh signed-in fixture serves each row, so its log holds that row's
 * lines alone.
 */
#include "outcome.h"
#include "server_fixture.h"
#include "test_registry.h"

#include "data/models/case.h"
#include "data/models/user.h"
#include "data/providers/signed_in_session.h"
#include "data/services/agenda_api_service.h"
#include "data/services/api_service.h"
#include "data/services/entity_api_service.h"
#include "data/services/reference_data_repository.h"

#include <QTest>

#include <memory>
#include <string>

using testserver::ScriptedReply;

namespace {
// Picks the branch of read(); a new reader needs a value here, a case there and a data row.
enum class Reader { dayRange, month, search, entity, caseDetail, bundle, version, activity };

// A value nested 100,000 levels: read whole, it overflows the stack when copied or written.
std::string deepValue()
{
    // The brackets balance, so the 200,000 characters are valid JSON and only their depth can
    // cause the refusal.
    return std::string(100000, '[') + std::string(100000, ']');
}

// Pastes `data` in as raw text without parsing it, so it may also be a marker that is not JSON
// yet.
std::string envelopeAround(const std::string& data)
{
    return R"({"type": "x", "success": true, "message": "", "data": )" + data + "}";
}
} // namespace

Q_DECLARE_METATYPE(Reader)

// Every reader of a server reply refuses a value nested past the JSON reader's limit, before
// building it, and takes the road that its caller gives for an unreadable reply: the failure
// passed on or the empty answer, with its log line.
class TestDeepReplies : public QObject
{
    Q_OBJECT

private:
    // Rebuilt by init() before every data row.
    std::unique_ptr<ServerFixture> m_fixture;

    // Runs `reader` against the scripted reply; `failure` is the text passed to the caller, none
    // for the readers that never fail. Checks each never-failing reader's empty answer.
    void read(Reader reader, std::optional<QString>& failure)
    {
        // The services below are locals of this call; each task is awaited to its end before they
        // go.
        AppContainer* container = &m_fixture->container();
        EntityApiService entities(
            container, container->networkAccess(), container->apiServiceProvider());
        AgendaApiService agenda(container, container->networkAccess());
        switch (reader) {
        case Reader::dayRange:
            failure = awaitOutcome(agenda.fetchDayOrWeekRdvs(QStringLiteral("2024-03-04"),
                                       QStringLiteral("2024-03-04"), 2))
                          .error;
            return;
        case Reader::month:
            failure = awaitOutcome(agenda.fetchMonthAgenda(2, QDate(2024, 3, 7))).error;
            return;
        case Reader::search:
            failure = awaitOutcome(
                entities.searchEntity(QStringLiteral("Dupont"), QStringLiteral("person")))
                          .error;
            return;
        case Reader::entity:
            // A failing QVERIFY returns from read() only, so the caller has to look at
            // currentTestFailed() afterwards.
            QVERIFY(!awaitTask(entities.getSimpleEntity(QStringLiteral("person"), 1)));
            return;
        // The empty answer of this reader is the case it was given, recognised here by its name.
        case Reader::caseDetail: {
            Case given;
            given.id = 5;
            given.name = QStringLiteral("donné");
            QCOMPARE(awaitTask(entities.getCaseDetail(given)).name, given.name);
            return;
        }
        case Reader::bundle: {
            ReferenceDataRepository repository(container->networkAccess());
            failure = awaitOutcome(repository.fetchAllReferenceData(container,
                                       QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31")))
                          .error;
            return;
        }
        case Reader::version:
            QVERIFY(!awaitTask(m_fixture->api().fetchLatestVersion()));
            return;
        case Reader::activity:
            // Nothing comes back to compare, so the log line checked by the test is the only
            // evidence.
            awaitTask(m_fixture->api().logActivity(QStringLiteral("READ"),
                QStringLiteral("Consultation"), 1, QStringLiteral("CONTACT"),
                QStringLiteral("person"), QStringLiteral("Marie Dupont")));
            return;
        }
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<ServerFixture>();
        // Client 7 is the one in the "/client/7/" part of the agenda paths.
        m_fixture->signIn(7);
        User user;
        // The same id, client and key stand in the user record of the reference bundle row.
        user.id = 4;
        user.idClient = 7;
        user.key = QStringLiteral("claire");
        m_fixture->container().signedInSession()->setConnectedUser(user);
        m_fixture->container().userProvider()->setState(user);
    }

    void cleanup() { m_fixture.reset(); }

    void deepValueTakesTheReadersFailureRoad_data()
    {
        QTest::addColumn<Reader>("reader");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body"); // "DEEP" stands for the deep value
        QTest::addColumn<QString>("logged");
        QTest::addColumn<bool>("passedOn"); // the failure reaches the caller
        // The body keeps the short marker while it travels through the data table; the 200,000
        // characters are put in only when the row runs.
        const QString envelope = QString::fromStdString(envelopeAround("DEEP"));
        QTest::newRow("agenda day range")
            << Reader::dayRange << "/agenda/client/7/prof/2/day1/2024-03-04/day2/2024-03-04/rdvs"
            << envelope << "Error fetching daily Rdvs: " << true;
        QTest::newRow("agenda month")
            << Reader::month << "/agenda/client/7/prof/2/day1/2024-03-07/month" << envelope
            << "Error fetching agenda: " << true;
        // The search gets the bare value, with no envelope around it, since it also reads a plain
        // list.
        QTest::newRow("entity search")
            << Reader::search << "/entity/person/criteria/Dupont"
            << "DEEP"
            << "Erreur lors de la recherche d'entité (person) avec critère \"Dupont\": " << true;
        QTest::newRow("entity read") << Reader::entity << "/entity/person/1" << envelope
                                     << "Erreur lors du get entity: " << false;
        QTest::newRow("case detail") << Reader::caseDetail << "/entity/case/detail/5" << envelope
                                     << "Erreur lors du get caseDetail: " << false;
        // Here the depth sits inside one field of a record in the bundle, not directly under
        // "data".
        QTest::newRow("reference bundle, a user's roles")
            << Reader::bundle << "/initialObjects/date1/2024-01-01/date2/2024-12-31"
            << QString::fromStdString(envelopeAround(
                   R"({"lstUsers": [{"id": 4, "id_client": 7, "key": "claire", "roles": DEEP}]})"))
            << "Error fetching Initial Objects: " << true;
        QTest::newRow("version check") << Reader::version << "/version" << envelope
                                       << "Erreur lors de la récupération de la version: " << false;
        // The row looks for the error level alone, so any error line matches and the last one has
        // to name the limit.
        QTest::newRow("activity row")
            << Reader::activity << "/object/save" << envelope << "[LogLevel.error]" << false;
    }

    void deepValueTakesTheReadersFailureRoad()
    {
        QFETCH(Reader, reader);
        QFETCH(QString, path);
        QFETCH(QString, body);
        QFETCH(QString, logged);
        QFETCH(bool, passedOn);
        std::string text = body.toStdString();
        // Replaces the first marker only, so each body holds it once. A body without it would make
        // find() return npos and replace() throw std::out_of_range.
        text.replace(text.find("DEEP"), 4, deepValue());
        // The reply waits under this path, so the row also fixes the address that the reader must
        // call.
        m_fixture->server().replyNext(path.toStdString(), ScriptedReply { 200, text });

        std::optional<QString> failure;
        read(reader, failure);
        // Stops here when a check inside read() failed, as the comparisons below would only add
        // noise.
        if (QTest::currentTestFailed())
            return;
        const QString limit = QStringLiteral("nest deeper than 256 levels");
        // Readers that never fail leave `failure` empty, which matches passedOn == false.
        QCOMPARE(failure.has_value(), passedOn);
        if (failure)
            QVERIFY2(failure->contains(limit), qPrintable(*failure));
        // Without a matching line the whole log is printed; the check also protects the last()
        // below from an empty list.
        const QStringList lines = m_fixture->logLines().filter(logged);
        QVERIFY2(!lines.isEmpty(), qPrintable(m_fixture->logLines().join('\n')));
        QVERIFY2(lines.last().contains(limit), qPrintable(lines.last()));
    }
};

AUMIRA_TEST(TestDeepReplies)
#include "tst_deep_replies.moc"
