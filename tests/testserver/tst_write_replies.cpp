#include "test_registry.h"

#include "known_tables.h"
#include "test_server.h"

#include <httplib.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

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
    std::string message() const
    {
        const Json reply = json();
        return reply.is_object() && reply.contains("message") && reply["message"].is_string()
            ? reply["message"].get<std::string>()
            : std::string();
    }
};

// One write of the route sweep: a request, the rows it needs first, and where its reply shows
// rows, each with a text column that the test changes in the store before the repeat.
struct SweptWrite
{
    QString route;
    std::string method;
    std::string path;
    Json body;
    std::function<void(testserver::RowStore&)> seed;
    struct Shown
    {
        // Where the row is in the reply's "data" (a JSON pointer), its table and the column.
        std::string pointer;
        std::string table;
        std::string column;
    };
    std::vector<Shown> shown;
};

Json saveBody(const std::string& table, Json object)
{
    return { { "table", table }, { "id_client", 7 }, { "object", std::move(object) } };
}

QList<SweptWrite> sweptWrites()
{
    const Json reminder { { "id", 0 }, { "id_client", 7 }, { "subject", "Rappel" },
        { "reminderdate", "2026-03-04" } };
    const Json line { { "id", 0 }, { "id_client", 7 }, { "item_name", "Séance" },
        { "description", "Séance" }, { "quantity", 1 }, { "price", 40 }, { "taxe", 1 } };
    return {
        { QStringLiteral("POST /object/save"), "POST", "/object/save",
            saveBody("public.reminder", reminder), [](testserver::RowStore&) {},
            { { "", "public.reminder", "subject" } } },
        { QStringLiteral("POST /object/save"), "POST", "/object/save",
            saveBody("account.bill",
                { { "id", 0 }, { "id_client", 7 }, { "billno", "000077" }, { "name", "Vente" },
                    { "id_company", 5 }, { "lstItemResource", { line, line } } }),
            [](testserver::RowStore&) {},
            { { "", "account.bill", "name" },
                { "/lstItemResource/1", "product.item_resource", "description" } } },
        { QStringLiteral("POST /object/save"), "POST", "/object/save",
            saveBody("product.item_resource",
                { { "id", 0 }, { "id_client", 7 }, { "item_name", "Produit" },
                    { "lstExtraInfo",
                        { { { "id", 0 }, { "id_client", 7 }, { "value", "bleu" } } } } }),
            [](testserver::RowStore&) {},
            { { "", "product.item_resource", "item_name" },
                { "/lstExtraInfo/0", "public.extra_info", "value" } } },
        { QStringLiteral("POST /object/save"), "POST", "/object/save",
            saveBody("agenda.rdv",
                { { "id", 0 }, { "id_client", 7 }, { "date_rdv", "2026-03-04" },
                    { "start_time", "09:00" }, { "time", 30 }, { "note", "Visite" },
                    { "lstRdvContacts", { { { "id", 0 }, { "id_contact", 5 } } } } }),
            [](testserver::RowStore&) {}, { { "", "agenda.rdv", "note" } } },
        { QStringLiteral("POST /objects/save"), "POST", "/objects/save",
            saveBody("public.reminder", Json::array({ reminder, reminder })),
            [](testserver::RowStore&) {},
            { { "/0", "public.reminder", "subject" }, { "/1", "public.reminder", "subject" } } },
        { QStringLiteral("DELETE /object/([^/]+)/id/(-?\\d+)"), "DELETE",
            "/object/agenda.periode/id/30", Json(),
            [](testserver::RowStore& store) {
                store.insert("agenda.periode", { { "id", 30 }, { "id_client", 7 } });
            },
            {} },
    };
}

// The routes that only read, or that sign in: they take no notice of a key.
const QStringList readRoutes { QStringLiteral("POST /objects"), QStringLiteral("POST /object"),
    QStringLiteral("POST /login"), QStringLiteral("POST /auth/refresh") };

} // namespace

// A write that carries an Idempotency-Key is stored once per tenant and key: the same request
// again is answered from the rows the first one wrote and writes nothing, whether the first reply
// reached the client or was lost after the write, and after a restart of the server; another
// request under the key is refused (422). A refused write keeps nothing, so its key is handled
// anew; keys are kept a day, as status and row ids.
class TestWriteReplies : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    testserver::TestServerOptions m_options;
    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<httplib::Client> m_http;
    // Tenant 7 "ACME" with two users and tenant 8 "BETA" with one.
    std::string m_acme;
    std::string m_acmeOther;
    std::string m_beta;

    KeyedReply send(const std::string& method, const std::string& path, const Json& body,
        const std::string& token, const std::string& key)
    {
        httplib::Headers headers { { "Authorization", "Bearer " + token } };
        if (!key.empty())
            headers.emplace("Idempotency-Key", key);
        const httplib::Result result = method == "DELETE"
            ? m_http->Delete("/api" + path, headers)
            : m_http->Post("/api" + path, headers, body.dump(), "application/json");
        return result ? KeyedReply { result->status, result->body } : KeyedReply {};
    }

    KeyedReply send(
        const std::string& path, const Json& body, const std::string& token, const std::string& key)
    {
        return send("POST", path, body, token, key);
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

    // Every row of every table, as text: what a write would change.
    std::string everything()
    {
        Json rows = Json::object();
        for (const std::string& table : testserver::knownTables())
            rows[table] = m_server->store().list(table, std::nullopt, {}, std::nullopt);
        return rows.dump();
    }

    std::string signIn(const std::string& email, const std::string& client)
    {
        const Json body { { "value", email }, { "password", "s3cret" }, { "client", client } };
        const httplib::Result result = m_http->Post("/api/login", body.dump(), "application/json");
        if (!result || result->status != 200)
            return {};
        return Json::parse(result->body)["data"]["token"].get<std::string>();
    }

    static void seedUser(TestServer& server, int id, int tenant, const std::string& email)
    {
        server.store().insert("person.user",
            { { "id", id }, { "id_client", tenant }, { "key", email }, { "value", email },
                { "password", server.cipher().encipher("s3cret") }, { "roles", { 1 } },
                { "is_deleted", 0 } });
    }

    // Starts a server on the test's database file, and signs its users in.
    void startServer()
    {
        m_server = std::make_unique<TestServer>(m_options);
        const int port = m_server->start();
        QVERIFY(port > 0);
        m_http = std::make_unique<httplib::Client>("127.0.0.1", port);
        m_acme = signIn("admin@acme.example", "ACME");
        m_acmeOther = signIn("pro@acme.example", "ACME");
        m_beta = signIn("admin@beta.example", "BETA");
        QVERIFY(!m_acme.empty() && !m_acmeOther.empty() && !m_beta.empty());
    }

    void stopServer()
    {
        m_http.reset();
        m_server.reset();
    }

private slots:
    void init()
    {
        QVERIFY(m_folder.isValid());
        m_options.passwordKey = writeRepliesKey;
        m_options.databasePath
            = m_folder.filePath(QString::fromUtf8(QTest::currentTestFunction()) + ".sqlite")
                  .toStdString();
        QFile::remove(QString::fromStdString(m_options.databasePath));
        {
            TestServer seeding(m_options);
            auto& store = seeding.store();
            store.setTenantCode(7, "ACME");
            store.setTenantCode(8, "BETA");
            store.insert("security.role",
                { { "id", 1 }, { "id_client", 0 }, { "name", "Admin" },
                    { "rights", Json::array() } });
            seedUser(seeding, 11, 7, "admin@acme.example");
            seedUser(seeding, 12, 7, "pro@acme.example");
            seedUser(seeding, 21, 8, "admin@beta.example");
        }
        startServer();
    }

    void cleanup() { stopServer(); }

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

    // A kept key sent with another request (another body, another path, another user of the
    // tenant) is refused with 422 and its reason, writes nothing, and still answers its own
    // request.
    void sameKeyWithAnotherRequestIsRefused_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("another body") << "body";
        QTest::newRow("another path") << "path";
        QTest::newRow("another user") << "user";
    }

    void sameKeyWithAnotherRequestIsRefused()
    {
        QFETCH(QString, change);
        const KeyedReply first = saveReminder("v1", m_acme, "key-c");
        QCOMPARE(first.status, 200);
        const std::string before = everything();

        KeyedReply other;
        if (change == "body")
            other = saveReminder("v2", m_acme, "key-c");
        else if (change == "user")
            other = saveReminder("v1", m_acmeOther, "key-c");
        else
            other = send("/objects/save",
                { { "table", "public.reminder" }, { "id_client", 7 },
                    { "object", Json::array({ { { "id", 0 }, { "subject", "v1" } } }) } },
                m_acme, "key-c");
        QCOMPARE(other.status, 422);
        QCOMPARE(other.message(), std::string(testserver::keyReusedReason));
        QCOMPARE(other.json()["success"].dump(), std::string("false"));
        QCOMPARE(everything(), before);

        QCOMPARE(saveReminder("v1", m_acme, "key-c").body, first.body);
        QCOMPARE(everything(), before);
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

    // A first attempt that the server refused (400) or failed (scripted 500) stored nothing and
    // kept no key: the key sent again, with the corrected request, stores the row once.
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
    // byte; the repeat with the key answers the stored row and writes nothing, also once the
    // server was restarted on its database in between.
    void lostReplyAfterTheWriteStoresOnce_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::newRow("same server") << false;
        QTest::newRow("server restarted") << true;
    }

    void lostReplyAfterTheWriteStoresOnce()
    {
        QFETCH(bool, restart);
        m_server->loseReplyAfterWriteNext("/object/save");
        QCOMPARE(saveReminder("Perdu", m_acme, "key-l").status, 0);
        QCOMPARE(reminders(), std::int64_t(1));
        const Json stored = m_server->store().list("public.reminder", 7, {}, 1).front();
        if (restart) {
            stopServer();
            startServer();
        }

        const KeyedReply repeat = saveReminder("Perdu", m_acme, "key-l");
        QCOMPARE(repeat.status, 200);
        QCOMPARE(repeat.json()["data"].dump(), stored.dump());
        QCOMPARE(reminders(), std::int64_t(1));
        QCOMPARE(saveReminder("Corrigé", m_acme, "key-l").status, 422);
        QCOMPARE(reminders(), std::int64_t(1));
    }

    // A key is kept a day: a repeat a minute short of 24 hours still writes nothing; one after
    // the key's lifetime is a new write, and the expired key is removed as new ones are kept.
    void keysAreKeptForADay()
    {
        auto now = std::chrono::system_clock::now();
        m_server->context().writeReplies.setClock([&now] { return now; });
        QCOMPARE(saveReminder("Jour", m_acme, "key-d").status, 200);
        now += std::chrono::hours(24) - std::chrono::minutes(1);
        QCOMPARE(saveReminder("Jour", m_acme, "key-d").status, 200);
        QCOMPARE(reminders(), std::int64_t(1));
        now += std::chrono::minutes(2);
        QVERIFY(m_server->store().keyedWrite(7, "key-d"));
        QCOMPARE(saveReminder("Autre", m_acme, "key-e").status, 200);
        QVERIFY(!m_server->store().keyedWrite(7, "key-d"));
        QCOMPARE(saveReminder("Jour", m_acme, "key-d").status, 200);
        QCOMPARE(reminders(), std::int64_t(3));
    }

    // Many requests under one key at once: one writes, every other answers its reply.
    void concurrentRequestsUnderOneKeyWriteOnce()
    {
        const Json body { { "table", "public.reminder" }, { "id_client", 7 },
            { "object", { { "id", 0 }, { "id_client", 7 }, { "subject", "Ensemble" } } } };
        constexpr int senders = 8;
        std::vector<KeyedReply> replies(senders);
        std::vector<std::thread> threads;
        const int port = m_server->port();
        for (int index = 0; index < senders; ++index) {
            threads.emplace_back([&, index] {
                httplib::Client client("127.0.0.1", port);
                const httplib::Result result = client.Post("/api/object/save",
                    { { "Authorization", "Bearer " + m_acme }, { "Idempotency-Key", "key-x" } },
                    body.dump(), "application/json");
                if (result)
                    replies[static_cast<std::size_t>(index)] = { result->status, result->body };
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        QCOMPARE(reminders(), std::int64_t(1));
        for (const KeyedReply& reply : replies) {
            QCOMPARE(reply.status, 200);
            QCOMPARE(reply.body, replies.front().body);
        }
    }

    // A write route of the server without its case here fails: a new one cannot be left out.
    void everyWriteRouteIsSwept()
    {
        QStringList swept;
        for (const SweptWrite& write : sweptWrites())
            swept.append(write.route);
        for (const std::string& served : m_server->context().routes) {
            const QString route = QString::fromStdString(served);
            if (route.startsWith(QLatin1String("GET ")) || readRoutes.contains(route))
                continue;
            QVERIFY2(swept.contains(route), qPrintable(route));
        }
    }

    // The repeat of each write answers in that route's form, built from the rows the first write
    // stored as they are now: unchanged, it is the first reply; with a row changed since, it
    // shows the change. It writes nothing either time.
    void repeatAnswersTheStoredRowsInTheRoutesForm_data()
    {
        QTest::addColumn<int>("write");
        const QList<SweptWrite> writes = sweptWrites();
        for (int index = 0; index < writes.size(); ++index)
            QTest::addRow("%s %s", qPrintable(writes[index].route),
                writes[index].body.is_null()
                    ? ""
                    : writes[index].body["table"].get<std::string>().c_str())
                << index;
    }

    void repeatAnswersTheStoredRowsInTheRoutesForm()
    {
        QFETCH(int, write);
        const SweptWrite made = sweptWrites().at(write);
        made.seed(m_server->store());
        const KeyedReply first = send(made.method, made.path, made.body, m_acme, "key-s");
        QCOMPARE(first.status, 200);
        std::string stored = everything();

        const KeyedReply repeat = send(made.method, made.path, made.body, m_acme, "key-s");
        QCOMPARE(repeat.status, 200);
        QCOMPARE(repeat.json().dump(), first.json().dump());
        QCOMPARE(everything(), stored);

        Json expected = first.json();
        for (const SweptWrite::Shown& shown : made.shown) {
            const Json::json_pointer at(shown.pointer);
            Json row = m_server->store()
                           .rowsById(shown.table, 7, { expected["data"][at]["id"].get<int>() })
                           .at(0);
            row[shown.column] = "changé";
            m_server->store().insert(shown.table, row);
            expected["data"][at][shown.column] = "changé";
        }
        stored = everything();
        const KeyedReply changed = send(made.method, made.path, made.body, m_acme, "key-s");
        QCOMPARE(changed.status, 200);
        QCOMPARE(changed.json().dump(), expected.dump());
        QCOMPARE(everything(), stored);
    }

    // What is kept of a write is its status and its rows' ids, not its body: a document of
    // 3 MiB leaves a few hundred bytes in the keys table, and its repeat answers the stored
    // content.
    void keptReplyHoldsIdsNotBodies()
    {
        const std::string content(3 * 1024 * 1024, 'A');
        const Json body { { "table", "public.document" }, { "id_client", 7 },
            { "object",
                { { "id", 0 }, { "id_client", 7 }, { "name", "scan.pdf" },
                    { "byte_document", content } } } };
        const KeyedReply first = send("/object/save", body, m_acme, "key-m");
        QCOMPARE(first.status, 200);

        const auto kept = m_server->store().keyedWrite(7, "key-m");
        QVERIFY(kept);
        QVERIFY2(kept->reply.size() + kept->fingerprint.size() < 512, kept->reply.c_str());
        const KeyedReply repeat = send("/object/save", body, m_acme, "key-m");
        QCOMPARE(repeat.status, 200);
        QCOMPARE(repeat.json()["data"]["byte_document"].get<std::string>(), content);
        QCOMPARE(m_server->store().count("public.document", std::nullopt, {}), std::int64_t(1));
    }
};

AUMIRA_TEST(TestWriteReplies)

#include "tst_write_replies.moc"
