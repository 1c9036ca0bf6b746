/*
 * Starts a test server inside the test process, sends it requests over HTTP on the loopback
 * address, and checks both its replies and the rows left in its store. QTest calls init() before a
 * test function or data row and cleanup() after it, so a case begins with a new server holding
 * only the rows of seed(). Tests sign in for a token first, then write through save() or
 * saveList(), which wrap the rows for post(). stored() and rowCount() read the store directly, so
 * a refusal is judged by what was kept and not by the reply alone. Functions ending in _data
 * supply the rows for the function of the same name.
 */
#include "test_registry.h"

#include "demo_data.h"
#include "known_tables.h"
#include "request_error.h"
#include "routes/column_types.h"
#include "test_server.h"

#include <httplib.h>

#include <QDate>
#include <QTest>

#include <memory>

using testserver::Json;
using testserver::SqlCondition;
using testserver::TestServer;

namespace {

// Shared by the server of init() and the second, demo server of the last test. Rows that need an
// enciphered password get it from the running server's own cipher(), so they match whatever key is
// set here.
constexpr const char* tenantRulesKey = "abcdefghijklmnop";

// One HTTP answer, with the body already parsed.
struct TenantReply
{
    // Stays 0 when the request got no answer at all, so a status comparison then fails instead of
    // reading a missing result.
    int status = 0;
    Json json;

    // Gives an empty text unless the body is an object whose "message" is a string. A search in
    // the result then finds nothing and the check fails, where an unguarded get would throw.
    std::string message() const
    {
        return json.is_object() && json.contains("message") && json["message"].is_string()
            ? json["message"].get<std::string>()
            : std::string();
    }
};

// The local date shifted by offset days, as yyyy-MM-dd: on 1 March 2026, day(-1) gives
// "2026-02-28". Working from today keeps the date cases valid whenever the tests run.
std::string day(int offset)
{
    return QDate::currentDate().addDays(offset).toString(Qt::ISODate).toStdString();
}

// Condition for one row by its id. The number is bound to the question mark rather than written
// into the SQL text.
SqlCondition idIs(int id)
{
    return SqlCondition { "id = ?", { std::int64_t(id) }, {}, {} };
}

} // namespace

// The test server keeps each tenant usable whatever its users send: the reference bundle stays
// bounded, rows are removed for good only where the program does so, an administrator always
// remains, accounts end when they say, e-mails name one user, the server dates the rows, and
// every column the program reads keeps its type.
class TestTenantRules : public QObject
{
    Q_OBJECT

private:
    using Reply = TenantReply;

    // Both are replaced for each case by init(). The client holds the port of this very server, so
    // the two have to be created and dropped together.
    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<httplib::Client> m_http;

    // Sends body as JSON to a path under /api. Without a token the Authorization header is left
    // out entirely, which is how signIn() uses it.
    Reply post(const std::string& path, const Json& body, const std::string& token = {})
    {
        httplib::Headers headers;
        if (!token.empty())
            headers.emplace("Authorization", "Bearer " + token);
        // The result is false when the exchange itself failed, and must be tested before it is
        // dereferenced. Parsing runs with exceptions off, so a body that is not JSON becomes a
        // discarded value, which message() treats as having no text.
        const httplib::Result result
            = m_http->Post("/api" + path, headers, body.dump(), "application/json");
        return result ? Reply { result->status, Json::parse(result->body, nullptr, false) }
                      : Reply {};
    }

    // Unlike post(), this sends the Authorization header even for an empty token, so callers need
    // to have signed in.
    Reply get(const std::string& path, const std::string& token)
    {
        const httplib::Result result
            = m_http->Get("/api" + path, { { "Authorization", "Bearer " + token } });
        return result ? Reply { result->status, Json::parse(result->body, nullptr, false) }
                      : Reply {};
    }

    // The client code has to be the one seed() sets for tenant 7, and the password the one
    // userRow() enciphers; change them together.
    Reply signIn(const std::string& email)
    {
        return post(
            "/login", { { "value", email }, { "password", "s3cret" }, { "client", "ACME" } });
    }

    // The token is read only from a 200 reply. A failed sign-in gives an empty string, so the test
    // goes on and fails at its next status check instead of throwing here.
    std::string token(const std::string& email)
    {
        const Reply reply = signIn(email);
        return reply.status == 200 ? reply.json["data"]["token"].get<std::string>() : std::string();
    }

    // Saves one row as tenant 7. An id of 0 asks for a new row, as the tests that read back the
    // new id show, while another id names the row to change. Columns may be left out of object.
    Reply save(const std::string& table, Json object, const std::string& token)
    {
        return post("/object/save",
            { { "table", table }, { "id_client", 7 }, { "object", std::move(object) } }, token);
    }

    // Same envelope as save(), but "object" holds an array of rows and the path is the plural one.
    // Tests send the same bad row both ways because a rule has to hold on both paths.
    Reply saveList(const std::string& table, Json rows, const std::string& token)
    {
        return post("/objects/save",
            { { "table", table }, { "id_client", 7 }, { "object", std::move(rows) } }, token);
    }

    // Reads the row from the store without going through HTTP. A missing row comes back as a null
    // Json, which the deletion test relies on to tell removed from kept.
    Json stored(const std::string& table, int id)
    {
        const auto rows = m_server->store().list(table, std::nullopt, idIs(id), 1);
        return rows.empty() ? Json() : rows.front();
    }

    // Counts the rows with an empty condition. Taken before and after refused inserts, it reveals
    // a row that was kept although the reply said no.
    std::int64_t rowCount(const std::string& table)
    {
        return m_server->store().count(table, std::nullopt, {});
    }

    // Builds a user of tenant 7 whose key and value are both the e-mail; signIn() sends the
    // latter. Roles are an array of role ids, so { 1 } means [1]. The server must exist already,
    // as its cipher prepares the password.
    Json userRow(int id, const std::string& email, Json roles)
    {
        return { { "id", id }, { "id_client", 7 }, { "key", email }, { "value", email },
            { "password", m_server->cipher().encipher("s3cret") }, { "roles", std::move(roles) },
            { "is_deleted", 0 } };
    }

    // Tenant 7 "ACME": roles 1 "Admin" (shared) and 3 "Professionnel"; users 11 the only
    // administrator, 13 a professional.
    void seed()
    {
        // Writes straight to the store, so these rows do not pass through the HTTP routes under
        // test. The tenant code must be set before a test signs in, since signIn() sends it.
        auto& store = m_server->store();
        store.setTenantCode(7, "ACME");
        // Json::array() is needed for an empty list, as empty braces would make a null.
        store.insert("security.role",
            { { "id", 1 }, { "id_client", 0 }, { "name", "Admin" }, { "rights", Json::array() } });
        store.insert("security.role",
            { { "id", 3 }, { "id_client", 7 }, { "name", "Professionnel" },
                { "rights", { "menu.agenda" } } });
        store.insert("person.user", userRow(11, "admin@example.org", { 1 }));
        store.insert("person.user", userRow(13, "pro@example.org", { 3 }));
    }

private slots:
    // The order matters: start() yields the port the client needs, and seed() needs the server's
    // store and cipher. If the port check fails, init() returns early and QTest skips the test
    // function, so the missing client is not used.
    void init()
    {
        testserver::TestServerOptions options;
        options.passwordKey = tenantRulesKey;
        m_server = std::make_unique<TestServer>(options);
        const int port = m_server->start();
        QVERIFY(port > 0);
        m_http = std::make_unique<httplib::Client>("127.0.0.1", port);
        seed();
    }

    // Drops the client, with any connection it holds, before the server it talks to.
    void cleanup()
    {
        m_http.reset();
        m_server.reset();
    }

    void referenceBundleListsAreCapped()
    {
        // Five rows more than the 1000 expected below, all dated 4 March and so inside the month
        // requested.
        for (int i = 0; i < 1005; ++i) {
            m_server->store().insert("public.reminder",
                { { "id_client", 7 }, { "reminderdate", "2026-03-04" }, { "subject", "r" } });
        }
        const Reply bundle
            = get("/initialObjects/date1/2026-03-01/date2/2026-03-31", token("pro@example.org"));
        QCOMPARE(bundle.status, 200);
        const Json& data = bundle.json["data"];
        // The list is cut at 1000 while the total still says 1005, so a client can tell that rows
        // were left out.
        QCOMPARE(data["lstReminders"].size(), std::size_t(1000));
        QCOMPARE(data["totals"]["lstReminders"].get<int>(), 1005);
        // A list below the cap comes whole, with a total equal to its size: the two users of
        // seed().
        QCOMPARE(data["lstUsers"].size(), std::size_t(2));
        QCOMPARE(data["totals"]["lstUsers"].get<int>(), 2);
    }

    // Rows are removed for good only in the agenda's periods, as the program does; every other
    // row is deleted by a save, whoever asks.
    void deleteRemovesAgendaPeriodsOnly_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("email");
        QTest::addColumn<int>("status");
        // The one case that expects success; it shows that the refusals below depend on the table
        // and not on the request's form.
        QTest::newRow("a period") << "agenda.periode"
                                  << "pro@example.org" << 200;
        QTest::newRow("a bill") << "account.bill"
                                << "pro@example.org" << 403;
        QTest::newRow("a contact") << "person.contact"
                                   << "pro@example.org" << 403;
        QTest::newRow("a document") << "public.document"
                                    << "pro@example.org" << 403;
        QTest::newRow("a case line") << "public.case_history"
                                     << "pro@example.org" << 403;
        QTest::newRow("an appointment") << "agenda.rdv"
                                        << "pro@example.org" << 403;
        QTest::newRow("a company") << "person.company"
                                   << "pro@example.org" << 403;
        // These last two cases use the administrator, so their 403 cannot be put down to a lack of
        // rights of the professional.
        QTest::newRow("a site, by the administrator") << "location.site"
                                                      << "admin@example.org" << 403;
        QTest::newRow("a user, by the administrator") << "person.user"
                                                      << "admin@example.org" << 403;
    }

    void deleteRemovesAgendaPeriodsOnly()
    {
        QFETCH(QString, table);
        QFETCH(QString, email);
        QFETCH(int, status);
        const std::string name = table.toStdString();
        // For person.user the target is the seeded user 13, not the administrator who asks. Other
        // tables get a row 50 made for the case, so there is something to delete.
        const int id = name == "person.user" ? 13 : 50;
        if (id == 50)
            m_server->store().insert(name, { { "id", 50 }, { "id_client", 7 }, { "note", "x" } });
        // Goes to the client directly, as no helper covers DELETE. For an appointment the path is
        // /api/object/agenda.rdv/id/50.
        const httplib::Result result
            = m_http->Delete("/api/object/" + name + "/id/" + std::to_string(id),
                { { "Authorization", "Bearer " + token(email.toStdString()) } });
        QVERIFY(result);
        QCOMPARE(result->status, status);
        // Checks both directions at once: the row must be gone after a 200 and still there after a
        // 403.
        QCOMPARE(stored(name, id).is_null(), status == 200);
    }

    // A write that leaves the tenant without an active user holding the Admin role is refused
    // with its reason, and nothing of it is kept.
    void theTenantKeepsAnActiveAdministrator_data()
    {
        QTest::addColumn<QByteArray>("change");
        QTest::addColumn<bool>("secondAdministrator");
        QTest::addColumn<int>("status");
        QTest::newRow("own Admin role removed") << QByteArray(R"({"roles": [3]})") << false << 400;
        QTest::newRow("own account deleted") << QByteArray(R"({"is_deleted": 1})") << false << 400;
        QTest::newRow("own account made inactive")
            << QByteArray(R"({"active": 0})") << false << 400;
        // The word "yesterday" is a marker that the test replaces with a real date before sending.
        QTest::newRow("own account ended yesterday")
            << QByteArray(R"({"end_date": "yesterday"})") << false << 400;
        // Changes the administrator's own row without touching role, deletion, activity or dates,
        // so it must pass. It guards against a rule that refuses every write to that row.
        QTest::newRow("own account renamed") << QByteArray(R"({"key": "chef"})") << false << 200;
        // The same change as in the first case, now accepted because user 12 still holds role 1.
        QTest::newRow("own Admin role removed, another administrator left")
            << QByteArray(R"({"roles": [3]})") << true << 200;
    }

    void theTenantKeepsAnActiveAdministrator()
    {
        QFETCH(QByteArray, change);
        QFETCH(bool, secondAdministrator);
        QFETCH(int, status);
        if (secondAdministrator)
            m_server->store().insert("person.user", userRow(12, "second@example.org", { 1 }));
        // Signs in before the change, while user 11 is still certain to be an administrator.
        const std::string admin = token("admin@example.org");
        Json row = Json::parse(change.toStdString());
        if (row.contains("end_date"))
            row["end_date"] = day(-1);
        // The row carries only the changed column besides its id and tenant. The rule therefore
        // has to be judged on the stored row with the change applied, not on the columns sent.
        row["id"] = 11;
        row["id_client"] = 7;
        const Json before = stored("person.user", 11);
        // A refused list save first, as it leaves the administrator who sends the single one.
        if (status == 400)
            QCOMPARE(saveList("person.user", Json::array({ row }), admin).status, 400);
        const Reply one = save("person.user", row, admin);
        QCOMPARE(one.status, status);
        if (status == 400) {
            QVERIFY2(one.message().find("Admin") != std::string::npos, one.message().c_str());
            // Compares the whole row, so it covers the refused list save as well as the single
            // one.
            QVERIFY(stored("person.user", 11) == before);
        }
    }

    // The tenant's own Admin role, held by its only administrator, is neither deleted nor
    // renamed.
    void theAdministratorsRoleStays()
    {
        // A role named Admin that belongs to tenant 7, unlike the shared role 1 of tenant 0.
        m_server->store().insert("security.role",
            { { "id", 5 }, { "id_client", 7 }, { "name", "Admin" }, { "rights", Json::array() } });
        // Reuses id 11 of seed(), so that the test's administrator holds role 5 in place of role
        // 1.
        m_server->store().insert("person.user", userRow(11, "admin@example.org", { 5 }));
        const std::string admin = token("admin@example.org");
        const Json before = stored("security.role", 5);
        // One change deletes the role and the other gives it a new name; either would leave user
        // 11 without a role called Admin.
        for (const Json& change : { Json { { "is_deleted", 1 } }, Json { { "name", "Chef" } } }) {
            Json row = change;
            row["id"] = 5;
            row["id_client"] = 7;
            QCOMPARE(save("security.role", row, admin).status, 400);
        }
        QVERIFY(stored("security.role", 5) == before);
        // A save that leaves out name and is_deleted passes, so the refusals come from those
        // changes and not from writing to the role at all.
        QCOMPARE(save("security.role",
                     { { "id", 5 }, { "id_client", 7 }, { "note", "Tous les droits" } }, admin)
                     .status,
            200);
    }

    // Outside its start and end dates an account gets no token, with a refusal of its own; both
    // days are included.
    void signInKeepsToTheAccountDates_data()
    {
        QTest::addColumn<QByteArray>("dates");
        QTest::addColumn<int>("status");
        QTest::newRow("no dates") << QByteArray(R"({})") << 200;
        // An empty text and a null both count as no limit.
        QTest::newRow("empty dates")
            << QByteArray(R"({"start_date": "", "end_date": null})") << 200;
        QTest::newRow("starts today, ends today")
            << QByteArray(R"({"start_date": 0, "end_date": 0})") << 200;
        QTest::newRow("starts tomorrow") << QByteArray(R"({"start_date": 1})") << 403;
        QTest::newRow("ended yesterday") << QByteArray(R"({"end_date": -1})") << 403;
        // A date that cannot be read closes the account instead of being taken for no limit.
        QTest::newRow("unreadable end") << QByteArray(R"({"end_date": "bientôt"})") << 403;
    }

    void signInKeepsToTheAccountDates()
    {
        QFETCH(QByteArray, dates);
        QFETCH(int, status);
        Json user = userRow(13, "pro@example.org", { 3 });
        const Json offsets = Json::parse(dates.toStdString());
        // Numbers are day offsets and become a date at midnight, while texts and nulls pass
        // unchanged. With an offset of 0 the end date is today at 00:00:00, a moment already past,
        // yet sign-in must succeed: the server has to compare days, not times.
        for (const auto& [key, value] : offsets.items())
            user[key] = value.is_number() ? Json(day(value.get<int>()) + " 00:00:00") : value;
        m_server->store().insert("person.user", user);
        const Reply reply = signIn("pro@example.org");
        QCOMPARE(reply.status, status);
        if (status == 403) {
            QVERIFY2(reply.message().find("dates de début et de fin") != std::string::npos,
                reply.message().c_str());
            QVERIFY(!reply.json["data"].contains("token"));
        }
    }

    void emailsAreUniqueWithoutRegardToCase()
    {
        const std::string admin = token("admin@example.org");
        // Differs from the seeded address of user 13 only in its capitals, so an exact comparison
        // would let it through.
        const Json newUser { { "id", 0 }, { "id_client", 7 }, { "key", "autre" },
            { "value", "PRO@Example.org" }, { "password", m_server->cipher().encipher("s3cret") } };
        const std::int64_t users = rowCount("person.user");
        const Reply taken = save("person.user", newUser, admin);
        QCOMPARE(taken.status, 400);
        QVERIFY2(
            taken.message().find("PRO@Example.org") != std::string::npos, taken.message().c_str());
        // The same clash reached by changing an existing user: 11 tries to take the address of 13.
        Json renamed { { "id", 11 }, { "id_client", 7 }, { "value", "Pro@example.org" } };
        QCOMPARE(save("person.user", renamed, admin).status, 400);
        QCOMPARE(saveList("person.user", Json::array({ newUser, renamed }), admin).status, 400);
        // Neither the single save nor the list may have added a user.
        QCOMPARE(rowCount("person.user"), users);

        // A free address in mixed case is accepted, and sign-in then finds it in lower and in
        // upper case, so the lookup ignores case just as the uniqueness rule does.
        Json fresh = newUser;
        fresh["value"] = "Case@Demo.Local";
        QCOMPARE(save("person.user", fresh, admin).status, 200);
        QCOMPARE(signIn("case@demo.local").status, 200);
        QCOMPARE(signIn("CASE@DEMO.LOCAL").status, 200);
    }

    // The server writes the creation date at insert and the update date at every save, whatever
    // the row sends; an update keeps the creation date.
    void serverDatesTheRows()
    {
        const std::string pro = token("pro@example.org");
        const Reply logged = save("public.log",
            { { "id", 0 }, { "id_client", 7 }, { "action", "READ" },
                { "create_date", "2020-01-01 00:00:00" }, { "update_date", "2020-01-01" } },
            pro);
        QCOMPARE(logged.status, 200);
        // The row was sent with id 0, so its real id has to be taken from the reply.
        const Json row = stored("public.log", logged.json["data"]["id"].get<int>());
        // Only the first ten characters, the date, are compared, as the time of the save is not
        // known. The 2020 date sent must have been replaced.
        QCOMPARE(row["create_date"].get<std::string>().substr(0, 10), day(0));
        // At insert both dates hold the same moment, down to the time.
        QVERIFY(row["update_date"] == row["create_date"]);

        const Reply reminder
            = save("public.reminder", { { "id", 0 }, { "id_client", 7 }, { "subject", "r" } }, pro);
        QCOMPARE(reminder.status, 200);
        QCOMPARE(reminder.json["data"]["create_date"].get<std::string>().substr(0, 10), day(0));

        // Put in the store directly so that it keeps its 2021 dates; a save would stamp today's.
        m_server->store().insert("person.contact",
            { { "id", 30 }, { "id_client", 7 }, { "firstname", "Ana" },
                { "create_date", "2021-05-06 07:08:09" },
                { "update_date", "2021-05-06 07:08:09" } });
        // Sends a false creation date and the old update date. The first must be ignored in favour
        // of the stored 2021 value, and the second replaced by today.
        const Reply changed = save("person.contact",
            { { "id", 30 }, { "id_client", 7 }, { "firstname", "Anna" },
                { "create_date", "2030-01-01 00:00:00" },
                { "update_date", "2021-05-06 07:08:09" } },
            pro);
        QCOMPARE(changed.status, 200);
        const Json contact = stored("person.contact", 30);
        QCOMPARE(contact["create_date"].get<std::string>(), std::string("2021-05-06 07:08:09"));
        QCOMPARE(contact["update_date"].get<std::string>().substr(0, 10), day(0));
    }

    // Every table whose columns the program reads refuses a value of the wrong type with the
    // column's name, and keeps none of the row.
    void typedColumnsRefuseWrongTypes_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("column");
        // Names the case after its table and row, so a failure shows the input. QTest stores a
        // plain C string as a QString, which suits the table and column; the row must be wrapped
        // to match its QByteArray column.
        const auto add = [](const char* table, const char* row, const char* column) {
            QTest::newRow((std::string(table) + " " + row).c_str())
                << table << QByteArray(row) << column;
        };
        add("account.bill", R"({"billno": 5})", "billno");
        add("account.bill", R"({"customer_name": []})", "customer_name");
        add("account.bill", R"({"total": "beaucoup"})", "total");
        add("agenda.day", R"({"period_time": "trente"})", "period_time");
        add("agenda.day_template", R"({"day": 20260304})", "day");
        add("agenda.periode", R"({"id_user": "pro"})", "id_user");
        add("agenda.rdv", R"({"date_rdv": 12345})", "date_rdv");
        // A fraction is no valid id, whereas a whole number written as a decimal, such as 1.0, is
        // accepted in the next test.
        add("agenda.rdv", R"({"id_prof": 2.5})", "id_prof");
        // The wrong value sits in a row nested inside the appointment, and the refusal must name
        // the inner column, not the list.
        add("agenda.rdv", R"({"lstRdvContacts": [{"id_contact": "Ana"}]})", "id_contact");
        add("agenda.rdv_contact", R"({"id_rdv": {}})", "id_rdv");
        add("agenda.type_periode", R"({"name": 1})", "name");
        add("location.address", R"({"city": 12})", "city");
        add("location.local", R"({"id_site": "grand"})", "id_site");
        add("location.site", R"({"name": true})", "name");
        add("person.communication", R"({"id_resource": "a"})", "id_resource");
        add("person.company", R"({"name": ["x"]})", "name");
        add("person.contact", R"({"firstname": 3})", "firstname");
        add("person.contact_company", R"({"id_contact": "x"})", "id_contact");
        add("person.relation", R"({"relation": 1})", "relation");
        add("person.user", R"({"value": 7})", "value");
        add("person.user", R"({"roles": ["Admin"]})", "roles");
        add("product.item", R"({"price_unit_sell": "cher"})", "price_unit_sell");
        add("product.item_resource", R"({"total": []})", "total");
        add("product.item_resource", R"({"lstExtraInfo": [{"value": 2}]})", "value");
        add("public.case", R"({"name": {}})", "name");
        add("public.case_history", R"({"id_case": "dossier"})", "id_case");
        add("public.category", R"({"name": 1})", "name");
        add("public.document", R"({"name": 3})", "name");
        add("public.extra_info", R"({"value": 1})", "value");
        add("public.form", R"({"html": 1})", "html");
        add("public.log", R"({"action": 1})", "action");
        add("public.reminder", R"({"reminderdate": 20260101})", "reminderdate");
        add("public.settings", R"({"text": 1})", "text");
        add("public.status", R"({"name_fr": 1})", "name_fr");
        add("public.type", R"({"alias": 1})", "alias");
        add("security.action", R"({"action": 1})", "action");
        // The list itself is an array as expected; its element has the wrong type, so elements are
        // checked too.
        add("security.role", R"({"rights": [1]})", "rights");
        add("security.role", R"({"name": 3})", "name");
        add("public.reminder", R"({"is_deleted": "non"})", "is_deleted");
    }

    void typedColumnsRefuseWrongTypes()
    {
        QFETCH(QString, table);
        QFETCH(QByteArray, row);
        QFETCH(QString, column);
        const std::string name = table.toStdString();
        // Gives the update below a real row to aim at, with a note whose survival can be checked.
        m_server->store().insert(name, { { "id", 40 }, { "id_client", 7 }, { "note", "kept" } });
        const Json before = stored(name, 40);
        const std::int64_t rows = rowCount(name);
        const std::string admin = token("admin@example.org");
        Json inserted = Json::parse(row.toStdString());
        inserted["id"] = 0;
        inserted["id_client"] = 7;
        Json updated = inserted;
        updated["id"] = 40;
        // The bad row goes out as an insert, as an update of row 40 and inside a list. All three
        // are sent before the first reply is checked.
        for (const Reply& reply : { save(name, inserted, admin), save(name, updated, admin),
                 saveList(name, Json::array({ inserted }), admin) }) {
            QCOMPARE(reply.status, 400);
            // Looks for the column in double quotes, so that a longer name containing it does not
            // pass.
            QVERIFY2(reply.message().find("\"" + column.toStdString() + "\"") != std::string::npos,
                reply.message().c_str());
        }
        // The count covers the two inserts, and the comparison of row 40 covers the update.
        QCOMPARE(rowCount(name), rows);
        QVERIFY(stored(name, 40) == before);
    }

    // What the program sends, and what the demo holds, keeps its types: numbers sent as texts,
    // amounts as texts, whole numbers written as decimals.
    void typedColumnsTakeWhatTheProgramSends()
    {
        const std::string admin = token("admin@example.org");
        // Amounts and an id arrive as texts, one of them with an exponent, paid as 1.0 and note as
        // null; none of these may be refused.
        QCOMPARE(save("account.bill",
                     { { "id", 0 }, { "id_client", 7 }, { "billno", "F-1" }, { "total", "12.50" },
                         { "taxe2", "2.4937500000000004" }, { "after_tx", "1e-7" },
                         { "id_customer", "4" }, { "paid", 1.0 }, { "note", nullptr } },
                     admin)
                     .status,
            200);
        // Here rights is one text that contains a JSON array, not an array itself, and must be
        // accepted in that form.
        QCOMPARE(save("security.role",
                     { { "id", 0 }, { "id_client", 7 }, { "name", "Accueil" },
                         { "rights", R"(["menu.agenda"])" } },
                     admin)
                     .status,
            200);

        testserver::TestServerOptions options;
        options.passwordKey = tenantRulesKey;
        // A second server, separate from the one of init(). It is not started, because only its
        // store is read.
        TestServer demo(options);
        // Stops the test if seeding reports failure; the loop below would otherwise find few or no
        // rows and pass without proving anything.
        QVERIFY(testserver::seedDemoIfEmpty(demo, "demo-pass"));
        for (const std::string& table : testserver::knownTables()) {
            for (const Json& stored : demo.store().list(table, std::nullopt, {}, std::nullopt)) {
                try {
                    // Applies the type check directly to the stored rows and signals a mismatch by
                    // throwing.
                    testserver::checkColumnTypes(table, stored);
                } catch (const testserver::RequestError& error) {
                    // Ends the test at the first bad row, giving the table, the first 200
                    // characters of the row and the reason.
                    QFAIL(
                        (table + " " + stored.dump().substr(0, 200) + ": " + error.what()).c_str());
                }
            }
        }
    }
};

AUMIRA_TEST(TestTenantRules)

#include "tst_tenant_rules.moc"
