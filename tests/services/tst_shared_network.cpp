#include "label_record.h"
#include "outcome.h"
#include "server_fixture.h"
#include "test_registry.h"

#include "data/api_client/api_client.h"
#include "data/api_client/api_client_error.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/api_client_notifier.h"
#include "data/providers/record_providers.h"
#include "data/services/agenda_api_service.h"
#include "data/services/api_service.h"
#include "data/services/detached_task.h"
#include "data/services/entity_api_service.h"
#include "data/services/reference_data_repository.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include <memory>

#include <nlohmann/json.hpp>

using testserver::Json;

namespace {
enum class Client { data, entities, agenda, referenceData, login };

// The end of one awaited list read, however it ended, and how many times it ended.
struct ListEnd
{
    std::optional<Outcome<qsizetype>> outcome;
    int ends = 0;
};

QCoro::Task<bool> postLogin(std::shared_ptr<ApiClient> login, Json credentials)
{
    try {
        co_await login->post(QStringLiteral("/login"), std::move(credentials));
    } catch (const ApiClientError&) { }
    co_return true;
}

QCoro::Task<> readTypes(ApiService& service, ListEnd* end)
{
    Outcome<qsizetype> outcome;
    try {
        const QList<LabelRecord> rows = co_await service.getListObject<LabelRecord>(
            QStringLiteral("public.type"), QString(), &LabelRecord::fromJson);
        outcome.value = rows.size();
    } catch (const std::exception& error) {
        outcome.error = exceptionText(error);
    }
    end->outcome = outcome;
    ++end->ends;
}
} // namespace

// The container's one network manager: every client of the program sends through it, and a
// client that goes aborts its own requests in flight, not those of the others.
class TestSharedNetwork : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ServerFixture> m_fixture;

    AppContainer& container() { return m_fixture->container(); }

    // Sends the one request of `client` and waits for its end, whatever it is.
    void send(Client client)
    {
        AppContainer& c = container();
        switch (client) {
        case Client::data:
            awaitOutcome(c.apiServiceProvider()->getListObject<LabelRecord>(
                QStringLiteral("public.type"), QString(), &LabelRecord::fromJson));
            return;
        case Client::entities:
            awaitOutcome(c.records()->entityApiServiceProvider()->searchEntity(
                QStringLiteral("Dupont"), QStringLiteral("person")));
            return;
        case Client::agenda:
            awaitOutcome(c.agenda()->agendaApiService()->fetchDayOrWeekRdvs(
                QStringLiteral("2024-03-04"), QStringLiteral("2024-03-08"), 2));
            return;
        case Client::referenceData:
            awaitOutcome(c.records()->referenceDataRepositoryProvider()->fetchAllReferenceData(
                &c, QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31")));
            return;
        case Client::login:
            awaitOutcome(postLogin(c.apiClientProvider()->state(),
                Json { { "value", "x@example.org" }, { "password", "x" }, { "client", "X" } }));
            return;
        }
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<ServerFixture>();
        m_fixture->signIn(7);
        container().userProvider()->setState(User {});
    }

    void cleanup() { m_fixture.reset(); }

    void everyClientSendsThroughTheContainersManager_data()
    {
        QTest::addColumn<Client>("client");
        QTest::addColumn<QString>("path");
        QTest::newRow("data") << Client::data << QStringLiteral("/objects");
        QTest::newRow("contacts") << Client::entities << QStringLiteral("/entity/person/criteria/");
        QTest::newRow("agenda") << Client::agenda << QStringLiteral("/rdvs");
        QTest::newRow("reference data")
            << Client::referenceData << QStringLiteral("/date2/2024-12-31");
        QTest::newRow("login") << Client::login << QStringLiteral("/login");
    }

    void everyClientSendsThroughTheContainersManager()
    {
        QFETCH(Client, client);
        QFETCH(QString, path);
        QStringList sent;
        connect(container().networkAccess().get(), &QNetworkAccessManager::finished, this,
            [&sent](QNetworkReply* reply) { sent.append(reply->url().path()); });

        send(client);

        QCOMPARE(sent.size(), 1);
        QVERIFY2(sent.constFirst().contains(path), qPrintable(sent.constFirst()));
    }

    // A service destroyed while its request waits on the server: its caller resumes at once with
    // the network error and never again; the other service's request on the same manager goes on
    // to its reply, and no reply is left behind.
    void aServiceThatGoesAbortsItsOwnRequestsOnly()
    {
        testserver::TestServer& server = m_fixture->server();
        server.store().insert("public.type", { { "id", 1 }, { "id_client", 7 }, { "name", "a" } });
        server.delayNext("/objects", std::chrono::milliseconds(800), 2);
        auto leaving = std::make_unique<ApiService>(&container(), container().networkAccess());
        ListEnd left;
        ListEnd stayed;
        runDetached(readTypes(*leaving, &left));
        runDetached(readTypes(*container().apiServiceProvider(), &stayed));
        QTRY_COMPARE(server.callCount("/objects"), 2);

        leaving.reset();

        QCOMPARE(left.ends, 1);
        QVERIFY(left.outcome->error.value_or(QString()).startsWith(u"Exception: Erreur réseau : "));
        QVERIFY(!left.outcome->error->contains(u"délai"));
        QCOMPARE(stayed.ends, 0);
        QTRY_COMPARE(stayed.ends, 1);
        QCOMPARE(stayed.outcome->value, qsizetype(1));
        QTRY_COMPARE(server.endedDelays("/objects"), 2);
        QTRY_VERIFY(container().networkAccess()->findChildren<QNetworkReply*>().isEmpty());
        QCOMPARE(left.ends, 1);
    }
};

AUMIRA_TEST(TestSharedNetwork)
#include "tst_shared_network.moc"
