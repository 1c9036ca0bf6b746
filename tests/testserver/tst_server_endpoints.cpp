/*
 * Starts an in-process HTTP server for each test run, seeds it with rows of two tenants, and
 * checks its answers to real requests on loopback. The tests sign in as one seeded user of tenant
 * 7 and pass the returned token to later calls, so what they expect follows from the rows that
 * init() stores. Requests mostly go through call(), which turns transport and parse failures into
 * values that the assertions reject. Some tests also read or fill the server's store directly, to
 * see effects that an HTTP answer does not show. Functions ending in _data supply the rows for the
 * test of the same name.
 */
#include "test_registry.h"

#include "password_cipher.h"
#include "test_server.h"

#include <httplib.h>

#include <QElapsedTimer>
#include <QTest>

#include <memory>

#include <nlohmann/json.hpp>

using testserver::Json;
using testserver::ScriptedReply;
using testserver::TestServer;

namespace {
// Exactly 16 bytes, the length of an AES-128 key. The server and the cipher test share it, and the
// reference values below hold for this key alone.
constexpr const char* passwordKey = "abcdefghijklmnop";

// What a test sees of one HTTP exchange.
struct Reply
{
    // Stays 0 when no HTTP answer came back, so a comparison with a real status fails instead of
    // crashing.
    int status = 0;
    // Null when there was no answer, and a discarded value when the answer was not JSON.
    // isEnvelope() is false for both.
    Json body;
};
} // namespace

// The server over HTTP: sign-in, tokens, tenant scoping, refusals and scripted faults.
class TestServerEndpoints : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<httplib::Client> m_http;

    // Sends one request under "/api" and never fails by itself: a lost connection gives a default
    // Reply. The body goes out on POST alone, since the GET and DELETE branches ignore it, and a
    // method name other than those two is sent as a POST.
    Reply call(const std::string& method, const std::string& path, const Json& body,
        const std::string& token = {})
    {
        httplib::Headers headers;
        // An empty token sends no Authorization header at all, rather than a "Bearer " with
        // nothing after it.
        if (!token.empty())
            headers.emplace("Authorization", "Bearer " + token);
        const std::string url = "/api" + path;
        // A null body becomes an empty request body; dump() would otherwise send the four letters
        // "null".
        const std::string text = body.is_null() ? std::string() : body.dump();
        httplib::Result result = method == "GET" ? m_http->Get(url, headers)
            : method == "DELETE"                 ? m_http->Delete(url, headers)
                                 : m_http->Post(url, headers, text, "application/json");
        if (!result)
            return {};
        // With exceptions turned off, text that is not JSON gives a discarded value. The scripted
        // "not json" reply relies on this.
        return { result->status, Json::parse(result->body, nullptr, false) };
    }

    Reply post(const std::string& path, const Json& body, const std::string& token)
    {
        return call("POST", path, body, token);
    }

    // Returns the token, or an empty string when the sign-in is refused. As call() then leaves the
    // header out, a broken sign-in shows up in the calling test as a 401 on its next request. The
    // status is checked before the body is read because a const Json must already hold a key that
    // operator[] asks for.
    std::string login(
        const std::string& email, const std::string& password, const std::string& client = "ACME")
    {
        const Reply reply = post(
            "/login", { { "value", email }, { "password", password }, { "client", client } }, {});
        if (reply.status != 200)
            return {};
        return reply.body["data"]["token"].get<std::string>();
    }

    // Keeps the order of the rows, so comparing the result checks the sorting as well as the
    // selection.
    static QList<int> ids(const Json& rows)
    {
        QList<int> out;
        for (const Json& row : rows)
            out.append(row["id"].get<int>());
        return out;
    }

    // Tells whether a body has the common reply shape: a string "type", a boolean "success" and a
    // string "message". Each contains() has to come before its lookup, since operator[] on a const
    // Json must not be given a missing key. Extra keys such as "data" or "access_token" are
    // accepted.
    static bool isEnvelope(const Json& body)
    {
        return body.is_object() && body.contains("type") && body["type"].is_string()
            && body.contains("success") && body["success"].is_boolean() && body.contains("message")
            && body["message"].is_string();
    }

private slots:
    // Qt Test runs this before each test function and again before each data row, so no row sees
    // what another one stored, scripted or signed in.
    void init()
    {
        testserver::TestServerOptions options;
        options.passwordKey = passwordKey;
        m_server = std::make_unique<TestServer>(options);
        // start() gives the port the server listens on, which the client needs. It must therefore
        // run before the client is built.
        m_http = std::make_unique<httplib::Client>("127.0.0.1", m_server->start());
        auto& store = m_server->store();
        store.setTenantCode(7, "ACME");
        store.setTenantCode(8, "OTHER");
        // Tenant 0 marks a row shared by all tenants: this role is resolved for a user of tenant 7
        // in the sign-in test.
        store.insert("security.role",
            { { "id", 3 }, { "id_client", 0 }, { "name", "Admin" }, { "rights", Json::array() } });
        store.insert("person.contact",
            { { "id", 5 }, { "id_client", 7 }, { "firstname", "Ana" }, { "lastname", "Lima" } });
        // The user that the tests sign in as. Her "id_contact" 5 and role 3 point at the rows
        // above, and the sign-in answer is expected to contain both of them resolved. The password
        // is stored enciphered with the server's own cipher, as a sign-in has to match it.
        store.insert("person.user",
            { { "id", 11 }, { "id_client", 7 }, { "key", "ana" }, { "value", "ana@example.org" },
                { "password", m_server->cipher().encipher("s3cret") }, { "id_contact", 5 },
                { "roles", { 3 } }, { "is_deleted", 0 } });
        store.insert("person.user",
            { { "id", 12 }, { "id_client", 8 }, { "key", "ben" }, { "value", "ben@example.org" },
                { "password", m_server->cipher().encipher("s3cret") } });
        // Differs from a valid account of tenant 7 by "is_deleted" 1, so a refused sign-in with
        // the right password can be put down to that flag.
        store.insert("person.user",
            { { "id", 13 }, { "id_client", 7 }, { "key", "old" }, { "value", "old@example.org" },
                { "password", m_server->cipher().encipher("s3cret") }, { "is_deleted", 1 } });
        // Rows 1 and 4 belong to tenant 7, row 2 to tenant 8, and row 3 is shared. Many expected
        // ids, counts and statuses below depend on this layout. Naming std::pair on the first
        // element lets the others be plain braces.
        for (auto [id, tenant] : { std::pair { 1, 7 }, { 2, 8 }, { 3, 0 }, { 4, 7 } })
            store.insert("public.type",
                { { "id", id }, { "id_client", tenant },
                    { "name", "type " + std::to_string(id) } });
    }

    // Runs after each test function and data row, also when the test failed. The client goes
    // before the server it talks to.
    void cleanup()
    {
        m_http.reset();
        m_server.reset();
    }

    // Checks the cipher without the server. Outputs are compared as exact text, so the same key
    // and password must give the same result each time.
    void passwordCipherMatchesAes128Cbc()
    {
        const testserver::PasswordCipher cipher(passwordKey);
        // Reference values from an independent AES-128-CBC/PKCS#7 implementation.
        QCOMPARE(cipher.encipher("secret"), std::string("FafYEJ6f/CMpRbQofz/iDb=="));
        // The accented letter takes two bytes in UTF-8, so this text is 15 bytes long and is
        // padded by one byte to a single block.
        QCOMPARE(cipher.encipher("Mot de passe é"), std::string("t5KdMSSxvC1gzlmzwpx0OQ=="));
        QCOMPARE(cipher.encipher(""), std::string());
        // A text that fills a block exactly gets a whole block of padding: 16 bytes become 32, and
        // 32 bytes in Base64 take 44 characters.
        QCOMPARE(cipher.encipher(std::string(16, 'a')).size(), std::size_t(44));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, testserver::PasswordCipher("short"));
        // 16 characters but 17 bytes, because the last letter takes two in UTF-8. The key length
        // is counted in bytes, so this one is refused.
        QVERIFY_THROWS_EXCEPTION(
            std::invalid_argument, testserver::PasswordCipher("abcdefghijklmnoé"));
    }

    void loginAnswersTokenUserRolesAndContact()
    {
        const Reply reply = post("/login",
            { { "value", "ana@example.org" }, { "password", "s3cret" }, { "client", "ACME" } }, {});
        QCOMPARE(reply.status, 200);
        QVERIFY(isEnvelope(reply.body));
        const Json& data = reply.body["data"];
        QVERIFY(data["token"].is_string());
        const Json& user = data["entity"]["user"];
        QCOMPARE((user["key"]).dump(), Json("ana").dump());
        // The stored row has a "password" key, so the server has to take it out of the answer.
        QVERIFY(!user.contains("password"));
        QCOMPARE(user["lstRoles"].size(), std::size_t(1));
        QCOMPARE((user["lstRoles"][0]["name"]).dump(), Json("Admin").dump());
        QCOMPARE((data["entity"]["contact"]["firstname"]).dump(), Json("Ana").dump());
    }

    // Each row spoils one part of a sign-in, so that each check is seen to refuse by itself.
    void loginRefusesWrongCredentials_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("client");
        QTest::newRow("wrong password") << "ana@example.org"
                                        << "nope"
                                        << "ACME";
        QTest::newRow("empty password") << "ana@example.org"
                                        << ""
                                        << "ACME";
        // "OTHER" is a real code, that of tenant 8. The refusal shows that the user must belong to
        // the tenant named, not just that the code must exist.
        QTest::newRow("wrong client code") << "ana@example.org"
                                           << "s3cret"
                                           << "OTHER";
        QTest::newRow("unknown e-mail") << "zoe@example.org"
                                        << "s3cret"
                                        << "ACME";
        QTest::newRow("deleted user") << "old@example.org"
                                      << "s3cret"
                                      << "ACME";
    }

    // The same 401 is expected for each cause, in the usual envelope with "success" false.
    void loginRefusesWrongCredentials()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, client);
        const Reply reply = post("/login",
            { { "value", email.toStdString() }, { "password", password.toStdString() },
                { "client", client.toStdString() } },
            {});
        QCOMPARE(reply.status, 401);
        QVERIFY(isEnvelope(reply.body));
        QCOMPARE((reply.body["success"]).dump(), Json(false).dump());
    }

    // Crosses six requests with two tokens, giving 12 rows. The suffix keeps their names apart.
    void callsWithoutValidTokenAnswer401_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("token");
        for (const char* token : { "", "not-a-token" }) {
            const QByteArray suffix = *token ? " (unknown token)" : " (no token)";
            QTest::newRow("/objects" + suffix) << "POST"
                                               << "/objects" << token;
            QTest::newRow("/object" + suffix) << "POST"
                                              << "/object" << token;
            QTest::newRow("/object/save" + suffix) << "POST"
                                                   << "/object/save" << token;
            QTest::newRow("/objects/save" + suffix) << "POST"
                                                    << "/objects/save" << token;
            QTest::newRow("/auth/refresh" + suffix) << "POST"
                                                    << "/auth/refresh" << token;
            // Aims at a row that exists and that tenant 7 could see, so the count taken afterwards
            // would reveal a deletion.
            QTest::newRow("DELETE" + suffix) << "DELETE"
                                             << "/object/public.type/id/1" << token;
        }
    }

    void callsWithoutValidTokenAnswer401()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, token);
        // One body with the fields of all these endpoints, so that a 401 comes from the token and
        // not from a missing field. call() does not send it with DELETE.
        const Json body { { "table", "public.type" }, { "condition", "" }, { "id_client", 7 },
            { "object", Json::object() } };
        const Reply reply
            = call(method.toStdString(), path.toStdString(), body, token.toStdString());
        QCOMPARE(reply.status, 401);
        QVERIFY(isEnvelope(reply.body));
        // Asked without a tenant, the store lists rows of all tenants: the four from init() must
        // still be there.
        QCOMPARE(m_server->store().list("public.type", std::nullopt, {}, std::nullopt).size(),
            std::size_t(4));
    }

    void versionNeedsNoToken()
    {
        const Reply reply = call("GET", "/version", nullptr);
        QCOMPARE(reply.status, 200);
        QVERIFY(isEnvelope(reply.body));
        QVERIFY(reply.body["data"]["version"].is_string());
    }

    // A refresh swaps the token: the new one works at once and the old one stops working.
    void refreshReplacesTheToken()
    {
        const std::string token = login("ana@example.org", "s3cret");
        const Reply reply = post("/auth/refresh", nullptr, token);
        QCOMPARE(reply.status, 200);
        QVERIFY(isEnvelope(reply.body));
        // The new token sits at the top level of the reply, beside the envelope's keys, whereas
        // the sign-in puts its token under "data".
        const std::string renewed = reply.body["access_token"].get<std::string>();
        QVERIFY(renewed != token);
        const Json list { { "table", "public.type" }, { "condition", "" } };
        QCOMPARE(post("/objects", list, renewed).status, 200);
        QCOMPARE(post("/objects", list, token).status, 401);
    }

    // Uses a registry of its own with a zero lifetime, so the token has expired as soon as it is
    // opened and the test need not wait. Renewal must fail too, or an expired token could be
    // turned into a live one.
    void expiredTokenIsRefused()
    {
        testserver::SessionRegistry sessions(std::chrono::seconds(0));
        const std::string token = sessions.open(7, 11);
        QVERIFY(!sessions.find(token));
        QVERIFY(!sessions.renew(token));
    }

    void listsAndReadsOnlyOwnAndSharedRows()
    {
        const std::string token = login("ana@example.org", "s3cret");
        Reply reply = post("/objects", { { "table", "public.type" }, { "condition", "" } }, token);
        QCOMPARE(reply.status, 200);
        // Row 2 belongs to tenant 8 and is left out; row 3 is shared and is included. The ids must
        // come in this order although the condition names none.
        QCOMPARE(ids(reply.body["data"]), (QList<int> { 1, 3, 4 }));

        reply = post("/objects",
            { { "table", "public.type" }, { "condition", "ORDER BY id DESC" }, { "limit", 2 } },
            token);
        // The visible rows in descending order are 4, 3 and 1, and the limit then keeps the first
        // two.
        QCOMPARE(ids(reply.body["data"]), (QList<int> { 4, 3 }));

        // Row 2 exists but belongs to another tenant. The answer is a success with null data, not
        // an error.
        reply = post("/object", { { "table", "public.type" }, { "condition", "id = 2" } }, token);
        QCOMPARE(reply.status, 200);
        QVERIFY(isEnvelope(reply.body));
        QVERIFY(reply.body["data"].is_null());
        reply = post("/object", { { "table", "public.type" }, { "condition", "id = 3" } }, token);
        QCOMPARE((reply.body["data"]["name"]).dump(), Json("type 3").dump());
    }

    // Replies travel uncompressed on loopback; only a client that asks for gzip alone gets it.
    void repliesAreCompressedOnlyForGzipAlone_data()
    {
        QTest::addColumn<QString>("acceptEncoding");
        QTest::addColumn<QString>("encoding");
        QTest::newRow("none asked") << ""
                                    << "";
        // Brotli is in the list, so gzip is not the only choice and the reply stays plain.
        QTest::newRow("a browser's list") << "gzip, deflate, br"
                                          << "";
        QTest::newRow("brotli only") << "br"
                                     << "";
        QTest::newRow("gzip only") << "gzip"
                                   << "gzip";
        // Encoding names are matched without regard to case.
        QTest::newRow("gzip and deflate") << "GZIP, deflate"
                                          << "gzip";
        // A quality of 0 means the encoding is not accepted, so brotli does not count here and
        // gzip is used.
        QTest::newRow("brotli refused") << "br;q=0, gzip;q=0.5"
                                        << "gzip";
        QTest::newRow("gzip refused") << "gzip;q=0"
                                      << "";
    }

    void repliesAreCompressedOnlyForGzipAlone()
    {
        QFETCH(QString, acceptEncoding);
        const std::string token = login("ana@example.org", "s3cret");
        const std::string body
            = Json { { "table", "public.type" }, { "condition", "ORDER BY id" } }.dump();
        httplib::Headers headers { { "Authorization", "Bearer " + token } };
        if (!acceptEncoding.isEmpty())
            headers.emplace("Accept-Encoding", acceptEncoding.toStdString());
        // A second client that leaves the body as it was sent, so that the header is checked on
        // the raw reply. m_http keeps decoding for the comparison further down.
        httplib::Client raw("127.0.0.1", m_server->port());
        raw.set_decompress(false);
        const httplib::Result sent = raw.Post("/api/objects", headers, body, "application/json");
        QVERIFY(sent);
        // An absent header reads as an empty string, which is how the table writes an uncompressed
        // reply.
        QTEST(QString::fromStdString(sent->get_header_value("Content-Encoding")), "encoding");
        QCOMPARE(
            sent->get_header_value("Content-Type"), std::string("application/json; charset=utf-8"));

        // Once decoded the reply is the same whatever the encoding.
        const httplib::Result decoded
            = m_http->Post("/api/objects", headers, body, "application/json");
        QVERIFY(decoded);
        QCOMPARE(ids(Json::parse(decoded->body)["data"]), (QList<int> { 1, 3, 4 }));
    }

    // Follows one row through insertion, full replacement, reading back and partial update.
    void saveInsertsAndReplacesKeepingEveryKey()
    {
        const std::string token = login("ana@example.org", "s3cret");
        // Id 0 asks for a new row, and the server picks the id.
        const Json row { { "id", 0 }, { "id_client", 7 }, { "name_fr", "Neuf" },
            { "color", "#112233" }, { "alias", "n" } };
        Reply reply = post("/object/save",
            { { "table", "public.type" }, { "object", row }, { "id_client", 7 } }, token);
        QCOMPARE(reply.status, 200);
        QVERIFY(isEnvelope(reply.body));
        Json saved = reply.body["data"];
        const int id = saved["id"].get<int>();
        // init() used ids 1 to 4, so a new row must get a higher one.
        QVERIFY(id > 4);
        // Every key as sent, then the dates and the author that the server writes and the
        // "is_deleted" 0 of a new row that names none.
        Json expected = row;
        expected["id"] = id;
        // The author and the time are not known to the test beforehand, so they are taken from the
        // answer. The creation date is expected to equal the update date, as both are written by
        // the same insertion.
        expected["userid_create"] = saved["userid_create"];
        expected["update_date"] = saved["update_date"];
        expected["create_date"] = saved["update_date"];
        expected["is_deleted"] = 0;
        QCOMPARE(saved.dump(), expected.dump());

        saved["name_fr"] = "Renommé";
        reply = post("/object/save",
            { { "table", "public.type" }, { "object", saved }, { "id_client", 7 } }, token);
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.body["data"]["name_fr"].get<std::string>(), std::string("Renommé"));
        // The later read is compared with what the save answered, not with what was sent, because
        // the server may have rewritten some values.
        saved = reply.body["data"];
        reply = post("/object",
            { { "table", "public.type" }, { "condition", "id = " + std::to_string(id) } }, token);
        QCOMPARE(reply.body["data"].dump(), saved.dump());

        // An update changes the keys it sends and keeps the stored ones it leaves out, as a
        // server with columns does: a client that does not know a key cannot drop it.
        const Json partial { { "id", id }, { "id_client", 7 }, { "name_fr", "Court" } };
        reply = post("/object/save",
            { { "table", "public.type" }, { "object", partial }, { "id_client", 7 } }, token);
        QCOMPARE(reply.status, 200);
        reply = post("/object",
            { { "table", "public.type" }, { "condition", "id = " + std::to_string(id) } }, token);
        QCOMPARE(reply.body["data"]["name_fr"].get<std::string>(), std::string("Court"));
        // dump() gives JSON text, hence the quotes inside the expected string.
        QCOMPARE(reply.body["data"]["color"].dump(), std::string("\"#112233\""));
    }

    // A write can name a tenant in the body, in the row, or through the id of a stored row. The
    // rows cover all three.
    void saveRefusesOtherTenants_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("body for another tenant")
            << "/object/save" << QByteArray(R"({"table": "public.type",
            "object": {"id": 0, "id_client": 8, "name_fr": "x"}, "id_client": 8})")
            << 403;
        // The outer "id_client" is the caller's own tenant, so the one inside the object has to be
        // checked as well.
        QTest::newRow("row of another tenant")
            << "/object/save" << QByteArray(R"({"table": "public.type",
            "object": {"id": 0, "id_client": 8, "name_fr": "x"}, "id_client": 7})")
            << 403;
        // As for a free id: the answer does not tell that the row exists.
        QTest::newRow("replacing another tenant's row")
            << "/object/save" << QByteArray(R"({"table": "public.type",
            "object": {"id": 2, "name_fr": "x"}, "id_client": 7})")
            << 404;
        // Shared rows can be read by the tenant but not written. As the caller can see the row
        // already, the answer is 403 and not 404.
        QTest::newRow("replacing a shared row")
            << "/object/save" << QByteArray(R"({"table": "public.type",
            "object": {"id": 3, "id_client": 7, "name_fr": "x"}, "id_client": 7})")
            << 403;
        // The first row would be accepted alone; the second, owned by tenant 8, decides the answer
        // for the whole call.
        QTest::newRow("one bad row of many") << "/objects/save"
                                             << QByteArray(R"({"table": "public.type",
            "object": [{"id": 1, "id_client": 7, "name_fr": "x"}, {"id": 2, "name_fr": "x"}],
            "id_client": 7})") << 404;
    }

    void saveRefusesOtherTenants()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        const std::string token = login("ana@example.org", "s3cret");
        const Reply reply = post(path.toStdString(), Json::parse(body.toStdString()), token);
        QCOMPARE(reply.status, status);
        QVERIFY(isEnvelope(reply.body));
        // The stored names must still be those that init() built from the ids, for example "type
        // 2" for row 2, whichever tenant owns the row.
        for (const Json& row :
            m_server->store().list("public.type", std::nullopt, {}, std::nullopt))
            QCOMPARE(
                (row["name"]).dump(), Json("type " + std::to_string(row["id"].get<int>())).dump());
    }

    // Two new rows sent in one call must come back as two rows in the order sent: the second
    // answer carries the second note.
    void saveManyAnswersEverySavedRow()
    {
        const std::string token = login("ana@example.org", "s3cret");
        const Reply reply
            = post("/objects/save", Json::parse(R"({"table": "agenda.periode", "id_client": 7,
                "object": [{"id": 0, "id_client": 7, "note": "1"}, {"id": 0, "id_client": 7, "note": "2"}]})"),
                token);
        QCOMPARE(reply.status, 200);
        QVERIFY(isEnvelope(reply.body));
        QCOMPARE(reply.body["data"].size(), std::size_t(2));
        QCOMPARE((reply.body["data"][1]["note"]).dump(), Json("2").dump());
    }

    // Periods are removed for good; a table whose rows are deleted by a save refuses it.
    void deleteRemovesOnlyOwnRows_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("left");
        QTest::newRow("own row") << "agenda.periode" << 1 << 200 << 3;
        QTest::newRow("another tenant's row") << "agenda.periode" << 2 << 404 << 4;
        QTest::newRow("shared row") << "agenda.periode" << 3 << 403 << 4;
        QTest::newRow("no such row") << "agenda.periode" << 99 << 404 << 4;
        QTest::newRow("a row deleted by a save") << "public.type" << 1 << 403 << 4;
    }

    void deleteRemovesOnlyOwnRows()
    {
        QFETCH(QString, table);
        QFETCH(int, id);
        QFETCH(int, status);
        QFETCH(int, left);
        // Same ownership layout as the "public.type" rows of init(), so both tables start with
        // four rows.
        for (auto [period, tenant] : { std::pair { 1, 7 }, { 2, 8 }, { 3, 0 }, { 4, 7 } })
            m_server->store().insert(
                "agenda.periode", { { "id", period }, { "id_client", tenant } });
        const std::string name = table.toStdString();
        const std::string token = login("ana@example.org", "s3cret");
        const Reply reply
            = call("DELETE", "/object/" + name + "/id/" + std::to_string(id), nullptr, token);
        QCOMPARE(reply.status, status);
        QVERIFY(isEnvelope(reply.body));
        QCOMPARE(int(m_server->store().list(name, std::nullopt, {}, std::nullopt).size()), left);
    }

    // The search answers at most its "limit" (200 when it names none), and refuses a limit
    // that the lists refuse.
    void searchTakesALimit_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("rows");
        // Without a limit the default of 200 applies, well under the number of matching rows.
        QTest::newRow("none") << "" << 200 << 200;
        QTest::newRow("5") << "?limit=5" << 200 << 5;
        // Zero is a real limit giving an empty list; it does not mean "no limit" or the default.
        QTest::newRow("0") << "?limit=0" << 200 << 0;
        QTest::newRow("1000") << "?limit=1000" << 200 << 1000;
        QTest::newRow("1001") << "?limit=1001" << 400 << 0;
        // Too large for a 32-bit integer. It must be refused, not wrapped round to some smaller
        // limit.
        QTest::newRow("ten digits") << "?limit=9999999999" << 400 << 0;
        QTest::newRow("negative") << "?limit=-1" << 400 << 0;
        QTest::newRow("not a number") << "?limit=abc" << 400 << 0;
    }

    void searchTakesALimit()
    {
        QFETCH(QString, query);
        QFETCH(int, status);
        QFETCH(int, rows);
        // Stores 1250 matching contacts, ids 100 to 1349. That is more than the largest accepted
        // limit, so a count of 1000 can come from the limit alone and not from a lack of rows.
        for (int id = 100; id < 1350; ++id)
            m_server->store().insert("person.contact",
                { { "id", id }, { "id_client", 7 }, { "firstname", "Jean" },
                    { "lastname", "Nombreux" } });
        const std::string token = login("ana@example.org", "s3cret");
        // The search word is in lower case while the stored last name has a capital, so the match
        // must ignore case.
        const Reply reply
            = call("GET", "/entity/person/criteria/nombreux" + query.toStdString(), nullptr, token);
        QCOMPARE(reply.status, status);
        QVERIFY(isEnvelope(reply.body));
        if (status == 200)
            QCOMPARE(int(reply.body["data"].size()), rows);
    }

    // Each message is compared in full, so changing the server's French wording means changing it
    // here too.
    void badRequestsAnswer400_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown table")
            << "/objects" << QByteArray(R"({"table": "sqlite_master", "condition": ""})")
            << "Table inconnue : sqlite_master";
        // Positions are counted from 1: in "1; DROP" the semicolon is the second character.
        QTest::newRow("condition outside the grammar")
            << "/objects" << QByteArray(R"({"table": "public.type", "condition": "1; DROP"})")
            << "Condition invalide : caractère inattendu ';' (position 2)";
        QTest::newRow("body not JSON") << "/object" << QByteArray("table=public.type")
                                       << "Le corps de la requête doit être un objet JSON";
        QTest::newRow("negative limit")
            << "/objects" << QByteArray(R"({"table": "public.type", "limit": -1})")
            << "\"limit\" doit être un entier positif";
        // A row with an empty body is sent as a DELETE by the test below.
        QTest::newRow("unknown table on delete")
            << "/object/x.y/id/1" << QByteArray() << "Table inconnue : x.y";
    }

    // Sends the bytes of the table as they are instead of using call(), which takes a Json and
    // could not send a malformed body.
    void badRequestsAnswer400()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        const std::string token = login("ana@example.org", "s3cret");
        httplib::Headers headers { { "Authorization", "Bearer " + token } };
        const std::string url = "/api" + path.toStdString();
        const httplib::Result result = body.isEmpty()
            ? m_http->Delete(url, headers)
            : m_http->Post(url, headers, body.toStdString(), "application/json");
        QVERIFY(result);
        QCOMPARE(result->status, 400);
        const Json reply = Json::parse(result->body);
        QVERIFY(isEnvelope(reply));
        QCOMPARE(QString::fromStdString(reply["message"].get<std::string>()), message);
    }

    // Scripted faults are queued by path, written without the "/api" prefix, and each is used up
    // by one call.
    void scriptedFaultsApplyToTheNextCallsOnly()
    {
        const std::string token = login("ana@example.org", "s3cret");
        const Json list { { "table", "public.type" }, { "condition", "" } };
        m_server->failNext("/objects", 500);
        m_server->replyNext("/object", ScriptedReply { 200, "not json", "text/plain" });
        // Queued behind the failure on the same path: the first call to "/objects" gets the 500,
        // the second gets the delay, and the third is answered normally.
        m_server->delayNext("/objects", std::chrono::milliseconds(300));

        Reply reply = post("/objects", list, token);
        QCOMPARE(reply.status, 500);
        QVERIFY(isEnvelope(reply.body));
        // The status is 200 but the text is not JSON, so call() hands back a discarded body.
        QVERIFY(post("/object", list, token).body.is_discarded());

        // Started after the failed call, so that the time measured is that of the delayed one
        // alone.
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(post("/objects", list, token).status, 200);
        QVERIFY(timer.elapsed() >= 300);
        QCOMPARE(post("/objects", list, token).status, 200);
        // Calls answered by a script count as well: one failed, one delayed and one normal.
        QCOMPARE(m_server->callCount("/objects"), 3);
        QCOMPARE(m_server->callCount("/object"), 1);
    }

    // Stopping the server must wake a call that is still waiting out its scripted delay; otherwise
    // shutdown would last as long as the delay.
    void stopCutsDelayedCallsShort()
    {
        m_server->delayNext("/version", std::chrono::seconds(30));
        // The request blocks until it is answered or cut off, so it needs a thread of its own. Its
        // reply is ignored, since stopping may leave it without one.
        std::thread caller([this] { call("GET", "/version", nullptr); });
        // Waits until the server has counted the call, which it does before the delay ends.
        // Stopping earlier could miss the request and prove nothing.
        QTRY_COMPARE(m_server->callCount("/version"), 1);
        QElapsedTimer timer;
        timer.start();
        m_server->stop();
        // The join comes before the time is read, so the measure covers both the stop and the
        // release of the blocked caller.
        caller.join();
        // Well before the 30 s of the delay.
        QVERIFY2(timer.elapsed() < 20000, std::to_string(timer.elapsed()).c_str());
    }
};

// The .moc include has to stay below the class: the code that moc generates for a Q_OBJECT class
// in a .cpp file needs its full definition.
AUMIRA_TEST(TestServerEndpoints)
#include "tst_server_endpoints.moc"
