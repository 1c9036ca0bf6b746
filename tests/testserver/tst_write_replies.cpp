#include "test_registry.h"

#include "test_server.h"

#include <httplib.h>

#include <QTest>

#include <memory>

using testserver::Json;
using testserver::TestServer;

namespace {

constexpr const char* writeRepliesKey = "abcdefghijklmnop";

struct KeyedReply
{
    // 0: the connection closed without a reply.
    int status = 0;
    std::string body;

    Json json() const { return Json::parse(body, nullptr, false); }
};

} // namespace

// A write that carries an Idempotency-Key is stored once per tenant and key: a repeat is answered
// with the first reply and writes nothing, whether the first reply reached the client or was
// lost after the write; a refused write keeps nothing, so its key is handled anew.
class TestWriteReplies : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<httplib::Client> m_http;
    // Tenant 7 "ACME" and tenant 8 "BETA", one user each.
    std::string m_acme;
    std::string m_beta;

    KeyedReply send(
        const std::string& path, const Json& body, const std::string& token, const std::string& key)
    {
        httplib::Headers headers { { "Authorization", "Bearer " + token } };
        if (!key.empty())
            headers.emplace("Idempotency-Key", key);
        const httplib::Result result
            = m_http->Post("/api" + path, headers, body.dump(), "application/json");
        return result ? KeyedReply { result->status, result->body } : KeyedReply {};
    }

    KeyedReply saveReminder(const std::string& subject, const std::string& token,
        const std::string& key, int tenant = 7)
    {
        return send("/object/save",
            { { "table", "public.reminder" }, { "id_client", tenant },
                { "object",
                    { { "id", 0 }, { "id_client", tenant }, { "subject", subject },
                        { "reminderdate", "2026-03-04" } } } },
            token, key);
    }

    std::int64_t reminders()
    {
        return m_server->store().count("public.reminder", std::nullopt, {});
    }

    std::string signIn(const std::string& email, const std::string& client)
    {
        const Json body { { "value", email }, { "password", "s3cret" }, { "client", client } };
        const httplib::Result result = m_http->Post("/api/login", body.dump(), "application/json");
        if (!result || result->status != 200)
            return {};
        return Json::parse(result->body)["data"]["token"].get<std::string>();
    }

    void seedUser(int id, int tenant, const std::string& email)
    {
        m_server->store().insert("person.user",
            { { "id", id }, { "id_client", tenant }, { "key", email }, { "value", email },
                { "password", m_server->cipher().encipher("s3cret") }, { "roles", { 1 } },
                { "is_deleted", 0 } });
    }

private slots:
    void init()
    {
        testserver::TestServerOptions options;
        options.passwordKey = writeRepliesKey;
        m_server = std::make_unique<TestServer>(options);
        const int port = m_server->start();
        QVERIFY(port > 0);
        m_http = std::make_unique<httplib::Client>("127.0.0.1", port);
        auto& store = m_server->store();
        store.setTenantCode(7, "ACME");
        store.setTenantCode(8, "BETA");
        store.insert("security.role",
            { { "id", 1 }, { "id_client", 0 }, { "name", "Admin" }, { "rights", Json::array() } });
        seedUser(11, 7, "admin@acme.example");
        seedUser(21, 8, "admin@beta.example");
        m_acme = signIn("admin@acme.example", "ACME");
        m_beta = signIn("admin@beta.example", "BETA");
        QVERIFY(!m_acme.empty() && !m_beta.empty());
    }

    void cleanup()
    {
        m_http.reset();
        m_server.reset();
    }

    // The same key twice, for one row and for a list: one write, and the second call answers
    // the first reply word for word. Another key writes again; no key, as before, writes each time.
    void sameKeyStoresOnceAndAnswersTheFirstReply_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("one row") << QStringLiteral("/object/save");
        QTest::newRow("a list") << QStringLiteral("/objects/save");
    }

    void sameKeyStoresOnceAndAnswersTheFirstReply()
    {
        QFETCH(QString, path);
        const Json row { { "id", 0 }, { "id_client", 7 }, { "subject", "Rappel" },
            { "reminderdate", "2026-03-04" } };
        const Json body { { "table", "public.reminder" }, { "id_client", 7 },
            { "object", path == QLatin1String("/object/save") ? row : Json::array({ row }) } };
        const std::string where = path.toStdString();

        const KeyedReply first = send(where, body, m_acme, "key-1");
        QCOMPARE(first.status, 200);
        const KeyedReply repeat = send(where, body, m_acme, "key-1");
        QCOMPARE(repeat.status, 200);
        QCOMPARE(repeat.body, first.body);
        QCOMPARE(reminders(), std::int64_t(1));

        QCOMPARE(send(where, body, m_acme, "key-2").status, 200);
        QCOMPARE(reminders(), std::int64_t(2));
        QCOMPARE(send(where, body, m_acme, "").status, 200);
        QCOMPARE(send(where, body, m_acme, "").status, 200);
        QCOMPARE(reminders(), std::int64_t(4));
    }

    // One tenant's key answers nothing to another: each tenant's first write with the key is
    // stored for that tenant, and each repeat answers its own tenant's reply.
    void sameKeyInAnotherTenantIsIndependent()
    {
        const KeyedReply acme = saveReminder("ACME", m_acme, "shared-key", 7);
        const KeyedReply beta = saveReminder("BETA", m_beta, "shared-key", 8);
        QCOMPARE(acme.status, 200);
        QCOMPARE(beta.status, 200);
        QCOMPARE(beta.json()["data"]["subject"].get<std::string>(), std::string("BETA"));
        QCOMPARE(reminders(), std::int64_t(2));
        QCOMPARE(saveReminder("ACME", m_acme, "shared-key", 7).body, acme.body);
        QCOMPARE(saveReminder("BETA", m_beta, "shared-key", 8).body, beta.body);
        QCOMPARE(reminders(), std::int64_t(2));
    }

    // A first attempt that the server refused (400) or failed (scripted 500) stored nothing: the
    // same key sent again is handled anew and stores the row once.
    void refusedFirstAttemptIsHandledAnew()
    {
        const Json wrongType { { "table", "public.reminder" }, { "id_client", 7 },
            { "object",
                { { "id", 0 }, { "id_client", 7 }, { "subject", "Rappel" },
                    { "displayalert", "oui" } } } };
        QCOMPARE(send("/object/save", wrongType, m_acme, "key-r").status, 400);
        m_server->failNext("/object/save", 500);
        QCOMPARE(saveReminder("Rappel", m_acme, "key-r").status, 500);
        QCOMPARE(reminders(), std::int64_t(0));

        const KeyedReply stored = saveReminder("Rappel", m_acme, "key-r");
        QCOMPARE(stored.status, 200);
        QCOMPARE(saveReminder("Rappel", m_acme, "key-r").body, stored.body);
        QCOMPARE(reminders(), std::int64_t(1));
    }

    // The fault "write, then close before the reply": the row is stored, the client gets no
    // byte; the repeat with the key (the network layer's or the user's) answers the stored row
    // and writes nothing.
    void lostReplyAfterTheWriteStoresOnce()
    {
        m_server->loseReplyAfterWriteNext("/object/save");
        QCOMPARE(saveReminder("Perdu", m_acme, "key-l").status, 0);
        QCOMPARE(reminders(), std::int64_t(1));

        const KeyedReply repeat = saveReminder("Perdu", m_acme, "key-l");
        QCOMPARE(repeat.status, 200);
        const Json saved = repeat.json()["data"];
        QCOMPARE(saved["subject"].get<std::string>(), std::string("Perdu"));
        QVERIFY(saved["id"].get<int>() > 0);
        QCOMPARE(reminders(), std::int64_t(1));
    }

    // A reply is kept a day at least: a repeat a minute short of 24 hours still writes nothing;
    // one after the reply's lifetime is a new write.
    void repliesAreKeptForADay()
    {
        using Clock = testserver::WriteReplies::Clock;
        Clock::time_point now = Clock::now();
        m_server->context().writeReplies.setClock([&now] { return now; });
        QCOMPARE(saveReminder("Jour", m_acme, "key-d").status, 200);
        now += std::chrono::hours(24) - std::chrono::minutes(1);
        QCOMPARE(saveReminder("Jour", m_acme, "key-d").status, 200);
        QCOMPARE(reminders(), std::int64_t(1));
        now += std::chrono::minutes(2);
        QCOMPARE(saveReminder("Jour", m_acme, "key-d").status, 200);
        QCOMPARE(reminders(), std::int64_t(2));
    }
};

AUMIRA_TEST(TestWriteReplies)

#include "tst_write_replies.moc"
