/*
 * Runs the login client against a local test server and checks both what the caller gets back and
 * what went over the wire. A helper coroutine turns one POST into a value that holds a reply or an
 * error, so a case can assert on either side without a try block of its own. Each case starts from
 * a fresh fixture with one tenant and one user. The cases then vary the address, the listener
 * behind it, the token held by the container or the lifetime of the client, and read the server's
 * record of the last call to see what was sent.
 */
#include "await_task.h"
#include "raw_http_listener.h"
#include "server_fixture.h"
#include "test_registry.h"

#include "data/api_client/api_client.h"
#include "data/api_client/api_client_error.h"
#include "data/providers/api_client_notifier.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/services/detached_task.h"
#include "data/services/http_client.h"
#include "utils/helper.h"

#include <QTest>

#include <memory>

#include <nlohmann/json.hpp>

using testserver::Json;

namespace {
// The reply or the failure of one POST through the login client.
struct Attempt
{
    // attempt() fills one of the two: this one when the POST returns, failure when it throws an
    // ApiClientError.
    std::optional<ApiClientReply> reply;
    std::optional<ApiClientError> failure;
};

// The parameters are taken by value on purpose: they are copied into the coroutine frame, so the
// client, the address and the body stay alive across the co_await even when the caller passed
// temporaries.
QCoro::Task<Attempt> attempt(std::shared_ptr<ApiClient> client, QString url, Json body)
{
    Attempt out;
    try {
        out.reply = co_await client->post(url, body);
    } catch (const ApiClientError& error) {
        // Only ApiClientError becomes a value; another exception type leaves through the awaiting
        // caller and fails the case.
        out.failure = error;
    }
    co_return out;
}

Json credentials(const std::string& password)
{
    return { { "value", "ana@example.org" }, { "password", password }, { "client", "ACME" } };
}
} // namespace

// The login client against the test server: the reply of a login, a refused login that carries
// its reply, an unreachable server that carries none, and the bearer token hook.
class TestApiClient : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ServerFixture> m_fixture;

    std::shared_ptr<ApiClient> client()
    {
        // Asks the provider at each call, so a login made after a change of address or token goes
        // through the client held at that moment.
        return m_fixture->container().apiClientProvider()->state();
    }

    // The default is a path, which the client completes with its own base address; a full address
    // goes to the server it names instead.
    Attempt login(const std::string& password, const QString& url = QStringLiteral("/login"))
    {
        return awaitTask(attempt(client(), url, credentials(password)));
    }

private slots:
    void init()
    {
        // QtTest runs init() before each case and each data row, so tokens, recorded calls and
        // stored rows do not carry over.
        m_fixture = std::make_unique<ServerFixture>();
        auto& server = m_fixture->server();
        // The code must match the "client" value of credentials(), since a login names its tenant
        // by code and not by the number 7.
        server.store().setTenantCode(7, "ACME");
        server.store().insert("person.user",
            { { "id", 11 }, { "id_client", 7 }, { "key", "ana" }, { "value", "ana@example.org" },
                { "password", server.cipher().encipher("s3cret") } });
    }

    void cleanup() { m_fixture.reset(); }

    void loginAnswersTheDecodedReply()
    {
        // The one accepted login made through a full address; the cases that rely on the default
        // use the bare path.
        const QString url = QString::fromStdString(m_fixture->server().baseUrl()) + "/login";
        const Attempt result = login("s3cret", url);
        QVERIFY(result.reply);
        QCOMPARE(result.reply->statusCode, 200);
        QVERIFY(result.reply->data["data"]["token"].is_string());
        QCOMPARE(result.reply->data["data"]["entity"]["user"]["key"].get<std::string>(),
            std::string("ana"));
    }

    void refusedLoginCarriesTheReply()
    {
        const Attempt result = login("wrong");
        QVERIFY(result.failure);
        QVERIFY(result.failure->reply());
        QCOMPARE(result.failure->reply()->statusCode, 401);
        // The dumped texts are compared, so a boolean is required: the text "false" would dump
        // with quotes and differ.
        QCOMPARE(result.failure->reply()->data["success"].dump(), Json(false).dump());
    }

    void unreachableServerCarriesNoReply()
    {
        testserver::TestServerOptions options;
        options.passwordKey = ServerFixture::passwordKey;
        testserver::TestServer stopped(options);
        stopped.start();
        // The server is started to obtain an address that was really bound, and the address is
        // read before stop(), after which nothing answers there.
        const QString url = QString::fromStdString(stopped.baseUrl()) + "/login";
        stopped.stop();
        const Attempt result = login("s3cret", url);
        QVERIFY(result.failure);
        QVERIFY(!result.failure->reply());
    }

    // A login reply that never ends is cut at the JSON limit, as a failure without a reply.
    void endlessLoginReplyIsCut()
    {
        RawHttpListener::Reply endless;
        // No byte count means a body without an end, so the call can finish only because the
        // client stops reading.
        endless.bodyBytes = std::nullopt;
        RawHttpListener listener(endless);
        const Attempt result = login("s3cret", listener.baseUrl() + QStringLiteral("/login"));
        QVERIFY(result.failure);
        QVERIFY(!result.failure->reply());
        QCOMPARE(QString::fromUtf8(result.failure->what()),
            QStringLiteral("réponse trop volumineuse (plus de 64 Mo)"));
        // The limit is 64 * 1024 * 1024 = 67,108,864 bytes. The listener derives its own upper
        // bound from it, and staying under that bound shows that the transfer itself was stopped,
        // not just its result thrown away.
        QVERIFY2(
            listener.bodyBytesSent() < RawHttpListener::sentBoundAfterCut(qint64(64) * 1024 * 1024),
            qPrintable(QString::number(listener.bodyBytesSent())));
    }

    // A redirect to another origin takes neither the credentials of a sign-in nor the token and
    // body of a data request there: the request fails like a network error.
    void redirectToAnotherOriginIsNotFollowed_data()
    {
        // The two statuses differ in what a following client would send: after 302 a POST commonly
        // becomes a GET without its body, while 307 keeps the method and the body.
        QTest::addColumn<QByteArray>("status");
        QTest::newRow("302") << QByteArray("302 Found");
        QTest::newRow("307") << QByteArray("307 Temporary Redirect");
    }

    void redirectToAnotherOriginIsNotFollowed()
    {
        QFETCH(QByteArray, status);
        // Declared before the redirecting listener because its address goes into that listener's
        // Location header. Another port is enough to make another origin.
        RawHttpListener elsewhere(RawHttpListener::Reply {});
        RawHttpListener redirecting(RawHttpListener::Reply { .head
            = "HTTP/1.1 " + status + "\r\nLocation: " + elsewhere.baseUrl().toUtf8() + "/login" });
        const Attempt signIn = login("s3cret", redirecting.baseUrl() + QStringLiteral("/login"));
        QVERIFY(signIn.failure);
        QVERIFY(!signIn.reply);

        HttpClient http(m_fixture->container().networkAccess());
        const HttpClient::Headers bearer { { "Authorization", "Bearer tok" } };
        // The data requests go through HttpClient directly, once as a GET and once as a POST,
        // because both carry the bearer header that must stay with the first origin.
        for (bool post : { false, true }) {
            bool failed = false;
            try {
                if (post)
                    awaitTask(http.post(redirecting.baseUrl() + QStringLiteral("/object/save"),
                        bearer, QByteArray("{}")));
                else
                    awaitTask(http.get(redirecting.baseUrl() + QStringLiteral("/list"), bearer));
            } catch (const std::exception&) {
                failed = true;
            }
            QVERIFY(failed);
        }
        // One sign-in, one GET and one POST make three requests, so none was repeated; the second
        // listener must have received none at all.
        QCOMPARE(redirecting.requests().size(), 3);
        QVERIFY(elsewhere.requests().isEmpty());
    }

    void hookSendsTheHeldToken()
    {
        login("s3cret");
        // The outcome of the login does not matter here, only the header that the server recorded:
        // with no token held, the header is absent and not empty.
        QVERIFY(!m_fixture->server().lastCall("/login")->authorization);
        m_fixture->container().authNotifierProvider()->setState(QStringLiteral("tok"));
        login("s3cret");
        QCOMPARE(*m_fixture->server().lastCall("/login")->authorization, std::string("Bearer tok"));
    }

    void providerRebuildsTheClientWhenTheAddressChanges()
    {
        ApiClientNotifier* provider = m_fixture->container().apiClientProvider();
        const std::shared_ptr<ApiClient> first = provider->state();
        QCOMPARE(first->baseUrl(), QString::fromStdString(m_fixture->server().baseUrl()));

        m_fixture->setBaseUrl(first->baseUrl());
        // Setting the same address again must keep the same object: the shared pointers are
        // compared, not the addresses they hold.
        QCOMPARE(provider->state(), first);

        // Nothing is sent to this address; only the base address of the new client is compared.
        m_fixture->setBaseUrl(QStringLiteral("http://127.0.0.1:9/api"));
        QCOMPARE(provider->state()->baseUrl(), QStringLiteral("http://127.0.0.1:9/api"));
    }

    void clientReplacedDuringALoginResumesItsCallerWithAnError()
    {
        ApiClientNotifier* provider = m_fixture->container().apiClientProvider();
        // The delay keeps the login pending long enough for the client to be replaced while the
        // request is under way.
        m_fixture->server().delayNext("/login", std::chrono::seconds(5));
        // A caller that reads the client through the holder's reference, which does not keep it
        // alive: the replacement destroys the client in the middle of the request.
        std::optional<Attempt> result;
        // The lambda captures nothing and takes its pointers as parameters: a coroutine's
        // parameters live in its frame, while captures would vanish with the temporary lambda at
        // the end of this statement.
        runDetached([](ApiClientNotifier* holder, std::optional<Attempt>* out) -> QCoro::Task<> {
            Attempt attempted;
            try {
                QCoro::Task<ApiClientReply> posting
                    = holder->state()->post(QStringLiteral("/login"), credentials("s3cret"));
                attempted.reply = co_await std::move(posting);
            } catch (const ApiClientError& error) {
                attempted.failure = error;
            }
            *out = attempted;
        }(provider, &result));
        // Waits until the server has received the login; replacing the client earlier would not
        // test a request in flight.
        QTRY_COMPARE(m_fixture->server().callCount("/login"), 1);

        m_fixture->setBaseUrl(QStringLiteral("http://127.0.0.1:9/api"));

        // The result is written only after the co_await has ended, so a value here shows that the
        // caller was resumed and not left suspended.
        QTRY_VERIFY(result.has_value());
        QVERIFY(result->failure);
        QVERIFY(!result->failure->reply());
    }

    void requestsFollowTheContainersAddressAndToken()
    {
        // The client reads both from its own container at each request, not from the root one.
        AppContainer other;
        // The container is declared before the client, so it is destroyed after it and stays valid
        // for the reads made at each request.
        const std::shared_ptr<ApiClient> client = createApiClient(&other, other.networkAccess());
        // Before any settings are set the client answers the default address; the same object must
        // then follow the settings without being rebuilt.
        QCOMPARE(client->baseUrl(), Helper::defaultBaseUrl());
        SettingsState2 settings;
        settings.appSettings = AppSettings(AppTheme::dark,
            OrderedTextMap {
                { "api.baseUrl", QString::fromStdString(m_fixture->server().baseUrl()) } });
        other.appSettingsProvider()->setState(AsyncValue<SettingsState2>::data(settings));
        other.authNotifierProvider()->setState(QStringLiteral("other-token"));

        // The fixture's own container is left without a token, so the header checked below can
        // come only from the other container.
        awaitTask(attempt(client, QStringLiteral("/login"), credentials("s3cret")));

        QCOMPARE(*m_fixture->server().lastCall("/login")->authorization,
            std::string("Bearer other-token"));
    }
};

// The .moc file is included below because the Q_OBJECT class is declared in a .cpp, where its
// generated code must be compiled in the same unit.
AUMIRA_TEST(TestApiClient)
#include "tst_api_client.moc"
