/*
 * Runs a real TestServer on loopback and checks what it refuses, stores and answers. Before each
 * test, init() starts a server, points one HTTP client at it and seeds two tenants. The tests then
 * sign in for a token, send rows through small helpers and compare the reply's status, its JSON or
 * the row read straight from the store. A raw-socket class covers what the HTTP helpers do not
 * offer: a chosen source address and a request left unfinished. The last test opens its own
 * servers on a temporary database file, to see what outlives a reopening.
 */
#include "test_registry.h"

#include "demo_data.h"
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

#include <memory>
#include <vector>

using testserver::Json;
using testserver::TestServer;

namespace real_server_rules {

constexpr const char* cipherKey = "abcdefghijklmnop";

// A default-made reply, with status 0 and null JSON, stands for a call that got no HTTP answer, so
// a status comparison fails cleanly instead of reading an empty result.
struct RulesReply
{
    int status = 0;
    Json json;
};

// A socket connected to the server from `source`, a loopback address of the caller's choice.
class SourcedConnection
{
public:
    SourcedConnection(int port, const char* source)
        : m_socket(::socket(AF_INET, SOCK_STREAM, 0))
    {
        // The port stays zero, which lets the system choose a free one; only the source address is
        // fixed.
        sockaddr_in local {};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, source, &local.sin_addr);
        sockaddr_in remote {};
        remote.sin_family = AF_INET;
        remote.sin_port = htons(static_cast<std::uint16_t>(port));
        remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Bounds each recv() to five seconds, so that status() returns 0 instead of hanging when
        // the server stays silent.
        timeval timeout { 5, 0 };
        ::setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        // bind() has to come before connect(), which would otherwise pick the source address
        // itself. A failure of either only clears the flag, so callers ask connected() before they
        // send.
        m_connected = ::bind(m_socket, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0
            && ::connect(m_socket, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0;
    }
    ~SourcedConnection() { ::close(m_socket); }
    // A copy would share the descriptor and close it twice.
    SourcedConnection(const SourcedConnection&) = delete;
    SourcedConnection& operator=(const SourcedConnection&) = delete;

    bool connected() const { return m_connected; }
    // True only when the whole text was accepted; a partial send counts as a failure. MSG_NOSIGNAL
    // turns a connection closed by the server into an error, where SIGPIPE would end the test
    // program.
    bool send(const std::string& text)
    {
        return ::send(m_socket, text.data(), text.size(), MSG_NOSIGNAL)
            == static_cast<ssize_t>(text.size());
    }
    // The status of the answer, 0 when none came.
    int status()
    {
        std::string received;
        char buffer[4096];
        ssize_t got = 0;
        // The status line may arrive in pieces, so the text gathered so far is searched again
        // after each one. A closed connection (0) or the time-out (-1) ends the loop too.
        while (received.find("\r\n") == std::string::npos
            && (got = ::recv(m_socket, buffer, sizeof buffer, 0)) > 0)
            received.append(buffer, static_cast<std::size_t>(got));
        // The prefix is nine characters long, so atoi() starts at the code and stops at the space
        // after it: "HTTP/1.1 401 Unauthorized" gives 401.
        return received.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(received.c_str() + 9) : 0;
    }

private:
    int m_socket;
    bool m_connected = false;
};

} // namespace real_server_rules

// The test server refuses what a real server refuses: tenants found by their client code, roles
// and rights guarded, templates and the activity log kept, lists and typed fields bounded, slow
// senders kept from the workers, and a used database kept by the demo.
class TestServerAsARealOne : public QObject
{
    Q_OBJECT

private:
    using Reply = real_server_rules::RulesReply;
    using SourcedConnection = real_server_rules::SourcedConnection;
    static constexpr const char* cipherKey = real_server_rules::cipherKey;

    // Declared before the client and so destroyed after it, the order that cleanup() also keeps.
    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<httplib::Client> m_http;

    // The path comes without its "/api" prefix. An empty token sends no Authorization header at
    // all, which is how signIn() calls the login route.
    Reply post(const std::string& path, const Json& body, const std::string& token = {})
    {
        httplib::Headers headers;
        if (!token.empty())
            headers.emplace("Authorization", "Bearer " + token);
        const httplib::Result result
            = m_http->Post("/api" + path, headers, body.dump(), "application/json");
        if (!result)
            return {};
        // Parsing with exceptions off turns a body that is not JSON into a discarded value, so the
        // status can still be compared.
        return { result->status, Json::parse(result->body, nullptr, false) };
    }

    Reply remove(const std::string& path, const std::string& token)
    {
        const httplib::Result result
            = m_http->Delete("/api" + path, { { "Authorization", "Bearer " + token } });
        return result ? Reply { result->status, Json::parse(result->body, nullptr, false) }
                      : Reply {};
    }

    Reply signIn(
        const std::string& email, const std::string& password, const std::string& client = "ACME")
    {
        return post(
            "/login", { { "value", email }, { "password", password }, { "client", client } });
    }

    // Signs in anew at each call, with the password that userRow() gives each seeded user. A
    // refused sign-in gives an empty string; post() then sends the request without a token, and
    // the caller's own status check fails.
    std::string token(const std::string& email)
    {
        const Reply reply = signIn(email, "s3cret");
        return reply.status == 200 ? reply.json["data"]["token"].get<std::string>() : std::string();
    }

    // The tenant of the envelope is separate from the id_client inside the object. An id of 0 in
    // the object asks for a new row; another id names the row to update.
    Reply save(const std::string& table, Json object, const std::string& token, int tenant = 7)
    {
        return post("/object/save",
            { { "table", table }, { "id_client", tenant }, { "object", std::move(object) } },
            token);
    }

    // Reads the store directly, past the routes and their rights, and without naming a tenant. A
    // missing row gives null JSON, on which contains() is false and value() throws.
    Json stored(const std::string& table, int id)
    {
        const auto rows = m_server->store().list(table, std::nullopt,
            testserver::SqlCondition { "id = ?", { std::int64_t(id) }, {}, {} }, 1);
        return rows.empty() ? Json() : rows.front();
    }

    // The password is enciphered with the running server's own cipher, so the server must exist
    // before a row is made. The row holds no client code: sign-in has to find the tenant through
    // setTenantCode().
    Json userRow(int id, int tenant, const std::string& email, Json roles)
    {
        return { { "id", id }, { "id_client", tenant }, { "key", email }, { "value", email },
            { "password", m_server->cipher().encipher("s3cret") }, { "roles", std::move(roles) },
            { "is_deleted", 0 } };
    }

    // Tenant 7 "ACME": roles 1 "Admin" (shared), 2 "Gestion" (users), 3 "Professionnel",
    // 4 "Données" (reference data); users 11 admin, 12 manager, 13 pro, 14 data. Tenant 8
    // "OTHER" with its admin 21.
    void seed()
    {
        auto& store = m_server->store();
        store.setTenantCode(7, "ACME");
        store.setTenantCode(8, "OTHER");
        const auto role = [&store](int id, int tenant, const char* name, Json rights) {
            store.insert("security.role",
                { { "id", id }, { "id_client", tenant }, { "name", name },
                    { "rights", std::move(rights) }, { "is_deleted", 0 } });
        };
        // Tenant 0 lets users of both tenants hold this role. Its rights are empty, so what an
        // administrator may do does not come from a listed right. The array is spelled out because
        // empty braces would make a null value.
        role(1, 0, "Admin", Json::array());
        // Braces around a single text make an array of one right, not a plain string; the role
        // numbers given to userRow() work the same way.
        role(2, 7, "Gestion", { "menu.users.management" });
        role(3, 7, "Professionnel", { "menu.agenda" });
        role(4, 7, "Données", { "menu.administration" });
        store.insert("person.user", userRow(11, 7, "admin@example.org", { 1 }));
        store.insert("person.user", userRow(12, 7, "manager@example.org", { 2 }));
        store.insert("person.user", userRow(13, 7, "pro@example.org", { 3 }));
        store.insert("person.user", userRow(14, 7, "data@example.org", { 4 }));
        store.insert("person.user", userRow(21, 8, "admin@other.org", { 1 }));
    }

private slots:
    // QTest calls this before each test function and again for each of its data rows, so each one
    // starts from a new server and a new seed.
    void init()
    {
        testserver::TestServerOptions options;
        options.passwordKey = cipherKey;
        m_server = std::make_unique<TestServer>(options);
        m_http = std::make_unique<httplib::Client>("127.0.0.1", m_server->start());
        m_http->set_read_timeout(std::chrono::seconds(10));
        // Seeding writes straight to the store, with no session; it must precede the first
        // sign-in, which needs the users and tenant codes.
        seed();
    }

    void cleanup()
    {
        m_http.reset();
        m_server.reset();
    }

    // The server names who wrote: a new row's author and an update's last writer are the
    // session's user whatever the row says, an update keeps the author, and the rows that a row
    // carries get theirs the same way.
    void authorsComeFromTheSession_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("a case line") << "public.case_history";
        QTest::newRow("a list save") << "public.case_history (list)";
        QTest::newRow("an appointment and its participant") << "agenda.rdv";
    }

    void authorsComeFromTheSession()
    {
        QFETCH(QString, table);
        // The suffix in the data column picks the list route and is not part of the table name:
        // "public.case_history (list)" gives the table "public.case_history" and asList true.
        const bool asList = table.endsWith(QStringLiteral(" (list)"));
        const std::string name = table.section(QLatin1Char(' '), 0, 0).toStdString();
        // Claims user 12 as author and last writer. The sessions used are those of 13 and 11, so a
        // 12 found in the store would mean that the server believed the row.
        const auto write = [&](Json row, const std::string& signedIn) {
            row["userid_create"] = 12;
            row["userid_update"] = 12;
            if (name == "agenda.rdv") {
                row["lstRdvContacts"][0]["userid_create"] = 12;
                row["lstRdvContacts"][0]["userid_update"] = 12;
            }
            const Reply reply = asList
                ? post("/objects/save",
                    { { "table", name }, { "id_client", 7 }, { "object", Json::array({ row }) } },
                    signedIn)
                : save(name, row, signedIn);
            // The list route answers with an array and the single route with an object; both come
            // back as the one saved row, or null when the save was refused.
            return reply.status == 200 ? (asList ? reply.json["data"][0] : reply.json["data"])
                                       : Json();
        };
        Json row { { "id", 0 }, { "id_client", 7 }, { "description", "Suivi" } };
        // The innermost braces of lstRdvContacts make a name and value pair, the next an object,
        // the outer ones an array holding that object.
        if (name == "agenda.rdv")
            row = { { "id", 0 }, { "id_client", 7 }, { "start_time", "09:00" },
                { "end_time", "10:00" }, { "lstRdvContacts", { { { "id_contact", 5 } } } } };
        const Json created = write(row, token("pro@example.org"));
        QVERIFY(created.is_object());
        const int id = created["id"].get<int>();
        QCOMPARE(stored(name, id).value("userid_create", 0), 13);
        // A new row has no last writer yet, although the request named one.
        QVERIFY(!stored(name, id).contains("userid_update"));

        Json changed = stored(name, id);
        changed.erase("userid_create");
        // Another user makes the update, so the two fields can be told apart: the author stays 13,
        // the last writer becomes 11.
        const Json updated = write(changed, token("admin@example.org"));
        QVERIFY(updated.is_object());
        const Json kept = stored(name, id);
        QCOMPARE(kept.value("userid_create", 0), 13);
        QCOMPARE(kept.value("userid_update", 0), 11);
        if (name == "agenda.rdv") {
            QCOMPARE(kept["lstRdvContacts"][0].value("userid_create", 0), 13);
            QCOMPARE(kept["lstRdvContacts"][0].value("userid_update", 0), 11);
        }
    }

    void signInFindsTheTenantByItsClientCode()
    {
        const std::string admin = token("admin@example.org");
        QVERIFY(!admin.empty());
        // A user saved as the users screen saves it: no client code in the row.
        const Reply created = save("person.user",
            { { "id", 0 }, { "id_client", 7 }, { "key", "nouveau" },
                { "value", "nouveau@example.org" }, { "roles", { 3 } }, { "is_deleted", 0 },
                { "password", m_server->cipher().encipher("Bienvenue1") } },
            admin);
        QCOMPARE(created.status, 200);
        const Reply signedIn = signIn("nouveau@example.org", "Bienvenue1");
        QCOMPARE(signedIn.status, 200);
        QCOMPARE(signedIn.json["data"]["entity"]["user"]["id_client"].get<int>(), 7);
        // The code names the tenant: not another tenant's user, whatever its row says.
        m_server->store().insert("person.user",
            { { "id", 22 }, { "id_client", 8 }, { "key", "planted" },
                { "value", "planted@example.org" }, { "client", "ACME" },
                { "password", m_server->cipher().encipher("s3cret") } });
        // The right password is refused here and accepted under OTHER just below, so the tenant
        // alone explains the 401.
        QCOMPARE(signIn("planted@example.org", "s3cret").status, 401);
        QCOMPARE(signIn("planted@example.org", "s3cret", "OTHER").status, 200);
        QCOMPARE(signIn("nouveau@example.org", "Bienvenue1", "OTHER").status, 401);
        // An unknown client code gets the same 401 as a wrong tenant, so the status does not tell
        // which codes exist.
        QCOMPARE(signIn("nouveau@example.org", "Bienvenue1", "NOBODY").status, 401);
    }

    void userSavesKeepToTheirTenantsCode()
    {
        const std::string admin = token("admin@example.org");
        // The id_client is the administrator's own tenant and only the client code names another
        // one. The second save changes nothing but that code, which proves it to be the cause of
        // the 403.
        const Json other { { "id", 0 }, { "id_client", 7 }, { "key", "x" },
            { "value", "x@example.org" }, { "client", "OTHER" } };
        QCOMPARE(save("person.user", other, admin).status, 403);
        Json own = other;
        own["client"] = "ACME";
        QCOMPARE(save("person.user", own, admin).status, 200);
    }

    void signInWritesTheLastSignInDate()
    {
        QVERIFY(!stored("person.user", 13).contains("last_connexion_date"));
        const Reply reply = signIn("pro@example.org", "s3cret");
        QCOMPARE(reply.status, 200);
        const Json row = stored("person.user", 13);
        QVERIFY(row.contains("last_connexion_date"));
        // fromString() gives an invalid date for text in another form, so this checks the stored
        // format as well as the presence of a date.
        QVERIFY(QDateTime::fromString(
            QString::fromStdString(row["last_connexion_date"].get<std::string>()),
            QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                    .isValid());
        // The user sent back by the sign-in must already carry the date that this same sign-in
        // wrote.
        QVERIFY(reply.json["data"]["entity"]["user"]["last_connexion_date"]
            == row["last_connexion_date"]);
    }

    void failedSignInsAreCountedPerSourceAddress()
    {
        // Makes one login attempt from the given address. It returns -1 when the connection itself
        // failed, which stays distinct from the 0 of a connection that got no answer.
        const auto attempt = [this](const char* source, const char* password) {
            SourcedConnection connection(m_server->port(), source);
            if (!connection.connected())
                return -1;
            const std::string body = Json {
                { "value", "pro@example.org" }, { "password", password }, { "client", "ACME" }
            }.dump();
            // The request is written by hand, so Content-Length must be the body's size in bytes:
            // it tells the server where the body ends.
            connection.send("POST /api/login HTTP/1.1\r\nHost: x\r\nContent-Type: "
                            "application/json\r\nConnection: close\r\nContent-Length: "
                + std::to_string(body.size()) + "\r\n\r\n" + body);
            return connection.status();
        };
        // Five wrong passwords still get the ordinary refusal. The sixth attempt is answered 429
        // although its password is right, so the limit is applied whatever the password.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(attempt("127.0.0.2", "guess"), 401);
        QCOMPARE(attempt("127.0.0.2", "s3cret"), 429);
        // The account holder, from elsewhere, is not locked out.
        QCOMPARE(attempt("127.0.0.1", "s3cret"), 200);
    }

    void aDeletedRoleGrantsNothing_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("table");
        QTest::newRow("reference data right") << "data@example.org" << 4 << "public.type";
        QTest::newRow("Admin role") << "admin@example.org" << 1 << "location.site";
    }

    void aDeletedRoleGrantsNothing()
    {
        QFETCH(QString, email);
        QFETCH(int, role);
        QFETCH(QString, table);
        // The token is taken before the role is deleted and used again afterwards: the second save
        // is refused only if the role is looked up at the time of the call, not remembered from
        // the sign-in.
        const std::string signedIn = token(email.toStdString());
        const Json row { { "id", 0 }, { "id_client", 7 }, { "color", "#FFFFFF" } };
        QCOMPARE(save(table.toStdString(), row, signedIn).status, 200);
        // The role is only marked as deleted. Its row stays in the table and the user's own row
        // still lists it.
        Json deleted = stored("security.role", role);
        deleted["is_deleted"] = 1;
        m_server->store().insert("security.role", deleted);
        QCOMPARE(save(table.toStdString(), row, signedIn).status, 403);
    }

    void usersRolesAndRightsNeedTheAdminRole_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QByteArray>("object");
        // Each of these rows would widen what the manager or another user may do. The manager's
        // role holds the users right, which is not enough for them.
        QTest::newRow("own user row given the Admin role")
            << "person.user" << QByteArray(R"({"id": 12, "key": "manager", "roles": [2, 1]})");
        QTest::newRow("another user given the manager's role")
            << "person.user" << QByteArray(R"({"id": 13, "key": "pro", "roles": [2]})");
        QTest::newRow("a role given every right")
            << "security.role"
            << QByteArray(R"({"id": 2, "name": "Gestion", "rights": ["menu.administration"]})");
        QTest::newRow("a new right")
            << "security.action" << QByteArray(R"({"id": 0, "action": "menu.everything"})");
    }

    void usersRolesAndRightsNeedTheAdminRole()
    {
        QFETCH(QString, table);
        QFETCH(QByteArray, object);
        Json row = Json::parse(object.toStdString());
        row["id_client"] = 7;
        // The same row is sent twice, so only the sender differs. The refused save comes first,
        // since the administrator's save changes what is stored.
        QCOMPARE(save(table.toStdString(), row, token("manager@example.org")).status, 403);
        QCOMPARE(save(table.toStdString(), row, token("admin@example.org")).status, 200);
    }

    void templatesAreWrittenByAdministratorsOrTheirOwners()
    {
        auto& store = m_server->store();
        // An id_form of 0 marks a template; a filled form holds the id of its template there, as
        // the one saved further down does with 1.
        store.insert("public.form",
            { { "id", 1 }, { "id_client", 7 }, { "id_form", 0 }, { "name", "Bilan" },
                { "userid_create", 11 } });
        store.insert("public.settings",
            { { "id", 1 }, { "id_client", 7 }, { "resource", "case" }, { "id_user", 11 },
                { "name", "Modèle admin" }, { "text", "<p>a</p>" } });
        const std::string pro = token("pro@example.org");
        const std::string admin = token("admin@example.org");
        const Json formTemplate { { "id", 1 }, { "id_client", 7 }, { "id_form", 0 },
            { "name", "Bilan" }, { "html", "<script>x</script>" } };
        // A user without the Admin role may neither change, add nor delete a template; the
        // administrator's save of the same row then passes.
        QCOMPARE(save("public.form", formTemplate, pro).status, 403);
        QCOMPARE(
            save("public.form", { { "id", 0 }, { "id_form", 0 }, { "name", "Neuf" } }, pro).status,
            403);
        QCOMPARE(remove("/object/public.form/id/1", pro).status, 403);
        QCOMPARE(save("public.form", formTemplate, admin).status, 200);
        // A filled form is no template, and does not become one in the hands of its author.
        const Reply filled = save("public.form",
            { { "id", 0 }, { "id_form", 1 }, { "name", "Rempli" }, { "userid_create", 13 } }, pro);
        QCOMPARE(filled.status, 200);
        // Starts from the saved row, which has its new id, so this is an update of the user's own
        // form. Only id_form changes, and that alone brings the 403.
        Json promoted = filled.json["data"];
        promoted["id_form"] = 0;
        QCOMPARE(save("public.form", promoted, pro).status, 403);

        // Here the owner is id_user: 11 owns this row and 13 sends it.
        const Json othersNote { { "id", 1 }, { "id_client", 7 }, { "resource", "case" },
            { "id_user", 11 }, { "text", "<img src=x>" } };
        QCOMPARE(save("public.settings", othersNote, pro).status, 403);
        const Reply own = save("public.settings",
            { { "id", 0 }, { "id_client", 7 }, { "resource", "case" }, { "id_user", 13 },
                { "name", "Mon modèle" }, { "text", "<p>b</p>" } },
            pro);
        QCOMPARE(own.status, 200);
        // The reply holds the id given to the new row, so the second save updates it; an owner may
        // change a row as well as add it.
        Json mine = own.json["data"];
        mine["text"] = "<p>c</p>";
        QCOMPARE(save("public.settings", mine, pro).status, 200);
        // A new row cannot be made in another user's name either: 13 sends it with id_user 11.
        QCOMPARE(
            save("public.settings",
                { { "id", 0 }, { "resource", "case" }, { "id_user", 11 }, { "text", "x" } }, pro)
                .status,
            403);
    }

    void activityRowsAreInsertOnlyAndTheirUserIsTheSessions()
    {
        const std::string pro = token("pro@example.org");
        // The row claims to be from user 11, "admin", while the session is that of 13. The save is
        // accepted and the claim overwritten, not refused.
        const Reply written = save("public.log",
            { { "id", 0 }, { "id_client", 7 }, { "id_user", 11 }, { "user_name", "admin" },
                { "userid_create", 11 }, { "action", "READ" } },
            pro);
        QCOMPARE(written.status, 200);
        const int id = written.json["data"]["id"].get<int>();
        const Json row = stored("public.log", id);
        QCOMPARE(row["id_user"].get<int>(), 13);
        QCOMPARE(row["userid_create"].get<int>(), 13);
        // userRow() puts the same text in key and value, so this check does not tell which of the
        // two the name is taken from.
        QCOMPARE(row["user_name"].get<std::string>(), std::string("pro@example.org"));
        // The stored row carries its real id, which makes the save an update. Even the Admin role
        // may not do it.
        Json rewritten = row;
        rewritten["action"] = "DELETE";
        QCOMPARE(save("public.log", rewritten, pro).status, 403);
        QCOMPARE(save("public.log", rewritten, token("admin@example.org")).status, 403);
        QCOMPARE(remove("/object/public.log/id/" + std::to_string(id), pro).status, 403);
        // Read again after the refusals, to show that the row is still there and unchanged.
        QCOMPARE(stored("public.log", id)["action"].get<std::string>(), std::string("READ"));
    }

    void dayTypesStartBeforeTheyEnd_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("status");
        QTest::newRow("morning to evening") << "08:00"
                                            << "18:00" << 200;
        QTest::newRow("start after end") << "18:00"
                                         << "08:00" << 400;
        // The start must be strictly before the end: a day of no length is refused like a reversed
        // one.
        QTest::newRow("start at end") << "09:30"
                                      << "09:30" << 400;
        // 24:00 is accepted as the end of a day, although no clock shows it.
        QTest::newRow("until midnight") << "20:00"
                                        << "24:00" << 200;
    }

    void dayTypesStartBeforeTheyEnd()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, status);
        // A day type keeps its start in "key" and its end in "value".
        const Reply reply = save("agenda.day",
            { { "id", 0 }, { "id_client", 7 }, { "name", "Journée" },
                { "key", start.toStdString() }, { "value", end.toStdString() } },
            token("admin@example.org"));
        QCOMPARE(reply.status, status);
    }

    void listsAreCappedAtAThousandRows_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("status");
        QTest::newRow("1,000 rows") << 1000 << 200;
        QTest::newRow("1,001 rows") << 1001 << 400;
    }

    void listsAreCappedAtAThousandRows()
    {
        // One number serves as the size of the saved list and as the limit of the read, so both
        // routes are tried at the bound and one past it.
        QFETCH(int, rows);
        QFETCH(int, status);
        const std::string pro = token("pro@example.org");
        Json list = Json::array();
        for (int i = 0; i < rows; ++i)
            list.push_back({ { "id", 0 }, { "id_client", 7 }, { "firstname", "n" } });
        const Reply saved = post("/objects/save",
            { { "table", "person.contact" }, { "id_client", 7 }, { "object", list } }, pro);
        QCOMPARE(saved.status, status);
        // Too high a limit is refused, not cut down: asking for 1,001 rows gives a 400 and not the
        // first 1,000.
        const Reply listed = post("/objects",
            { { "table", "person.contact" }, { "condition", "" }, { "limit", rows } }, pro);
        QCOMPARE(listed.status, status);
        if (status == 400) {
            // The message must name the bound. The text "1001" does not contain "1000", so
            // repeating the requested count would not pass.
            QVERIFY(saved.json["message"].get<std::string>().find("1000") != std::string::npos);
            QVERIFY(listed.json["message"].get<std::string>().find("1000") != std::string::npos);
        }
    }

    void billLinesHoldTheirTypes_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("field");
        QTest::newRow("whole quantity, decimal price")
            << QByteArray(R"({"quantity": 2, "price": 12.5})") << 200 << "";
        // Null and absent are both accepted: the quantity is null and the price is left out.
        QTest::newRow("no quantity nor price") << QByteArray(R"({"quantity": null})") << 200 << "";
        QTest::newRow("decimal quantity")
            << QByteArray(R"({"quantity": 2.5, "price": 1})") << 400 << "quantity";
        // A valid JSON number, but far beyond what an integer type can hold, so it has to be
        // refused before any conversion.
        QTest::newRow("huge quantity")
            << QByteArray(R"({"quantity": 1e308, "price": 1})") << 400 << "quantity";
        // 3,000,000,000 is whole but above 2,147,483,647, the largest signed 32-bit value.
        QTest::newRow("quantity beyond a whole number of the program")
            << QByteArray(R"({"quantity": 3000000000, "price": 1})") << 400 << "quantity";
        QTest::newRow("text price")
            << QByteArray(R"({"quantity": 1, "price": "abc"})") << 400 << "price";
    }

    void billLinesHoldTheirTypes()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, status);
        QFETCH(QString, field);
        Json row = Json::parse(line.toStdString());
        row["id"] = 0;
        row["id_client"] = 7;
        row["id_bill"] = 1;
        const std::string pro = token("pro@example.org");
        const Reply one = save("product.item_resource", row, pro);
        QCOMPARE(one.status, status);
        // The same line goes through the list route, which must hold the types as strictly as the
        // single save.
        const Reply many = post("/objects/save",
            { { "table", "product.item_resource" }, { "id_client", 7 },
                { "object", Json::array({ row }) } },
            pro);
        QCOMPARE(many.status, status);
        // The message has to name the field at fault; accepted lines have an empty field and skip
        // this check.
        if (status == 400)
            QVERIFY(one.json["message"].get<std::string>().find(field.toStdString())
                != std::string::npos);
    }

    void referenceBundleHoldsDeletedLookupRows()
    {
        auto& store = m_server->store();
        store.insert("public.type",
            { { "id", 1 }, { "id_client", 7 }, { "resource", "person" }, { "is_deleted", 1 } });
        store.insert("location.site", { { "id", 1 }, { "id_client", 7 }, { "is_deleted", 1 } });
        // The id_site ties this row to the site above, so it is expected twice in the bundle:
        // inside its site and in the flat list. All three rows are marked deleted and must still
        // be there.
        store.insert("location.local",
            { { "id", 1 }, { "id_client", 7 }, { "id_site", 1 }, { "is_deleted", 1 } });
        const httplib::Result result
            = m_http->Get("/api/initialObjects/date1/2026-01-01/date2/2026-12-31",
                { { "Authorization", "Bearer " + token("pro@example.org") } });
        QVERIFY(result);
        QCOMPARE(result->status, 200);
        const Json data = Json::parse(result->body)["data"];
        QCOMPARE(data["lstTypes"].size(), std::size_t(1));
        QCOMPARE(data["lstTypes"][0]["is_deleted"].get<int>(), 1);
        QCOMPARE(data["lstSites"].size(), std::size_t(1));
        QCOMPARE(data["lstSites"][0]["lstLocals"].size(), std::size_t(1));
        QCOMPARE(data["lstLocals"].size(), std::size_t(1));
    }

    void slowSendersLeaveOthersAnswered()
    {
        // A hundred connections that begin a request and never end it, far more than workers.
        std::vector<std::unique_ptr<SourcedConnection>> slow;
        // The pointers keep each socket open until the test ends; closing one would end its
        // unfinished request and free whatever waits for it.
        for (int i = 0; i < 100; ++i) {
            slow.push_back(std::make_unique<SourcedConnection>(m_server->port(), "127.0.0.3"));
            QVERIFY(slow.back()->connected());
            // The text stops inside a header, with neither a line end nor the blank line that
            // closes the headers, so the server has to wait for more.
            QVERIFY(slow.back()->send("POST /api/objects HTTP/1.1\r\nHost: x\r\nX-Slow: a"));
        }
        // Leaves the server time to take up the slow connections before the timed call begins.
        QTest::qWait(200);
        QElapsedTimer timer;
        timer.start();
        httplib::Client client("127.0.0.1", m_server->port());
        // Longer than the 20 s allowed below, so an answer that comes somewhat late still arrives
        // and fails on its time.
        client.set_read_timeout(std::chrono::seconds(60));
        const httplib::Result result = client.Get("/api/version");
        QVERIFY(result);
        QCOMPARE(result->status, 200);
        // Behind them, the call would wait for the slow senders' read time-outs (5 s each, on
        // every worker in turn): a minute and more.
        QVERIFY2(timer.elapsed() < 20000, std::to_string(timer.elapsed()).c_str());
    }

    void demoSeedsAnEmptyDatabaseOnly()
    {
        // Declared before the servers and so removed after them, once the database file is no
        // longer in use.
        QTemporaryDir folder;
        testserver::TestServerOptions options;
        options.passwordKey = cipherKey;
        options.databasePath = folder.filePath("demo.sqlite").toStdString();
        {
            // The inner block closes this first server before the second one opens the same file.
            // Neither seeding nor the store needs start().
            TestServer server(options);
            QVERIFY(testserver::seedDemoIfEmpty(server, "demo-pass"));
            // Contact 10 of tenant 1 comes from the demo data; front() relies on the seeding just
            // above having put it there.
            Json contact
                = server.store()
                      .list("person.contact", 1,
                          testserver::SqlCondition { "id = ?", { std::int64_t(10) }, {}, {} }, 1)
                      .front();
            contact["firstname"] = "Sophia";
            server.store().save("person.contact", 1, contact);
        }
        TestServer server(options);
        // False means that nothing was seeded, because the file already holds rows. The changed
        // first name, checked next, would be lost if the demo rows were written again.
        QVERIFY(!testserver::seedDemoIfEmpty(server, "demo-pass"));
        const auto kept = server.store().list("person.contact", 1,
            testserver::SqlCondition { "id = ?", { std::int64_t(10) }, {}, {} }, 1);
        QCOMPARE(kept.front()["firstname"].get<std::string>(), std::string("Sophia"));
        // The demo tenant's code is kept with its rows.
        httplib::Client http("127.0.0.1", server.start());
        const Json body { { "value", "admin@demo.local" }, { "password", "demo-pass" },
            { "client", "DEMO" } };
        // This server was given no tenant code by the test, so DEMO can only be known from the
        // database file. The password is the one passed to the first seeding.
        const httplib::Result signedIn = http.Post("/api/login", body.dump(), "application/json");
        QVERIFY(signedIn);
        QCOMPARE(signedIn->status, 200);
    }
};

AUMIRA_TEST(TestServerAsARealOne)

#include "tst_real_server_rules.moc"
