/*
 * Drives the entity search, the single-record read, the case detail, the version check and the
 * activity log against an in-process test server, on success and on failure. init() signs a user
 * of client 7 in and seeds a few rows; a test then either lets the server answer from its store or
 * scripts the next reply for one path. Results are judged from three sides: the value or error
 * returned, the lines in the fixture's log, and the calls and rows the server recorded. Activity
 * rows arrive separately from the read that causes them, so tests poll or wait for them.
 */
#include "outcome.h"
#include "server_fixture.h"
#include "test_registry.h"

#include "data/models/company.h"
#include "data/models/contact.h"
#include "data/models/item.h"
#include "data/models/user.h"
#include "data/providers/search_notifier.h"
#include "data/providers/signed_in_session.h"
#include "data/services/api_service.h"
#include "data/services/entity_api_service.h"
#include "utils/helper.h"

#include <QTcpServer>
#include <QTest>

#include <memory>

using testserver::Json;
using testserver::ScriptedReply;

namespace {
// Keeps the order in which the lines were logged, so tests may pick them by index.
QStringList entityErrorLines(const QStringList& lines)
{
    return lines.filter(QStringLiteral("[LogLevel.error]"));
}

// Names in the order of the reply, a contact being written as first name, comma, last name; a
// comparison thus covers order as well as content.
QStringList fullnames(const QList<std::shared_ptr<Entity>>& records)
{
    QStringList out;
    for (const std::shared_ptr<Entity>& record : records)
        out.append(record->getFullname());
    return out;
}

// Members of `extra` are written last and win over the defaults: passing "is_deleted" as 1 turns
// the row into a deleted one, while "email" or "phone" simply adds a field.
Json contactRow(
    int id, int tenant, const char* first, const char* last, Json extra = Json::object())
{
    Json row { { "id", id }, { "id_client", tenant }, { "is_deleted", 0 }, { "firstname", first },
        { "lastname", last } };
    for (auto& [key, value] : extra.items())
        row[key] = value;
    return row;
}

// Must agree with the "person.user" row that init() inserts: the same id 4, client 7 and key.
User signedInUser()
{
    User user;
    user.id = 4;
    user.idClient = 7;
    user.key = QStringLiteral("claire");
    return user;
}
} // namespace

// EntityApiService, and the version check and activity log of ApiService, against the test
// server: the search, the read of one record and of a case detail, on each of their roads.
class TestEntityApiService : public QObject
{
    Q_OBJECT

private:
    // Declared before the service, which is built from pointers into this fixture's container.
    std::unique_ptr<ServerFixture> m_fixture;
    std::unique_ptr<EntityApiService> m_service;

    testserver::TestServer& server() { return m_fixture->server(); }
    EntityApiService& service() { return *m_service; }

    // Gives either the records or the error text, so a test can tell an empty result from a failed
    // search.
    Outcome<QList<std::shared_ptr<Entity>>> search(const QString& criteria, const QString& kind)
    {
        return awaitOutcome(service().searchEntity(criteria, kind));
    }

    // Reads the server's store directly, not through the service, so it shows what was really
    // written.
    std::vector<Json> logRows()
    {
        return server().store().list("public.log", std::nullopt, {}, std::nullopt);
    }

private slots:
    // Runs before every test and every data row, so rows, log lines and call counts start afresh
    // each time.
    void init()
    {
        m_fixture = std::make_unique<ServerFixture>();
        m_service = std::make_unique<EntityApiService>(&m_fixture->container(),
            m_fixture->container().networkAccess(), m_fixture->container().apiServiceProvider());
        // The server writes the activity rows for the session's user: claire (4) is signed in.
        m_fixture->signIn(7, 4);
        m_fixture->container().signedInSession()->setConnectedUser(signedInUser());
        testserver::RowStore& store = server().store();
        store.insert("person.user", { { "id", 4 }, { "id_client", 7 }, { "key", "claire" } });
        store.insert("person.contact",
            contactRow(1, 7, "Aimé", "DE LORME", { { "email", "aime@exemple.fr" } }));
        store.insert("person.contact",
            contactRow(2, 7, "Lucas", "Petit", { { "phone", "06 98 76 54 32" } }));
        // This contact belongs to client 8 and the next one is marked deleted, so neither belongs
        // in a result for client 7.
        store.insert("person.contact", contactRow(3, 8, "Denis", "Delorme"));
        store.insert(
            "person.contact", contactRow(4, 7, "Effacé", "Delorme", { { "is_deleted", 1 } }));
        store.insert(
            "person.company", { { "id", 1 }, { "id_client", 7 }, { "name", "Atelier Étoile" } });
        store.insert(
            "product.item", { { "id", 1 }, { "id_client", 7 }, { "name", "Séance de suivi" } });
    }

    // The service goes first, since it holds pointers into the fixture's container.
    void cleanup()
    {
        m_service.reset();
        m_fixture.reset();
    }

    // A search and a case's lines larger than one reply of the server's are read through their
    // continuation: every row comes once, in order.
    void searchesAndCaseLinesCutForTheirBytesAreReadWhole()
    {
        // The limit is 32,768 bytes. The 40 contacts carry 160,000 bytes of notes, which takes at
        // least five replies; the 30 case lines carry 120,000, at least four.
        server().context().options.replyMaxBytes = 32 * 1024;
        testserver::RowStore& store = server().store();
        const std::string note(4000, 'n');
        // Ids 10 to 49 give 40 rows and stay clear of the contacts 1 to 4 seeded by init().
        for (int id = 10; id < 50; ++id)
            store.insert("person.contact", contactRow(id, 7, "Zoé", "Zed", { { "note", note } }));
        store.insert("public.case", { { "id", 70 }, { "id_client", 7 }, { "name", "Suivi" } });
        for (int id = 1; id <= 30; ++id)
            store.insert("public.case_history",
                { { "id", 100 + id }, { "id_client", 7 }, { "id_case", 70 },
                    { "description", "Séance " + std::to_string(id) }, { "note", note } });
        const auto found = search(QStringLiteral("Zoé"), QStringLiteral("person"));
        QVERIFY(found.value);
        QCOMPARE(found.value->size(), 40);
        // More than one call under the same path proves that the result came in pieces; without
        // this check a server that ignored the limit would pass too.
        QVERIFY(server().callCount("/entity/person/criteria/Zoé") > 1);

        // Only the id is set: everything compared below has to come from the server.
        Case asked;
        asked.id = 70;
        const auto detail = awaitOutcome(service().readCaseDetail(asked));
        QVERIFY(detail.value);
        QCOMPARE(detail.value->lstCaseHistory.size(), 30);
        // The last line being the thirtieth shows that the pieces were joined in order.
        QCOMPARE(detail.value->lstCaseHistory.last().description, QStringLiteral("Séance 30"));
        QVERIFY(server().callCount("/entity/case/detail/70") > 1);
    }

    void encodesCriteriaAsUriComponent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        // In UTF-8 "é" is the two bytes C3 A9, each written as its own escape, and a space becomes
        // %20 and not a plus sign.
        QTest::newRow("accent and space") << "dé l"
                                          << "d%C3%A9%20l";
        // Letters, digits and these nine signs pass through unchanged.
        QTest::newRow("unreserved kept") << "Az09-_.!~*'()"
                                         << "Az09-_.!~*'()";
        // Left bare, these would end the path segment or change its meaning; the percent sign
        // itself becomes %25, so text that looks like an escape survives the round trip.
        QTest::newRow("delimiters") << "a/b?c&d=e#f+g%"
                                    << "a%2Fb%3Fc%26d%3De%23f%2Bg%25";
        QTest::newRow("three bytes") << "€"
                                     << "%E2%82%AC";
    }

    void encodesCriteriaAsUriComponent()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        QCOMPARE(EntityApiService::encodeUriComponent(text), encoded);
    }

    void searchUnderThreeCharactersSendsNothing()
    {
        // Two characters, though three bytes in UTF-8, so the minimum counts characters. The
        // answer is an empty list and not an error.
        const auto result = search(QStringLiteral("dé"), QStringLiteral("person"));
        QVERIFY(result.value && result.value->isEmpty());
        QCOMPARE(server().callCount("/entity/person/criteria/dé"), 0);
    }

    // The criteria reach the server whole, and match without regard to case or accents, in the
    // caller's tenant only, deleted rows left out.
    void searchFindsTheKindAsked_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("criteria");
        QTest::addColumn<QStringList>("found");
        // The criteria differ from the stored name in both case and accent, and hold a space that
        // must survive the trip.
        QTest::newRow("names") << "person"
                               << "dé l" << QStringList { "Aimé, DE LORME" };
        QTest::newRow("e-mail") << "person"
                                << "AIME@" << QStringList { "Aimé, DE LORME" };
        // Matches in the middle of the number, with its spaces as stored.
        QTest::newRow("phone") << "person"
                               << "98 76" << QStringList { "Lucas, Petit" };
        QTest::newRow("company") << "company"
                                 << "etoile" << QStringList { "Atelier Étoile" };
        QTest::newRow("product") << "product"
                                 << "SEANCE" << QStringList { "Séance de suivi" };
        QTest::newRow("nothing") << "person"
                                 << "zzz" << QStringList {};
    }

    void searchFindsTheKindAsked()
    {
        QFETCH(QString, kind);
        QFETCH(QString, criteria);
        QFETCH(QStringList, found);
        // The criteria go in unencoded; the service does the encoding.
        const auto result = search(criteria, kind);
        QVERIFY2(result.value, qPrintable(result.error.value_or(QString())));
        // Joined into one text, the names are compared for count, order and spelling at once.
        QCOMPARE(fullnames(*result.value).join(QLatin1Char('|')), found.join(QLatin1Char('|')));
        // The server counts calls under the decoded path, so finding exactly one under the plain
        // criteria shows that they arrived whole and were sent once.
        QCOMPARE(
            server().callCount(("/entity/" + kind + "/criteria/" + criteria).toStdString()), 1);
    }

    // All kinds come back as pointers to Entity, and the kind asked decides the concrete type. The
    // casts check that type; each criteria matches a row seeded by init(), which front() relies
    // on.
    void searchReadsTheRecordsOfItsKind()
    {
        const auto people = search(QStringLiteral("Petit"), QStringLiteral("person"));
        QVERIFY(std::dynamic_pointer_cast<Contact>(people.value->front()));
        const auto companies = search(QStringLiteral("Atelier"), QStringLiteral("company"));
        QVERIFY(std::dynamic_pointer_cast<Company>(companies.value->front()));
        const auto products = search(QStringLiteral("suivi"), QStringLiteral("product"));
        QVERIFY(std::dynamic_pointer_cast<Item>(products.value->front()));
    }

    // The sidebar's search of the container asks the server with the word of its kind.
    void sidebarSearchUsesTheEntitySearch()
    {
        // Taken from the container instead of built here, so the test also covers how the
        // container wires the search to the service.
        SearchNotifier* search = m_fixture->container().sidebarSearchProvider();
        awaitTask(search->performSearch(QStringLiteral("Atelier"), SearchType::company));
        // Results and queries are kept per search type, so the company entry is the one to look
        // at.
        const SearchRecords found = search->state().results.value(SearchType::company);
        QCOMPARE(found.size(), 1);
        QVERIFY(std::dynamic_pointer_cast<const Company>(found.front()));
        QCOMPARE(search->state().queries.value(SearchType::company), QStringLiteral("Atelier"));
        QVERIFY(!search->state().isLoading);
    }

    void searchAnswersAtMostTwoHundredRows()
    {
        // Ids 100 to 349 make 250 matching rows, of which 200 may come back.
        for (int id = 100; id < 350; ++id)
            server().store().insert("person.contact", contactRow(id, 7, "Jean", "Nombreux"));
        QCOMPARE(search(QStringLiteral("nombreux"), QStringLiteral("person")).value->size(), 200);
    }

    // A server that answers more rows than the search asked for: the surplus is logged and
    // left unread.
    void searchKeepsAtMostTheRowsItAskedFor()
    {
        Json rows = Json::array();
        // One reply with 250 rows, for a limit of 200: the first 200 are kept and the other 50 are
        // only counted in the log line.
        for (int id = 1; id <= EntityApiService::searchLimit + 50; ++id)
            rows.push_back(contactRow(id, 7, "Jean", "Nombreux"));
        server().replyNext("/entity/person/criteria/nombreux",
            ScriptedReply { 200, Json { { "data", rows } }.dump() });
        const auto result = search(QStringLiteral("nombreux"), QStringLiteral("person"));
        QVERIFY(result.value);
        QCOMPARE(result.value->size(), EntityApiService::searchLimit);
        // The rows are numbered from 1, so a last id equal to the limit shows that the surplus was
        // cut from the end.
        QCOMPARE(result.value->last()->id, std::optional<int>(EntityApiService::searchLimit));
        QCOMPARE(m_fixture->logLines()
                     .filter(QStringLiteral("Recherche (person) : 50 ligne(s) au-delà de la "
                                            "limite de 200 ignorée(s)"))
                     .size(),
            1);
    }

    void searchReadsAListOrAnEnvelope_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("found");
        // The text in the middle is not an object: the reader skips it and still reads the row
        // after it.
        const Json rows = Json::array(
            { contactRow(1, 7, "Ana", "Lima"), "not a row", contactRow(2, 7, "Rui", "Costa") });
        QTest::newRow("list") << QByteArray::fromStdString(rows.dump())
                              << QStringList { "Ana, Lima", "Rui, Costa" };
        QTest::newRow("envelope") << QByteArray::fromStdString(Json { { "data", rows } }.dump())
                                  << QStringList { "Ana, Lima", "Rui, Costa" };
        // An object without "data" counts as nothing found, not as a failure.
        QTest::newRow("no data") << QByteArray("{\"success\": true}") << QStringList {};
    }

    void searchReadsAListOrAnEnvelope()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, found);
        // The path is the same for every row; the scripted body alone decides what is found,
        // whatever the criteria.
        server().replyNext(
            "/entity/person/criteria/Lima", ScriptedReply { 200, body.toStdString() });
        const auto result = search(QStringLiteral("Lima"), QStringLiteral("person"));
        QVERIFY2(result.value, qPrintable(result.error.value_or(QString())));
        QCOMPARE(fullnames(*result.value), found);
    }

    void searchStatuses()
    {
        // A search the server failed is a failure, never a search that found nothing.
        server().failNext("/entity/person/criteria/Petit", 500);
        const auto failed = search(QStringLiteral("Petit"), QStringLiteral("person"));
        QVERIFY(!failed.value);
        QCOMPARE(
            failed.error, QStringLiteral("Exception: Échec de la recherche (person): HTTP 500"));
        // One failed search logs two lines: first the status where it was noticed, then the
        // general line with the criteria.
        QCOMPARE(entityErrorLines(m_fixture->logLines()).size(), 2);
        QVERIFY(entityErrorLines(m_fixture->logLines())
                    .first()
                    .endsWith(QStringLiteral("Échec de la recherche (person): HTTP 500")));

        // The failure scripted above was used up by the first search, so this one needs its own.
        server().failNext("/entity/person/criteria/Petit", 401);
        const auto expired = search(QStringLiteral("Petit"), QStringLiteral("person"));
        QCOMPARE(expired.error, QStringLiteral("Exception: Erreur d'authentification (401)"));
        const QStringList errors = entityErrorLines(m_fixture->logLines());
        // The log keeps growing within a test: entries 0 and 1 belong to the 500, entries 2 and 3
        // to the 401.
        QCOMPARE(errors.size(), 4);
        QVERIFY(errors[2].endsWith(
            QStringLiteral("Erreur d'authentification (401) lors de la recherche.")));
        QVERIFY(errors[3].endsWith(
            QStringLiteral("Erreur lors de la recherche d'entité (person) avec critère \"Petit\": "
                           "Exception: Erreur d'authentification (401)")));
    }

    void readWritesOneActivityRow()
    {
        const auto contact = awaitTask(service().getSimpleEntity(QStringLiteral("person"), 1));
        QVERIFY(contact);
        QCOMPARE(contact->getFullname(), QStringLiteral("Aimé, DE LORME"));
        // The row may reach the server after the read has answered, hence the polling.
        QTRY_COMPARE(logRows().size(), size_t(1));
        // A copy is needed, as logRows() returns a temporary vector; a reference into it would
        // dangle.
        const Json row = logRows().front();
        QVERIFY(row["action"] == "READ");
        QVERIFY(row["data"] == "Consultation de la fiche contact");
        QVERIFY(row["key"] == "CONTACT");
        QVERIFY(row["resource"] == "person");
        QVERIFY(row["id_resource"] == 1);
        QVERIFY(row["resource_name"] == "Aimé, DE LORME");
        QVERIFY(row["id_client"] == 7);
        QVERIFY(row["id_user"] == 4);
        QVERIFY(row["user_name"] == "claire");
        QVERIFY(row["value"] == nullptr);
        QVERIFY(row["create_date"].get<std::string>().starts_with(Helper::now().toStdString()));
    }

    // Contacts are covered by the test above. The label and the description depend on the kind,
    // while "resource" repeats the kind as asked.
    void readLabelsEachKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("name");
        QTest::newRow("company") << "company"
                                 << "COMPANY"
                                 << "Consultation de la fiche entreprise"
                                 << "Atelier Étoile";
        QTest::newRow("product") << "product"
                                 << "PRODUCT"
                                 << "Consultation de la fiche produit"
                                 << "Séance de suivi";
    }

    void readLabelsEachKind()
    {
        QFETCH(QString, kind);
        QFETCH(QString, label);
        QFETCH(QString, description);
        QFETCH(QString, name);
        // Id 1 exists in both tables seeded by init().
        QVERIFY(awaitTask(service().getSimpleEntity(kind, 1)));
        QTRY_COMPARE(logRows().size(), size_t(1));
        const Json row = logRows().front();
        QCOMPARE(QString::fromStdString(row["key"].get<std::string>()), label);
        QCOMPARE(QString::fromStdString(row["data"].get<std::string>()), description);
        QCOMPARE(QString::fromStdString(row["resource_name"].get<std::string>()), name);
        QCOMPARE(QString::fromStdString(row["resource"].get<std::string>()), kind);
    }

    void readWithoutDataWritesNoActivityRow()
    {
        // Id 99 is asked of the server and not found, whereas id 0 is turned down before any
        // request, as the call count below shows.
        QVERIFY(!awaitTask(service().getSimpleEntity(QStringLiteral("person"), 99)));
        QVERIFY(!awaitTask(service().getSimpleEntity(QStringLiteral("person"), 0)));
        QCOMPARE(server().callCount("/entity/person/0"), 0);
        // A read that follows writes the only row.
        QVERIFY(awaitTask(service().getSimpleEntity(QStringLiteral("person"), 2)));
        QTRY_COMPARE(logRows().size(), size_t(1));
        // Leaves time for a late row of the two empty reads to turn up; the count must still be
        // one, and its id must be that of the last read.
        QTest::qWait(50);
        QCOMPARE(logRows().size(), size_t(1));
        QVERIFY(logRows().front()["id_resource"] == 2);
    }

    // The first two rows fail on the status and have messages of their own. The last two arrive
    // with status 200 and fail while being read, one because the body is a list, the other because
    // the id is a text, and they share the general message.
    void readFailuresAnswerNone_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("logged");
        QTest::newRow("401") << 401 << QByteArray("{}")
                             << "Erreur d'authentification (401) lors du get entity.";
        QTest::newRow("500") << 500 << QByteArray("{}")
                             << "Échec du get entity (person, 2): HTTP 500";
        QTest::newRow("not an object") << 200 << QByteArray("[1]") << "Erreur lors du get entity: ";
        QTest::newRow("unreadable")
            << 200 << QByteArray("{\"data\": {\"id\": \"x\"}}") << "Erreur lors du get entity: ";
    }

    void readFailuresAnswerNone()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, logged);
        server().replyNext("/entity/person/2", ScriptedReply { status, body.toStdString() });
        QVERIFY(!awaitTask(service().getSimpleEntity(QStringLiteral("person"), 2)));
        const QStringList errors = entityErrorLines(m_fixture->logLines());
        // A failed read logs a single error line, unlike a failed search, which logs two.
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.front().contains(logged), qPrintable(errors.front()));
        // That something does not happen cannot be polled for, so the test waits a fixed time
        // before it looks.
        QTest::qWait(50);
        QVERIFY(logRows().empty());
    }

    void caseDetail()
    {
        server().store().insert("public.case",
            { { "id", 5 }, { "id_client", 7 }, { "name", "Suivi annuel" }, { "resource", "person" },
                { "id_resource", 1 } });
        server().store().insert("public.case_history",
            { { "id", 1 }, { "id_client", 7 }, { "id_case", 5 }, { "note", "Premier entretien" } });
        // No id yet: the first call below gets this very case back, the later ones set the id and
        // ask again.
        Case given;
        given.idClient = 7;
        given.name = QStringLiteral("donné");

        QCOMPARE(awaitTask(service().getCaseDetail(given)).name, given.name);
        given.id = 5;
        const Case detailed = awaitTask(service().getCaseDetail(given));
        QCOMPARE(detailed.name, QStringLiteral("Suivi annuel"));
        QCOMPARE(detailed.lstCaseHistory.size(), 1);
        // Counted before the failure is scripted, so only the successful read is in it.
        QCOMPARE(server().callCount("/entity/case/detail/5"), 1);

        server().failNext("/entity/case/detail/5", 500);
        // On a failed read the caller keeps the case it passed in, so it never has to deal with a
        // missing one.
        QCOMPARE(awaitTask(service().getCaseDetail(given)).name, given.name);
        QVERIFY(m_fixture->logLines().last().endsWith(
            QStringLiteral("Échec du get caseDetail (5): HTTP 500")));
        // No case 6 is stored; the answer is again the case given.
        given.id = 6;
        QCOMPARE(awaitTask(service().getCaseDetail(given)).name, given.name);
    }

    void latestVersion()
    {
        ApiService& api = m_fixture->api();
        const std::optional<SoftwareVersion> version = awaitTask(api.fetchLatestVersion());
        QVERIFY(version);
        QCOMPARE(version->version, QStringLiteral("1.0.0"));
        // The check goes out without an Authorization header, even though the fixture is signed
        // in.
        QVERIFY(!server().lastCall("/version")->authorization);

        // Status 200 and a version are not enough: "success" being false makes the answer none.
        server().replyNext("/version",
            ScriptedReply { 200,
                R"({"type": "version", "success": false, "message": "", "data": {"version": "2.0"}})" });
        QVERIFY(!awaitTask(api.fetchLatestVersion()));
        server().failNext("/version", 500);
        QVERIFY(!awaitTask(api.fetchLatestVersion()));
        server().replyNext("/version", ScriptedReply { 200, "not json" });
        QVERIFY(!awaitTask(api.fetchLatestVersion()));
        QVERIFY(m_fixture->logLines().last().contains(
            QStringLiteral("Erreur lors de la récupération de la version: ")));

        // No server on the port: none, and the network error logged.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        // From here on the fixture's calls miss the test server, so this part comes last.
        m_fixture->setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
        QVERIFY(!awaitTask(api.fetchLatestVersion()));
        QVERIFY(m_fixture->logLines().last().contains(QStringLiteral(
            "Erreur lors de la récupération de la version: Exception: Erreur réseau : ")));
    }

    // A failed activity row never reaches the read that asked for it.
    void failedActivityRowStaysDetached()
    {
        // The failure is scripted for the activity row only, so the read itself still finds its
        // contact.
        server().failNext("/object/save", 401);
        QVERIFY(awaitTask(service().getSimpleEntity(QStringLiteral("person"), 1)));
        // First waits until the row was sent, then until its failure is logged; only after that
        // does an empty table prove that the server kept nothing.
        QTRY_COMPARE(server().callCount("/object/save"), 1);
        QTRY_VERIFY(m_fixture->logLines().last().contains(QStringLiteral("401")));
        QVERIFY(logRows().empty());
    }
};

AUMIRA_TEST(TestEntityApiService)
#include "tst_entity_api_service.moc"
