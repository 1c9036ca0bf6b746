/*
 * Runs an in-process TestServer on the loopback address and checks how it answers requests that
 * break its rules. Before every test, init starts a server holding three roles, three users and
 * two rows of public.type; tests that need other limits call startServer again with their own
 * options. Ordinary requests go through call and post, which wrap an httplib client and return a
 * HardeningReply, usually with a token obtained from login. Malformed, partial or pipelined HTTP
 * is written byte by byte through RawConnection, whose receive gives up after 5 s. Tests that must
 * prove a refusal changed nothing dump the store before and after and compare the texts.
 */
#include "test_registry.h"

#include "demo_data.h"
#include "json_reading.h"
#include "known_tables.h"
#include "routes/column_table.h"
#include "test_server.h"

#include <httplib.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

using testserver::Json;
using testserver::TestServer;

namespace {
// Shared by serverOptions and by both runs of demoSeedsTwiceOnOneDatabase, which must open one
// database with the same key.
constexpr const char* hardeningKey = "abcdefghijklmnop";

// One answer, kept both raw and parsed: isRefusal parses the raw body again to check its encoding,
// and secretsAreNeverAnswered searches the raw text so that a key is found at whatever depth it
// sits.
struct HardeningReply
{
    // Stays 0 when no HTTP answer came at all, a value no test expects, so a lost connection fails
    // the status comparison.
    int status = 0;
    std::string body;
    Json json;
    // Empty when the answer has no Retry-After header.
    std::string retryAfter;
};

// A raw connection to the server, for requests that a well-behaved client would not send.
class RawConnection
{
public:
    // Opens the socket and connects at once. A failure does not throw: connected() reports it, and
    // later sends return false.
    explicit RawConnection(int port)
        : m_socket(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Bounds each blocking recv to 5 s, so a server that never answers makes receive return an
        // empty string instead of hanging the test.
        timeval timeout { 5, 0 };
        ::setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        m_connected
            = ::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawConnection() { ::close(m_socket); }
    // The destructor closes the descriptor, so a copy would close it a second time. Deleting the
    // copy operations also leaves the class without moves, which is why the tests keep groups of
    // connections as unique_ptr in a vector.
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return m_connected; }
    bool send(const std::string& text)
    {
        // MSG_NOSIGNAL turns a write to a connection the server has closed into an ordinary error;
        // without it, SIGPIPE would end the whole test program. A true result means that the
        // system accepted every byte, not that the server has read them.
        return ::send(m_socket, text.data(), text.size(), MSG_NOSIGNAL)
            == static_cast<ssize_t>(text.size());
    }
    // True once the server has sent something or closed the connection.
    bool answered()
    {
        char byte = 0;
        // MSG_PEEK leaves the byte in the queue, so a later receive still gets the whole answer,
        // and MSG_DONTWAIT makes the check return at once, so it can be polled in a loop.
        const ssize_t got = ::recv(m_socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        // Three cases count as answered: data is waiting, the peer closed (0), or the connection
        // failed, for example by a reset. Only "nothing yet" (EAGAIN or EWOULDBLOCK) is false.
        return got > 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK) || got == 0;
    }
    // The first bytes that the server sends, waiting at most 5 s for them.
    std::string receive()
    {
        char buffer[4096];
        const ssize_t got = ::recv(m_socket, buffer, sizeof buffer, 0);
        // An empty string stands for a time-out, a closed connection and an error alike. A test
        // that must tell a close from silence calls answered() first, as
        // silentConnectionIsClosedWithoutAnAnswer does.
        return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
    }

    // What the server sends until it has begun `count` answers, or sent nothing for 5 s.
    std::string receiveAnswers(int count)
    {
        std::string received;
        // The whole text is scanned again after each read, because a status line may be split
        // between two reads and only be recognisable once joined.
        while (answerStatuses(received).size() < static_cast<std::size_t>(count)) {
            const std::string more = receive();
            // Closed, failed or silent for 5 s: what has arrived so far is returned, and the
            // caller's comparison of the statuses shows what is missing.
            if (more.empty())
                break;
            received += more;
        }
        return received;
    }

    // The statuses of the answers begun in `received`, in order.
    static std::vector<int> answerStatuses(const std::string& received)
    {
        std::vector<int> statuses;
        const std::string start = "HTTP/1.1 ";
        // Looks for the status line prefix anywhere in the text, without parsing headers or body
        // lengths. That is enough as long as no answer body contains "HTTP/1.1 " itself.
        for (std::size_t at = received.find(start); at != std::string::npos;
             at = received.find(start, at + 1)) {
            // A status is counted only once its three digits are there: "HTTP/1.1 40" is 11
            // characters, short of the 9 + 3 needed, so it is left out and receiveAnswers reads
            // on.
            if (at + start.size() + 3 <= received.size())
                statuses.push_back(std::stoi(received.substr(at + start.size(), 3)));
        }
        return statuses;
    }

private:
    int m_socket;
    bool m_connected = false;
};

// JSON text of `depth` arrays around `inner`: nested(2) gives "[[1]]". It is built as text, so no
// Json value of that depth has to exist on the test's side.
std::string nested(int depth, const std::string& inner = "1")
{
    return std::string(static_cast<std::size_t>(depth), '[') + inner
        + std::string(static_cast<std::size_t>(depth), ']');
}
} // namespace

// The server under hostile requests: deep bodies, chosen ids, hostile conditions and paths,
// secrets, rights, oversized bodies, slow senders, stale sessions and a second demo seeding.
class TestServerHardening : public QObject
{
    Q_OBJECT

private:
    // Replaced by startServer, so a reference taken from m_server->store() is valid only until the
    // next call of it.
    std::unique_ptr<TestServer> m_server;
    // Bound to the port of the current m_server, so both are replaced together, the client being
    // dropped first.
    std::unique_ptr<httplib::Client> m_http;

    // Sends one request under "/api" and waits for its answer. An empty token sends no
    // Authorization header, which is how login and the signed-out requests are made. Any method
    // other than "DELETE" is sent as a POST, and a DELETE ignores `body`.
    HardeningReply call(const std::string& method, const std::string& path, const std::string& body,
        const std::string& token)
    {
        httplib::Headers headers;
        if (!token.empty())
            headers.emplace("Authorization", "Bearer " + token);
        const std::string url = "/api" + path;
        httplib::Result result = method == "DELETE"
            ? m_http->Delete(url, headers)
            : m_http->Post(url, headers, body, "application/json");
        if (!result)
            return {};
        // With the exception flag false, a body that is not JSON gives a discarded value instead
        // of throwing, so an odd answer ends in a failed check and not in an aborted test.
        return { result->status, result->body, Json::parse(result->body, nullptr, false),
            result->get_header_value("Retry-After") };
    }

    // For bodies that can be built as Json. A body that must go out exactly as written, such as
    // one nested thousands of levels deep, is passed to call as text.
    HardeningReply post(const std::string& path, const Json& body, const std::string& token)
    {
        return call("POST", path, body.dump(), token);
    }

    // Signs in under tenant code "ACME" with the password that user() gives to every account. Any
    // answer but 200 yields an empty token, so tests also use it to ask whether an account can
    // still sign in.
    std::string login(const std::string& email)
    {
        const HardeningReply reply = post(
            "/login", { { "value", email }, { "password", "s3cret" }, { "client", "ACME" } }, {});
        return reply.status == 200 ? reply.json["data"]["token"].get<std::string>() : std::string();
    }

    // A row for person.user in tenant 7. The password is enciphered by the current server's
    // cipher, so m_server must exist before this is called. The remember_token is there for the
    // tests that check it never leaves the server.
    Json user(int id, const char* email, Json roles)
    {
        return { { "id", id }, { "id_client", 7 }, { "key", email }, { "value", email },
            { "password", m_server->cipher().encipher("s3cret") },
            { "remember_token", "kept-secret" }, { "roles", std::move(roles) } };
    }

    // A refusal: a 4xx whose body is an error envelope in valid UTF-8.
    static bool isRefusal(const HardeningReply& reply)
    {
        const Json body = Json::parse(reply.body, nullptr, false); // validates UTF-8
        // A missing "success" counts as true and so fails the check: the envelope has to say false
        // itself. The 4xx range keeps a 500 from passing as a refusal.
        return reply.status >= 400 && reply.status < 500 && body.is_object()
            && body.value("success", true) == false && body["message"].is_string();
    }

    // The options init uses. Tests copy them and change one limit, so that the rest of the server
    // behaves as in the other tests.
    static testserver::TestServerOptions serverOptions()
    {
        testserver::TestServerOptions options;
        options.passwordKey = hardeningKey;
        options.maxBodyBytes = 1024 * 1024;
        return options;
    }

    // A fresh server with `options`, its roles, users and a few rows.
    void startServer(const testserver::TestServerOptions& options)
    {
        // The old client goes before the server it talks to. The old server is destroyed only when
        // the new one is assigned, so for a moment both exist.
        m_http.reset();
        m_server = std::make_unique<TestServer>(options);
        // start() runs here and returns the port it listens on, which the client needs; tests that
        // open a RawConnection read it later from m_server->port().
        m_http = std::make_unique<httplib::Client>("127.0.0.1", m_server->start());
        auto& store = m_server->store();
        store.setTenantCode(7, "ACME");
        // Role 1 belongs to id_client 0 and not to tenant 7, yet user 11 of tenant 7 holds it. Its
        // list of rights is empty, so what the administrator may do does not come from that list.
        store.insert("security.role",
            { { "id", 1 }, { "id_client", 0 }, { "name", "Admin" }, { "rights", Json::array() } });
        store.insert("security.role",
            { { "id", 2 }, { "id_client", 7 }, { "name", "Gestion" },
                { "rights", { "menu.users.management" } } });
        store.insert("security.role",
            { { "id", 3 }, { "id_client", 7 }, { "name", "Professionnel" },
                { "rights", { "menu.agenda" } } });
        store.insert("person.user", user(11, "admin@example.org", { 1 }));
        // The roles are given here as the text "[2]" and for the other two users as an array, so
        // rows of both forms are in the store.
        store.insert("person.user", user(12, "manager@example.org", "[2]"));
        store.insert("person.user", user(13, "pro@example.org", { 3 }));
        // One row for tenant 7 and one for tenant 8. Tests rely on these ids: 2 is the foreign
        // row, and 3 is the next id to be given.
        store.insert("public.type", { { "id", 1 }, { "id_client", 7 }, { "name", "a" } });
        store.insert("public.type", { { "id", 2 }, { "id_client", 8 }, { "name", "b" } });
    }

private slots:
    // Qt Test calls init and cleanup around every data row too, so rows of one test never see each
    // other's changes, tokens or sign-in failures.
    void init() { startServer(serverOptions()); }

    void cleanup()
    {
        m_http.reset();
        m_server.reset();
    }

    // Calls the reader directly, without HTTP, on both sides of the limit: `limit` levels are read
    // and one more is refused. The 100,000 levels show that a far deeper text is refused as well
    // and does not exhaust the stack.
    void jsonDepthIsBoundedAtReading()
    {
        const int limit = testserver::maxJsonDepth;
        QVERIFY(testserver::readJson(nested(limit)));
        QVERIFY(!testserver::readJson(nested(limit + 1)));
        // Brackets inside texts are not nesting.
        QVERIFY(testserver::readJson("[\"" + std::string(1000, '[') + "\\\"{\"]"));
        QVERIFY(!testserver::readJson(nested(100000)));
    }

    // A body nested past the reader's limit is refused unread; one within it is read, and a
    // nested value is refused for its column like any value of another type.
    void deepSavesAreRefusedAndTheServerStaysUp_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<QString>("reason");
        // The body and its "object" take two levels.
        QTest::newRow("at the limit") << testserver::maxJsonDepth - 2 << "\"alias\" doit être";
        // An empty reason matches any message, since every string starts with the empty one. These
        // rows therefore check only the status and the form of the refusal.
        QTest::newRow("one past") << testserver::maxJsonDepth - 1 << "";
        QTest::newRow("52,000 levels") << 52000 << "";
    }

    void deepSavesAreRefusedAndTheServerStaysUp()
    {
        QFETCH(int, depth);
        QFETCH(QString, reason);
        const std::string token = login("admin@example.org");
        const std::string body = R"({"table": "public.type", "id_client": 7, "object": {"alias": )"
            + nested(depth) + "}}";
        // The body is assembled as text and sent through call. With maxJsonDepth - 2 levels, plus
        // the body and its "object", it is exactly as deep as the reader allows, so the refusal
        // comes from the check on "alias" and its message names that column.
        const HardeningReply reply = call("POST", "/object/save", body, token);
        QCOMPARE(reply.status, 400);
        QVERIFY(isRefusal(reply));
        QCOMPARE(
            QString::fromStdString(reply.json["message"].get<std::string>()).startsWith(reason),
            true);
        // Conditioned reads of the table still answer.
        QCOMPARE(post("/objects", { { "table", "public.type" }, { "condition", "id > 0" } }, token)
                     .status,
            200);
    }

    // Saves rows of public.type with ids the caller chose and compares the answers. The seeded
    // rows are 1 for tenant 7 and 2 for tenant 8, so 2 exists but is foreign, while 99 and the
    // largest 64-bit integer exist nowhere.
    void savedIdsAreTheServers()
    {
        const std::string token = login("admin@example.org");
        const auto save = [&](Json id) {
            return post("/object/save",
                { { "table", "public.type" }, { "id_client", 7 },
                    { "object", { { "id", std::move(id) }, { "name_fr", "n" } } } },
                token);
        };
        // A chosen id, free or another tenant's, gets one answer: nothing tells them apart.
        const HardeningReply huge = save(std::numeric_limits<std::int64_t>::max());
        const HardeningReply foreign = save(2);
        const HardeningReply free = save(99);
        for (const HardeningReply* refused : { &huge, &foreign, &free }) {
            QCOMPARE(refused->status, 404);
            QVERIFY(isRefusal(*refused));
            // Comparing the dumped messages, and not only the statuses, matters: a different
            // wording for the foreign row would reveal that the id is taken.
            QCOMPARE(refused->json["message"].dump(), huge.json["message"].dump());
        }
        // Inserts keep working, under ids the server gives.
        const HardeningReply inserted = save(0);
        QCOMPARE(inserted.status, 200);
        // The id after the two seeded rows. Had the refused save of the largest integer been
        // stored, the next id could not be 3.
        QCOMPARE(inserted.json["data"]["id"].get<int>(), 3);
        // A null id is taken as a new row, just like 0.
        QCOMPARE(save(nullptr).json["data"]["id"].get<int>(), 4);
    }

    void hostileRequestsAnswer4xxInValidUtf8_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("condition");
        QTest::newRow("byte outside ASCII in a name")
            << "POST"
            << "/objects" << QByteArray("nom\xC3\xA9 = 1");
        // Fifty times "NOT " before one comparison: the condition is well formed, and what is
        // tested is that its depth ends in a 400 and not in a server error.
        QTest::newRow("NOT chain SQLite cannot run")
            << "POST"
            << "/objects" << (QByteArray("NOT ").repeated(50) + "id = 1");
        // 997 repeats of "id = 1 OR " and a last "id = 1" make 998 terms.
        QTest::newRow("998 OR terms")
            << "POST"
            << "/objects" << (QByteArray("id = 1 OR ").repeated(997) + "id = 1");
        // 2,000 repeats of "id, " and a last "id" make 2,001 keys.
        QTest::newRow("2,001 ORDER BY keys")
            << "POST"
            << "/object" << ("ORDER BY " + QByteArray("id, ").repeated(2000) + "id");
        // %C3 decodes to the first byte of a two-byte UTF-8 character with no second byte. If the
        // message quoted the path as received, the answer would not be valid UTF-8, which
        // isRefusal detects.
        QTest::newRow("half a character in the path") << "DELETE"
                                                      << "/object/%C3/id/1" << QByteArray();
    }

    // The body is built for each row, but the DELETE row does not send it: there the hostile part
    // is the path alone.
    void hostileRequestsAnswer4xxInValidUtf8()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, condition);
        const std::string token = login("admin@example.org");
        const Json body { { "table", "public.type" }, { "condition", condition.toStdString() } };
        const HardeningReply reply
            = call(method.toStdString(), path.toStdString(), body.dump(), token);
        QCOMPARE(reply.status, 400);
        QVERIFY2(isRefusal(reply), reply.body.c_str());
    }

    // Collects four answers that are built from user rows, namely a sign-in, a list, a single read
    // and a save, and searches their raw text for the names of the two secret keys.
    void secretsAreNeverAnswered()
    {
        const std::string token = login("admin@example.org");
        QVERIFY(!token.empty());
        // Signs in again through post because login returns only the token, and here the whole
        // answer has to be searched.
        const HardeningReply signIn = post("/login",
            { { "value", "admin@example.org" }, { "password", "s3cret" }, { "client", "ACME" } },
            {});
        const HardeningReply list = post("/objects", { { "table", "person.user" } }, token);
        const HardeningReply one
            = post("/object", { { "table", "person.user" }, { "condition", "id = 12" } }, token);
        // A user edited without a new password keeps the stored one.
        const HardeningReply saved = post("/object/save",
            { { "table", "person.user" }, { "id_client", 7 },
                { "object",
                    { { "id", 13 }, { "key", "pro" }, { "value", "pro@example.org" },
                        { "client", "ACME" }, { "roles", { 3 } } } } },
            token);
        QCOMPARE(saved.status, 200);
        for (const HardeningReply* reply : { &signIn, &list, &one, &saved }) {
            QCOMPARE(reply->status, 200);
            QVERIFY2(reply->body.find("password") == std::string::npos, reply->body.c_str());
            QVERIFY2(reply->body.find("remember_token") == std::string::npos, reply->body.c_str());
        }
        // The three seeded users. The count shows that the list did carry user rows, so the
        // absence of the keys was not due to an empty answer.
        QCOMPARE(list.json["data"].size(), std::size_t(3));
        // The save above sent no password. Signing in with the old one shows that it was neither
        // cleared nor replaced.
        QVERIFY(!login("pro@example.org").empty());
    }

    void secretKeysCannotBeNamedInConditions_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("condition");
        // Each would answer a row or none depending on the sealed password or the token.
        QTest::newRow("range on the password") << "/objects"
                                               << "person.user"
                                               << "value = 'admin@example.org' AND password >= 'M'";
        QTest::newRow("name in capitals") << "/object"
                                          << "person.user"
                                          << "PASSWORD LIKE 'a%'";
        QTest::newRow("quoted name") << "/objects"
                                     << "person.user"
                                     << "\"remember_token\" = 'kept-secret'";
        QTest::newRow("under NOT, in a list") << "/objects"
                                              << "person.user"
                                              << "NOT (password IN ('x', 'y'))";
        QTest::newRow("as the value side") << "/objects"
                                           << "person.user"
                                           << "'M' <= password";
        QTest::newRow("order by the password") << "/objects"
                                               << "person.user"
                                               << "id > 0 ORDER BY password";
        QTest::newRow("order by the token") << "/object"
                                            << "person.user"
                                            << "ORDER BY id, remember_token DESC";
        QTest::newRow("any table") << "/objects"
                                   << "public.type"
                                   << "password IS NULL";
    }

    // Even when the secret columns are left out of the answers, a condition on them would leak
    // their content: whether "password >= 'M'" finds a row narrows the value down step by step.
    // The request is therefore expected to fail as a whole with 400, and not to return an empty
    // result.
    void secretKeysCannotBeNamedInConditions()
    {
        QFETCH(QString, path);
        QFETCH(QString, table);
        QFETCH(QString, condition);
        // The professional holds only "menu.agenda", so this tests an account with few rights that
        // may nevertheless read the tables.
        const std::string token = login("pro@example.org");
        const HardeningReply reply = post(path.toStdString(),
            { { "table", table.toStdString() }, { "condition", condition.toStdString() } }, token);
        QCOMPARE(reply.status, 400);
        QVERIFY2(isRefusal(reply), reply.body.c_str());
        // Other keys of the same rows still answer.
        QCOMPARE(
            post(path.toStdString(),
                { { "table", table.toStdString() }, { "condition", "id > 0 ORDER BY key" } }, token)
                .status,
            200);
    }

    void writesToUsersAndRolesNeedTheRight_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<int>("status");
        QTest::newRow("administrator") << "admin@example.org" << 200;
        // Users, roles and rights are the administrator's: the right of the drawer's entry alone
        // would let its holder grant roles and rights they do not hold.
        QTest::newRow("user manager") << "manager@example.org" << 403;
        QTest::newRow("professional") << "pro@example.org" << 403;
    }

    // Tries a user save, a role insert through the list route and a role deletion by "is_deleted",
    // so both save routes and both tables are covered. Each row of the data expects one status for
    // all three.
    void writesToUsersAndRolesNeedTheRight()
    {
        QFETCH(QString, email);
        QFETCH(int, status);
        const std::string token = login(email.toStdString());
        QVERIFY(!token.empty());
        // Gives user 13 role 1, the administrator's. Sent by the professional, this is an attempt
        // to raise their own rights.
        const Json ownRow { { "id", 13 }, { "key", "pro" }, { "roles", { 1 } } };
        const Json role { { "id", 0 }, { "name", "Nouveau" }, { "rights", Json::array() } };
        const HardeningReply userSave = post("/object/save",
            { { "table", "person.user" }, { "id_client", 7 }, { "object", ownRow } }, token);
        const HardeningReply roleSave = post("/objects/save",
            { { "table", "security.role" }, { "id_client", 7 }, { "object", { role } } }, token);
        // A deletion here is an ordinary save with "is_deleted" set to 1, so it has to meet the
        // same check as any other write.
        const HardeningReply roleDelete = post("/object/save",
            { { "table", "security.role" }, { "id_client", 7 },
                { "object", { { "id", 3 }, { "is_deleted", 1 } } } },
            token);
        for (const HardeningReply* reply : { &userSave, &roleSave, &roleDelete }) {
            QCOMPARE(reply->status, status);
            if (status == 403)
                QVERIFY(isRefusal(*reply));
        }
        // Reading stays open to every signed-in user.
        QCOMPARE(post("/objects", { { "table", "security.role" } }, token).status, 200);
    }

    void preferencesRowsAreTheirUsersOnly_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<int>("self");
        QTest::addColumn<int>("own");
        QTest::addColumn<int>("other");
        QTest::addColumn<int>("otherUser");
        // Rights give no way into a colleague's preferences.
        QTest::newRow("professional") << "pro@example.org" << 13 << 21 << 20 << 11;
        QTest::newRow("administrator") << "admin@example.org" << 11 << 20 << 21 << 13;
    }

    // Runs the same steps once as the professional and once as the administrator. `own` and
    // `other` are the ids of the preferences rows of `self` and `otherUser`; row 22 has another
    // resource, "case", and stays readable to both although its id_user is 11.
    void preferencesRowsAreTheirUsersOnly()
    {
        QFETCH(QString, email);
        QFETCH(int, self);
        QFETCH(int, own);
        QFETCH(int, other);
        QFETCH(int, otherUser);
        auto& store = m_server->store();
        const auto preferences = [](int id, int userId) {
            return Json { { "id", id }, { "id_client", 7 }, { "id_user", userId },
                { "resource", "properties" }, { "is_deleted", 0 }, { "text", "{}" } };
        };
        store.insert("public.settings", preferences(20, 11));
        store.insert("public.settings", preferences(21, 13));
        store.insert("public.settings",
            { { "id", 22 }, { "id_client", 7 }, { "id_user", 11 }, { "resource", "case" },
                { "is_deleted", 0 }, { "text", "<p>modèle</p>" } });
        // The whole table as text, with std::nullopt where other tests pass tenant 7, so rows
        // planted under any tenant would show up.
        const auto stored = [&] {
            return Json(store.list("public.settings", std::nullopt, {}, std::nullopt)).dump();
        };
        const std::string before = stored();
        const std::string token = login(email.toStdString());

        // Reads: the own row and the shared template, never the colleague's row.
        const HardeningReply listed = post("/objects", { { "table", "public.settings" } }, token);
        Json ids = Json::array();
        for (const Json& row : listed.json["data"])
            ids.push_back(row["id"]);
        // The dumps are compared, so the order counts: the professional expects [21,22] and the
        // administrator [20,22], by ascending id. Any further row, such as the colleague's, would
        // make the texts differ.
        QCOMPARE(ids.dump(), Json({ std::min(own, 22), std::max(own, 22) }).dump());
        const std::string otherCondition = "id_user = " + std::to_string(otherUser)
            + " AND resource='properties' AND is_deleted=0";
        const HardeningReply read = post(
            "/object", { { "table", "public.settings" }, { "condition", otherCondition } }, token);
        // A successful answer with null data is what the reader gets for the colleague's row: the
        // condition matches it, but it is not disclosed.
        QCOMPARE(read.status, 200);
        QVERIFY(read.json["data"].is_null());

        // Writes: rewriting, taking over, planting a row for the colleague, removing it.
        Json rewritten = preferences(other, otherUser);
        rewritten["text"] = R"({"theme":"light"})";
        // Keeps the colleague's row id but names the caller as its user. A check that looked only
        // at the id_user sent would let this one through.
        Json taken = rewritten;
        taken["id_user"] = self;
        Json planted = preferences(0, otherUser);
        const HardeningReply rewrite = post("/object/save",
            { { "table", "public.settings" }, { "id_client", 7 }, { "object", rewritten } }, token);
        const HardeningReply takeOver = post("/object/save",
            { { "table", "public.settings" }, { "id_client", 7 }, { "object", taken } }, token);
        const HardeningReply plant = post("/object/save",
            { { "table", "public.settings" }, { "id_client", 7 }, { "object", planted } }, token);
        // The first row of the list is one the caller may write, the second is not. The list is
        // refused as a whole, and the comparison with `before` shows that the first row was not
        // kept.
        const HardeningReply plantMany = post("/objects/save",
            { { "table", "public.settings" }, { "id_client", 7 },
                { "object", { preferences(0, self), planted } } },
            token);
        const HardeningReply removal
            = call("DELETE", "/object/public.settings/id/" + std::to_string(other), {}, token);
        // A row sent under the colleague's id_user is answered 403. Taking over by id is answered
        // 404, as if the row did not exist.
        QCOMPARE(rewrite.status, 403);
        QCOMPARE(takeOver.status, 404);
        QCOMPARE(plant.status, 403);
        QCOMPARE(plantMany.status, 403);
        // Rows of this table are deleted by a save, never removed.
        QCOMPARE(removal.status, 403);
        for (const HardeningReply* refused : { &rewrite, &takeOver, &plant, &plantMany, &removal })
            QVERIFY(isRefusal(*refused));
        // Must come before the caller's own save below, which does change the table.
        QCOMPARE(stored(), before);

        // The program's own sync still reads and writes the user's row.
        const std::string ownCondition
            = "id_user = " + std::to_string(self) + " AND resource='properties' AND is_deleted=0";
        QCOMPARE(post("/object", { { "table", "public.settings" }, { "condition", ownCondition } },
                     token)
                     .json["data"]["id"]
                     .get<int>(),
            own);
        Json mine = preferences(own, self);
        mine["text"] = R"({"theme":"light"})";
        QCOMPARE(
            post("/object/save",
                { { "table", "public.settings" }, { "id_client", 7 }, { "object", mine } }, token)
                .status,
            200);
    }

    void agendaTimesAreBoundedToADay_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        // Held as JSON text so that a row can send something other than a string: "900" without
        // inner quotes arrives as a number.
        QTest::addColumn<QByteArray>("time"); // as JSON
        QTest::addColumn<int>("status");
        QTest::newRow("day without end") << "agenda.day_template"
                                         << "value" << QByteArray(R"("999999:00")") << 400;
        // The upper bound is inclusive: 24:00 is accepted as an end, while 24:01 in the next row
        // is refused.
        QTest::newRow("day ending at midnight") << "agenda.day_template"
                                                << "value" << QByteArray(R"("24:00")") << 200;
        QTest::newRow("a minute past midnight") << "agenda.day_template"
                                                << "value" << QByteArray(R"("24:01")") << 400;
        // An empty text is accepted for a day template, where it leaves that end of the day unset.
        QTest::newRow("day left open") << "agenda.day_template"
                                       << "key" << QByteArray(R"("")") << 200;
        QTest::newRow("day type, one digit hour") << "agenda.day"
                                                  << "key" << QByteArray(R"("8:00")") << 400;
        QTest::newRow("day type with seconds") << "agenda.day"
                                               << "value" << QByteArray(R"("18:00:00")") << 400;
        // Seconds are accepted in agenda.periode but refused in agenda.day by the row above: the
        // accepted format depends on the table.
        QTest::newRow("period with seconds") << "agenda.periode"
                                             << "end_time" << QByteArray(R"("12:30:00")") << 200;
        QTest::newRow("period past the day") << "agenda.periode"
                                             << "start_time" << QByteArray(R"("25:00")") << 400;
        QTest::newRow("appointment minutes") << "agenda.rdv"
                                             << "end_time" << QByteArray(R"("10:60")") << 400;
        QTest::newRow("appointment as a number") << "agenda.rdv"
                                                 << "start_time" << QByteArray("900") << 400;
    }

    // Builds a row that is valid for the table and replaces a single time in it, so that the
    // status can only come from the value under test. The row goes through the single save and the
    // list save, which must agree.
    void agendaTimesAreBoundedToADay()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QByteArray, time);
        QFETCH(int, status);
        const std::string token = login("admin@example.org");
        // The columns of the table that hold times, each a time of the day.
        Json row { { "id", 0 } };
        for (const char* column : { "key", "value", "start_time", "end_time" }) {
            // Only columns the table really has are filled, since the four names are spread over
            // different tables. "key" and names beginning with "start" get 09:00, the others
            // 10:00, so a start always precedes its end.
            if (testserver::findColumn(table.toStdString(), column))
                row[column] = std::string(column).find("start") == 0 || std::string(column) == "key"
                    ? "09:00"
                    : "10:00";
        }
        // Overwrites the valid time set above, so this has to follow the loop.
        row[key.toStdString()] = Json::parse(time.toStdString());
        const HardeningReply one = post("/object/save",
            { { "table", table.toStdString() }, { "id_client", 7 }, { "object", row } }, token);
        const HardeningReply many = post("/objects/save",
            { { "table", table.toStdString() }, { "id_client", 7 }, { "object", { row } } }, token);
        QCOMPARE(one.status, status);
        QCOMPARE(many.status, status);
        const std::size_t stored
            = m_server->store().list(table.toStdString(), 7, {}, std::nullopt).size();
        // Both saves have id 0 and so insert: an accepted value leaves two rows, a refused one
        // none. No seeded row is in these tables, so the count starts from zero.
        QCOMPARE(stored, std::size_t(status == 200 ? 2 : 0));
    }

    void refusedSavesChangeNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QByteArray>("object"); // as JSON
        QTest::addColumn<int>("status");
        // Entries nested in the saved row. The outer row is acceptable by itself and the refusal
        // comes from the entry, so a save that wrote the outer row first would have to take it
        // back.
        const QByteArray foreignParticipant = R"([{"id_client": 8, "id_contact": 5}])";
        const QByteArray unknownEntry = R"([{"id": 999, "value": "x"}])";
        QTest::newRow("new appointment, participant of another tenant")
            << "/object/save"
            << "agenda.rdv"
            << (R"({"id": 0, "start_time": "11:00", "time": 30, "lstRdvContacts": )"
                   + foreignParticipant + "}")
            << 403;
        QTest::newRow("edited appointment, participant of another tenant")
            << "/object/save"
            << "agenda.rdv"
            << (R"({"id": 30, "start_time": "11:00", "time": 30, "lstRdvContacts": )"
                   + foreignParticipant + "}")
            << 403;
        QTest::newRow("new product line, unknown information entry")
            << "/object/save"
            << "product.item_resource"
            << (R"({"id": 0, "item_name": "nouvelle", "lstExtraInfo": )" + unknownEntry + "}")
            << 404;
        QTest::newRow("edited product line, unknown information entry")
            << "/object/save"
            << "product.item_resource"
            << (R"({"id": 40, "item_name": "changée", "lstExtraInfo": )" + unknownEntry + "}")
            << 404;
        // The first row is a valid insert; the second names row 2, which belongs to tenant 8. The
        // answer is 404, and the first row must not remain.
        QTest::newRow("list whose second row is refused")
            << "/objects/save"
            << "public.type"
            << QByteArray(R"([{"id": 0, "name_fr": "c"}, {"id": 2, "name_fr": "d"}])") << 404;
    }

    // Compares the whole store before and after a save that fails part of the way. Rows 30 and 40
    // are the existing rows that the "edited" cases refer to; the "new" cases send id 0.
    void refusedSavesChangeNothing()
    {
        QFETCH(QString, path);
        QFETCH(QString, table);
        QFETCH(QByteArray, object);
        QFETCH(int, status);
        auto& store = m_server->store();
        store.insert("agenda.rdv",
            { { "id", 30 }, { "id_client", 7 }, { "start_time", "09:00" }, { "time", 60 },
                { "lstRdvContacts", Json::array() } });
        store.insert(
            "product.item_resource", { { "id", 40 }, { "id_client", 7 }, { "name", "ligne" } });
        // Lists every table of knownTables, for all tenants, so a leftover in a side table, such
        // as participants or information entries, is noticed as well as one in the table that was
        // saved.
        const auto everything = [&] {
            Json rows = Json::object();
            for (const std::string& name : testserver::knownTables())
                rows[name] = store.list(name, std::nullopt, {}, std::nullopt);
            return rows.dump();
        };
        // Signing in writes the last sign-in date: it comes before the rows are compared.
        const std::string token = login("admin@example.org");
        const std::string before = everything();
        const HardeningReply reply = post(path.toStdString(),
            { { "table", table.toStdString() }, { "id_client", 7 },
                { "object", Json::parse(object.toStdString()) } },
            token);
        QCOMPARE(reply.status, status);
        QVERIFY(isRefusal(reply));
        QCOMPARE(everything(), before);
        // The store still writes afterwards: nothing was left open.
        QCOMPARE(post("/object/save",
                     { { "table", "public.type" }, { "id_client", 7 },
                         { "object", { { "id", 0 }, { "name_fr", "e" } } } },
                     token)
                     .status,
            200);
    }

    void removedUsersLoseTheirTokens_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        // The full user with "is_deleted" 1. The "deleted" case sends much less, without roles or
        // e-mail, so the tokens have to be dropped for either form of the row.
        const QByteArray deactivated = R"({"id": 13, "key": "pro", "value": "pro@example.org",
            "client": "ACME", "roles": [3], "is_deleted": 1})";
        // As the users screen deletes: the base keys with "is_deleted" 1.
        QTest::newRow("deleted")
            << "POST"
            << "/object/save"
            << QByteArray(R"({"table": "person.user", "id_client": 7, "object": {"id": 13,
                "id_client": 7, "is_deleted": 1, "create_date": "2025-01-06 09:00:00",
                "update_date": "2025-01-06 09:00:00", "userid_create": 11}})");
        QTest::newRow("deactivated")
            << "POST"
            << "/object/save"
            << (R"({"table": "person.user", "id_client": 7, "object": )" + deactivated + "}");
        QTest::newRow("deactivated in a list")
            << "POST"
            << "/objects/save"
            << (R"({"table": "person.user", "id_client": 7, "object": [)" + deactivated + "]}");
    }

    // Both users sign in before the removal, because the point is what happens to a token that is
    // already valid. After it, the professional can neither read, refresh nor sign in again.
    void removedUsersLoseTheirTokens()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        const std::string professional = login("pro@example.org");
        const std::string administrator = login("admin@example.org");
        const Json list { { "table", "public.type" } };
        // Shows that the token works beforehand; otherwise the 401 below would prove nothing.
        QCOMPARE(post("/objects", list, professional).status, 200);
        QCOMPARE(call(method.toStdString(), path.toStdString(), body.toStdString(), administrator)
                     .status,
            200);
        QCOMPARE(post("/objects", list, professional).status, 401);
        QCOMPARE(post("/auth/refresh", Json::object(), professional).status, 401);
        QVERIFY(login("pro@example.org").empty());
        // Only the removed user's tokens are dropped: the administrator's session goes on.
        QCOMPARE(post("/objects", list, administrator).status, 200);
    }

    // Refreshing gives a new token for the same session, and that new token must end with the
    // session. The reads before the sleep have to fit within the one-second lifetime set here.
    void refreshDoesNotOutliveTheLongestLifetime()
    {
        testserver::TestServerOptions options = serverOptions();
        options.longestSessionLifetime = std::chrono::seconds(1);
        startServer(options);
        const std::string token = login("pro@example.org");
        const HardeningReply renewed = post("/auth/refresh", Json::object(), token);
        QCOMPARE(renewed.status, 200);
        // The refresh answer carries the token as "access_token" at its top level, unlike the
        // sign-in answer, where it is under "data".
        const std::string next = renewed.json["access_token"].get<std::string>();
        QCOMPARE(post("/objects", { { "table", "public.type" } }, next).status, 200);
        // 1.1 s is past the lifetime of 1 s, whether it is counted from the sign-in or from the
        // renewal.
        QTest::qSleep(1100);
        QCOMPARE(post("/objects", { { "table", "public.type" } }, next).status, 401);
        QCOMPARE(post("/auth/refresh", Json::object(), next).status, 401);
        // Signing in again starts a new session.
        QCOMPARE(
            post("/objects", { { "table", "public.type" } }, login("pro@example.org")).status, 200);
    }

    // A client that sends its whole body before it reads, as HTTP clients do, still reads the
    // refusal of a body too large: the server takes in what the client sends before it closes,
    // so that closing resets nothing before the answer is read.
    void refusedBodyStillGetsItsAnswerRead()
    {
        testserver::TestServerOptions options = serverOptions();
        options.maxBodyBytes = 1024 * 1024;
        startServer(options);
        RawConnection connection(m_server->port());
        QVERIFY(connection.connected());
        // 16 times the limit, 16 MiB, so that most of it cannot simply rest in the socket buffers:
        // the send completes only if the server goes on reading.
        const std::string body(16 * options.maxBodyBytes, ' ');
        QVERIFY(connection.send("POST /api/object/save HTTP/1.1\r\nHost: x\r\n"
                                "Content-Type: application/json\r\nContent-Length: "
            + std::to_string(body.size()) + "\r\n\r\n"));
        // Closing a socket with unread data makes TCP send a reset. That would make this send
        // fail, or discard the 413 before it is read below.
        QVERIFY(connection.send(body));
        const std::string reply = connection.receive();
        QVERIFY2(reply.rfind("HTTP/1.1 413", 0) == 0, reply.c_str());
    }

    void oversizedBodyIsRefusedBeforeItIsRead()
    {
        // A server that waited for the body would hold the answer for its whole read time-out.
        testserver::TestServerOptions options = serverOptions();
        options.readTimeout = std::chrono::seconds(60);
        startServer(options);
        RawConnection connection(m_server->port());
        QVERIFY(connection.connected());
        // The announced 500 MB never come: the answer may not wait for them.
        QVERIFY(connection.send("POST /api/object/save HTTP/1.1\r\nHost: x\r\n"
                                "Content-Type: application/json\r\n"
                                "Content-Length: 500000000\r\n\r\n{\"table\":"));
        QElapsedTimer timer;
        timer.start();
        // receive itself waits at most 5 s, so a server that held the answer for the 60 s time-out
        // would give an empty string here and fail the next check.
        const std::string reply = connection.receive();
        QVERIFY2(reply.rfind("HTTP/1.1 413", 0) == 0, reply.c_str());
        QVERIFY2(timer.elapsed() < 20000, std::to_string(timer.elapsed()).c_str());

        RawConnection chunked(m_server->port());
        // Announces a chunk of 0xfffffff bytes, 268,435,455, and sends none of it. A chunked body
        // gives no total length in advance, so the expected answer is 411, Length Required, and
        // not 413.
        QVERIFY(chunked.send("POST /api/object/save HTTP/1.1\r\nHost: x\r\n"
                             "Transfer-Encoding: chunked\r\n\r\nfffffff\r\n"));
        const std::string refused = chunked.receive();
        QVERIFY2(refused.rfind("HTTP/1.1 411", 0) == 0, refused.c_str());
    }

    void slowSendersDoNotStallTheServer()
    {
        // Held by the slow senders, a server would answer only as their read time-out ends.
        testserver::TestServerOptions options = serverOptions();
        options.readTimeout = std::chrono::seconds(60);
        startServer(options);
        // Keeps the connections open to the end of the test; destroying them earlier would close
        // them and free whatever they hold in the server.
        std::vector<std::unique_ptr<RawConnection>> trickling;
        for (int i = 0; i < 16; ++i) {
            trickling.push_back(std::make_unique<RawConnection>(m_server->port()));
            // Stops in the middle of a header name, so the server cannot finish reading the
            // request.
            QVERIFY(trickling.back()->send("POST /api/objects HTTP/1.1\r\nHo"));
        }
        QElapsedTimer timer;
        timer.start();
        httplib::Client client("127.0.0.1", m_server->port());
        // Shorter than the server's 60 s, so if the slow senders did block it, the client would
        // give up and the test would fail instead of passing late.
        client.set_read_timeout(std::chrono::seconds(30));
        const httplib::Result result = client.Get("/api/version");
        QVERIFY(result);
        QCOMPARE(result->status, 200);
        QVERIFY2(timer.elapsed() < 20000, std::to_string(timer.elapsed()).c_str());
    }

    void chunkedBodiesAreRefusedInAnyLetterCase_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::newRow("capital") << "Chunked";
        QTest::newRow("all capitals") << "CHUNKED";
        QTest::newRow("after another coding") << "gzip, Chunked";
    }

    void chunkedBodiesAreRefusedInAnyLetterCase()
    {
        QFETCH(QString, encoding);
        RawConnection connection(m_server->port());
        // Transfer coding names are case-insensitive in HTTP. A server that compared only the
        // lower-case form would miss these and wait for the body.
        QVERIFY(connection.send("POST /api/object/save HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: "
            + encoding.toStdString() + "\r\n\r\nfffffff\r\n"));
        const std::string reply = connection.receive();
        QVERIFY2(reply.rfind("HTTP/1.1 411", 0) == 0, reply.c_str());
    }

    void headersAreBounded_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("lineBytes");
        QTest::addColumn<int>("status");
        QTest::newRow("usual headers") << 20 << 100 << 200;
        QTest::newRow("100 header lines") << 97 << 20 << 200;
        // 99 fillers of 20 bytes are about 2 KB of values, as much as the 20 lines of 100 bytes in
        // the first row, which pass. It is the number of lines that is refused here, not their
        // size.
        QTest::newRow("101 header lines") << 99 << 20 << 431;
        QTest::newRow("20,000 header lines") << 20000 << 20 << 431;
        QTest::newRow("one header of 200 KB") << 1 << 200000 << 431;
        // 10 times 7,000 bytes: few lines, none near the 200,000 bytes of the row above, so this
        // one tests the sum over all headers.
        QTest::newRow("70 KB over a few lines") << 10 << 7000 << 431;
    }

    void headersAreBounded()
    {
        QFETCH(int, lines);
        QFETCH(int, lineBytes);
        QFETCH(int, status);
        // Host and Connection are two lines of their own.
        std::string request = "GET /api/version HTTP/1.1\r\nHost: x\r\nConnection: close\r\n";
        for (int i = 0; i < lines; ++i)
            request += "X-Filler-" + std::to_string(i) + ": "
                + std::string(static_cast<std::size_t>(lineBytes), 'a') + "\r\n";
        RawConnection connection(m_server->port());
        // The blank line completes the request. For the refused rows this send must still succeed,
        // so the server may not reset the connection while the client is writing.
        QVERIFY(connection.send(request + "\r\n"));
        const std::string reply = connection.receive();
        const std::string expected = "HTTP/1.1 " + std::to_string(status);
        QVERIFY2(reply.rfind(expected, 0) == 0, reply.substr(0, 200).c_str());
        // The server goes on answering.
        QCOMPARE(m_http->Get("/api/version")->status, 200);
    }

    void slowSendersAreCutOffAtTheTimeLimit()
    {
        testserver::TestServerOptions options = serverOptions();
        // Limits the request as a whole. A read time-out alone would start again with each byte
        // that arrives and never catch these senders.
        options.requestLimits.timeLimit = std::chrono::seconds(1);
        startServer(options);
        // More trickling connections than workers, each sending a byte every 300 ms: no single
        // read ever waits long, but no request ever ends.
        const std::string request = "POST /api/objects HTTP/1.1\r\nHost: x\r\nX-Slow: "
            + std::string(100, 'a') + "\r\n\r\n";
        std::vector<std::unique_ptr<RawConnection>> trickling;
        for (int i = 0; i < 40; ++i)
            trickling.push_back(std::make_unique<RawConnection>(m_server->port()));
        std::atomic<bool> done = false;
        // Sends byte `at` of the request on every connection, then pauses. The request has 149
        // bytes, so at one per 300 ms none completes within 40 s. The vector is filled before the
        // thread starts and not changed afterwards, so both threads may walk through it.
        std::thread trickle([&] {
            for (std::size_t at = 0; at < request.size() && !done; ++at) {
                for (auto& connection : trickling) {
                    // Skips connections that already have their answer: a further byte to a closed
                    // connection could provoke a reset and lose the 408 before it is read.
                    if (!connection->answered())
                        connection->send(request.substr(at, 1));
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
        });
        QElapsedTimer timer;
        timer.start();
        httplib::Client client("127.0.0.1", m_server->port());
        client.set_read_timeout(std::chrono::seconds(35));
        const httplib::Result result = client.Get("/api/version");
        // Taken before the wait below, so that it measures only how long the ordinary client
        // waited for its answer.
        const qint64 waited = timer.elapsed();
        // Trickling, a request takes 40 s to arrive: every one is cut off well before.
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(trickling.begin(), trickling.end(),
                                     [](const auto& connection) { return connection->answered(); }),
            30000);
        // Ends the trickler's loop at its next round, so the join takes little more than one 300
        // ms pause. After it, no byte is sent while the answers are read.
        done = true;
        trickle.join();
        QVERIFY(result);
        QCOMPARE(result->status, 200);
        QVERIFY2(waited < 30000, std::to_string(waited).c_str());
        // A byte that the trickler sent as the server closed may reset the connection and take
        // the answer with it: the answers that arrived are all 408.
        int timedOut = 0;
        for (auto& connection : trickling) {
            const std::string reply = connection->receive();
            QVERIFY2(reply.empty() || reply.rfind("HTTP/1.1 408", 0) == 0, reply.c_str());
            timedOut += reply.empty() ? 0 : 1;
        }
        // Empty replies are tolerated above, so at least one real 408 is required; otherwise
        // connections closed without a word would pass.
        QVERIFY(timedOut > 0);
    }

    // Requests sent one after the other without awaiting the answers, on one kept-alive
    // connection, in one packet: each is answered, in order.
    void pipelinedRequestsAreAllAnswered()
    {
        const std::string version = "GET /api/version HTTP/1.1\r\nHost: x\r\n\r\n";
        const std::string body = R"({"table": "public.type"})";
        const std::string list = "POST /api/objects HTTP/1.1\r\nHost: x\r\n"
                                 "Content-Type: application/json\r\nContent-Length: "
            + std::to_string(body.size()) + "\r\n\r\n" + body;
        RawConnection connection(m_server->port());
        // The POST carries no token, so its answer is 401. Standing between two 200s, it shows the
        // order of the answers as well as their number.
        QVERIFY(connection.send(version + list + version));
        const std::string replies = connection.receiveAnswers(3);
        QCOMPARE(RawConnection::answerStatuses(replies), (std::vector<int> { 200, 401, 200 }));
    }

    // A refusal leaves after what the request was already answered (here "100 Continue").
    void refusalsFollowWhatWasAlreadyWritten()
    {
        testserver::TestServerOptions options = serverOptions();
        // Only the 8 bytes {"table" of the announced 30 are sent below, so the request never
        // completes and the limit of 1 s ends it with a 408.
        options.requestLimits.timeLimit = std::chrono::seconds(1);
        startServer(options);
        RawConnection connection(m_server->port());
        QVERIFY(connection.send("POST /api/objects HTTP/1.1\r\nHost: x\r\n"
                                "Content-Type: application/json\r\nExpect: 100-continue\r\n"
                                "Content-Length: 30\r\n\r\n{\"table\""));
        const std::string replies = connection.receiveAnswers(2);
        // "100 Continue" is an interim answer, but it has a status line of its own and so counts
        // as one of the two that receiveAnswers waits for.
        QCOMPARE(RawConnection::answerStatuses(replies), (std::vector<int> { 100, 408 }));
    }

    // A spare connection that never begins a request is closed at the time limit without a 408,
    // which a client would take as the answer to the request it sends there next.
    void silentConnectionIsClosedWithoutAnAnswer()
    {
        testserver::TestServerOptions options = serverOptions();
        options.requestLimits.timeLimit = std::chrono::seconds(1);
        startServer(options);
        RawConnection spare(m_server->port());
        QVERIFY(spare.connected());
        // Waits for the close, which answered() reports as well. Without this step, the empty
        // string below could also mean that the connection was still open and silent.
        QTRY_VERIFY(spare.answered());
        QCOMPARE(spare.receive(), std::string());
        QCOMPARE(m_http->Get("/api/version")->status, 200);
    }

    // Starting on a port in use must throw std::runtime_error, and the failed start must not
    // disturb the server that holds the port.
    void secondServerOnAUsedPortFails()
    {
        TestServer second(serverOptions());
        bool refused = false;
        try {
            second.start(m_server->port());
        } catch (const std::runtime_error&) {
            refused = true;
        }
        QVERIFY(refused);
        for (int i = 0; i < 10; ++i)
            QCOMPARE(m_http->Get("/api/version")->status, 200);
    }

    // Follows the hold on one account: the fifth failure brings a wait of 1 s, a sixth one after
    // it a wait of 2 s. Each sleep is 100 ms longer than the wait announced, so these steps depend
    // on real time.
    void signInSlowsAfterRepeatedFailures()
    {
        const auto signIn = [&](const char* email, const char* password, const char* client) {
            return post("/login",
                { { "value", email }, { "password", password }, { "client", client } }, {});
        };
        // All five are still answered 401; the hold applies from the next attempt on.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(signIn("pro@example.org", "guess", "ACME").status, 401);
        // Even the right password waits now, and nothing tells whether it was right.
        const HardeningReply held = signIn("pro@example.org", "s3cret", "ACME");
        QCOMPARE(held.status, 429);
        QVERIFY(isRefusal(held));
        QCOMPARE(held.retryAfter, std::string("1"));
        // Other accounts, and the same e-mail under another client code, are not held.
        QCOMPARE(signIn("admin@example.org", "s3cret", "ACME").status, 200);
        // 401 and not 429: the failures are counted for the e-mail together with the client code.
        QCOMPARE(signIn("pro@example.org", "guess", "OTHER").status, 401);

        QTest::qSleep(1100);
        // The hold of 1 s is over, so the password is checked again. This is the sixth failure in
        // a row and doubles the wait to 2 s.
        QCOMPARE(signIn("pro@example.org", "guess", "ACME").status, 401);
        const HardeningReply longer = signIn("pro@example.org", "s3cret", "ACME");
        QCOMPARE(longer.status, 429);
        QCOMPARE(longer.retryAfter, std::string("2"));
        QTest::qSleep(2100);
        // A success forgets the failures.
        QCOMPARE(signIn("pro@example.org", "s3cret", "ACME").status, 200);
        // With the earlier failures still counted, this one would bring another hold and the
        // sign-in after it would get 429. The 200 shows that counting began anew.
        QCOMPARE(signIn("pro@example.org", "guess", "ACME").status, 401);
        QCOMPARE(signIn("pro@example.org", "s3cret", "ACME").status, 200);
    }

    // With a lifetime of zero, each session has expired by the time the next one is opened.
    // Opening must therefore remove the old ones, which leaves only the last of the five; without
    // that, the registry would grow with every sign-in.
    void expiredSessionsArePurged()
    {
        testserver::SessionRegistry sessions(std::chrono::seconds(0));
        for (int i = 0; i < 5; ++i)
            sessions.open(7, 11);
        QCOMPARE(sessions.size(), std::size_t(1));
    }

    // Seeds a database file, closes it and seeds it again. The count of six users in both runs
    // shows that the second seeding neither adds duplicates nor fails on the rows already there.
    void demoSeedsTwiceOnOneDatabase()
    {
        QTemporaryDir folder;
        testserver::TestServerOptions options;
        options.passwordKey = hardeningKey;
        options.databasePath = folder.filePath("demo.sqlite").toStdString();
        for (int run = 0; run < 2; ++run) {
            // Destroyed at the end of each round, so the second run opens the file afresh, as a
            // restarted server would. The folder is declared outside the loop and is removed only
            // after both servers are gone.
            TestServer server(options);
            testserver::seedDemo(server, "demo-pass");
            QCOMPARE(server.store().list("person.user", std::nullopt, {}, std::nullopt).size(),
                std::size_t(6));
        }
    }
};

AUMIRA_TEST(TestServerHardening)
#include "tst_server_hardening.moc"
