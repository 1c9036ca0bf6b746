#include "test_registry.h"

#include "demo_data.h"
#include "known_tables.h"
#include "request_error.h"
#include "routes/column_limits.h"
#include "routes/column_table.h"
#include "routes/column_types.h"
#include "routes/reply_room.h"
#include "test_server.h"

#include <httplib.h>

#include <QDate>
#include <QTest>

#include <functional>
#include <memory>
#include <set>

using testserver::Json;
using testserver::SqlCondition;
using testserver::TestServer;

namespace {

constexpr const char* replyLimitsKey = "abcdefghijklmnop";
// The most bytes of a reply that the program reads.
constexpr std::size_t programReadBytes = std::size_t(64) * 1024 * 1024;

struct LimitsReply
{
    int status = 0;
    Json json;
    std::size_t bytes = 0;

    std::string message() const
    {
        return json.is_object() && json.contains("message") && json["message"].is_string()
            ? json["message"].get<std::string>()
            : std::string();
    }
};

std::string today()
{
    return QDate::currentDate().toString(Qt::ISODate).toStdString();
}

// `count` characters of `unit` (one character, of one to four bytes).
std::string repeated(const std::string& unit, std::size_t count)
{
    if (unit.size() == 1)
        return std::string(count, unit.front());
    std::string text;
    text.reserve(unit.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        text += unit;
    return text;
}

// The text columns whose values the server also reads as times or as a client code: their
// length is checked on its own, a save needs a value of their form.
bool hasAFormOfItsOwn(const std::string& table, const std::string& column)
{
    static const std::set<std::pair<std::string, std::string>> formed { { "agenda.day", "key" },
        { "agenda.day", "value" }, { "agenda.day_template", "key" },
        { "agenda.day_template", "value" }, { "agenda.periode", "start_time" },
        { "agenda.periode", "end_time" }, { "agenda.rdv", "start_time" },
        { "agenda.rdv", "end_time" }, { "person.user", "client" } };
    return formed.count({ table, column }) > 0;
}

} // namespace

// What one reply or one row may cost is bounded, never what a tenant keeps: every text column
// has a length, the reference bundle fits what the program reads, the tables grow past what a
// reply carries and the lists are read page by page; a user's e-mail is kept without the blanks
// around it, and a new row is in use unless it says otherwise.
class TestReplyLimits : public QObject
{
    Q_OBJECT

private:
    using Reply = LimitsReply;

    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<httplib::Client> m_http;
    std::string m_admin;

    Reply post(const std::string& path, const Json& body, const std::string& token = {})
    {
        httplib::Headers headers;
        if (!token.empty())
            headers.emplace("Authorization", "Bearer " + token);
        const httplib::Result result
            = m_http->Post("/api" + path, headers, body.dump(), "application/json");
        return result ? Reply { result->status, Json::parse(result->body, nullptr, false),
            result->body.size() }
                      : Reply {};
    }

    Reply get(const std::string& path)
    {
        const httplib::Result result
            = m_http->Get("/api" + path, { { "Authorization", "Bearer " + m_admin } });
        return result ? Reply { result->status, Json::parse(result->body, nullptr, false),
            result->body.size() }
                      : Reply {};
    }

    Reply signIn(const std::string& email)
    {
        return post(
            "/login", { { "value", email }, { "password", "s3cret" }, { "client", "ACME" } });
    }

    Reply save(const std::string& table, Json object)
    {
        return post("/object/save",
            { { "table", table }, { "id_client", 7 }, { "object", std::move(object) } }, m_admin);
    }

    Reply saveList(const std::string& table, Json rows)
    {
        return post("/objects/save",
            { { "table", table }, { "id_client", 7 }, { "object", std::move(rows) } }, m_admin);
    }

    Reply list(const std::string& table, const std::string& condition, Json limit, Json offset)
    {
        Json body { { "table", table }, { "condition", condition }, { "limit", std::move(limit) } };
        if (!offset.is_null())
            body["offset"] = std::move(offset);
        return post("/objects", body, m_admin);
    }

    Json stored(const std::string& table, std::int64_t id)
    {
        const auto rows = m_server->store().list(
            table, std::nullopt, SqlCondition { "id = ?", { id }, {}, {} }, 1);
        return rows.empty() ? Json() : rows.front();
    }

    std::int64_t rowCount(const std::string& table)
    {
        return m_server->store().count(table, std::nullopt, {});
    }

    Json userRow(int id, const std::string& email, Json roles)
    {
        return { { "id", id }, { "id_client", 7 }, { "key", email }, { "value", email },
            { "password", m_server->cipher().encipher("s3cret") }, { "roles", std::move(roles) },
            { "is_deleted", 0 } };
    }

    // Tenant 7 "ACME": role 1 "Admin" (shared), 3 "Professionnel"; users 11 the administrator,
    // 13 a professional.
    void seed()
    {
        auto& store = m_server->store();
        store.setTenantCode(7, "ACME");
        store.insert("security.role",
            { { "id", 1 }, { "id_client", 0 }, { "name", "Admin" }, { "rights", Json::array() } });
        store.insert("security.role",
            { { "id", 3 }, { "id_client", 7 }, { "name", "Professionnel" },
                { "rights", { "menu.agenda" } } });
        store.insert("person.user", userRow(11, "admin@example.org", { 1 }));
        store.insert("person.user", userRow(13, "pro@example.org", { 3 }));
    }

    // The bundle of the month around today.
    Reply bundle()
    {
        const QDate now = QDate::currentDate();
        return get("/initialObjects/date1/" + now.addDays(-30).toString(Qt::ISODate).toStdString()
            + "/date2/" + now.addDays(30).toString(Qt::ISODate).toStdString());
    }

    // `count` rows of `table` for tenant 7, each `row` under a new id.
    void seedRows(const std::string& table, int count, const Json& row)
    {
        m_server->store().atomically([&] {
            for (int i = 0; i < count; ++i)
                m_server->store().insert(table, row);
        });
    }

private slots:
    void init()
    {
        testserver::TestServerOptions options;
        options.passwordKey = replyLimitsKey;
        m_server = std::make_unique<TestServer>(options);
        const int port = m_server->start();
        QVERIFY(port > 0);
        m_http = std::make_unique<httplib::Client>("127.0.0.1", port);
        // A bundle of many megabytes: a sanitized build on a busy machine serves it slowly.
        m_http->set_read_timeout(std::chrono::minutes(5));
        seed();
        const Reply signedIn = signIn("admin@example.org");
        QCOMPARE(signedIn.status, 200);
        m_admin = signedIn.json["data"]["token"].get<std::string>();
    }

    void cleanup()
    {
        m_http.reset();
        m_server.reset();
    }

    // Every text column that the program reads keeps a text of its length and refuses one
    // character more with the column's name, keeping nothing of the row. Lengths count
    // characters, not bytes. The columns of a document or a picture are bounded by the body
    // limit only. Each column's length is checked; the saves go through every column but those
    // the server also reads as times or a client code, and the texts of megabytes (HTML).
    void everyTextColumnKeepsItsLength()
    {
        int swept = 0;
        for (const auto& [table, column] : testserver::textColumns()) {
            const std::optional<std::size_t> limit = testserver::columnLengthLimit(table, column);
            if (!limit) {
                QVERIFY2(column.rfind("byte", 0) == 0, (table + " " + column).c_str());
                continue;
            }
            ++swept;
            const std::string where = table + " " + column;
            // Accented letters count one character each; the longest texts stay within the body
            // limit in plain letters.
            const std::string unit = swept % 2 == 0 || *limit > 1024 * 1024 ? "x" : "é";
            Json row { { "id", 0 }, { "id_client", 7 } };
            if (table == "public.settings")
                row["id_user"] = 11;
            Json atLimit = row;
            atLimit[column] = repeated(unit, *limit);
            Json past = row;
            past[column] = repeated(unit, *limit + 1);
            try {
                testserver::checkColumnLengths(table, atLimit);
            } catch (const testserver::RequestError& error) {
                QFAIL((where + " at its length: " + error.what()).c_str());
            }
            QVERIFY_THROWS_EXCEPTION(
                testserver::RequestError, testserver::checkColumnLengths(table, past));
            // A text of megabytes goes through the same check as the others; its saves would
            // cost seconds in a sanitized build.
            if (hasAFormOfItsOwn(table, column) || *limit > 1024 * 1024)
                continue;

            const std::int64_t before = rowCount(table);
            const Reply refused = save(table, past);
            QVERIFY2(
                refused.status == 400, (where + ": " + std::to_string(refused.status)).c_str());
            const std::string reason = "\"" + column + "\" trop long : " + std::to_string(*limit);
            QVERIFY2(
                refused.message().find(reason) == 0, (where + ": " + refused.message()).c_str());
            QCOMPARE(rowCount(table), before);

            const Reply kept = save(table, atLimit);
            QVERIFY2(kept.status == 200, (where + ": " + kept.message()).c_str());
            const Json saved = stored(table, kept.json["data"]["id"].get<std::int64_t>());
            if (!(table == "public.log" && column == "user_name"))
                QVERIFY2(saved[column] == atLimit[column], where.c_str());
        }
        QVERIFY(swept > 300);
    }

    // A value of another type than its column's, whatever it is, a key that its table has no
    // column for, and a row past its size are refused with the reason, in a row or in the rows
    // it carries, and nothing is stored; a row at its size is stored.
    void valuesAreHeldToTheirColumns_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QByteArray>("object"); // as JSON, with the rows it carries
        QTest::addColumn<int>("participants"); // of 255 characters each
        QTest::addColumn<QString>("reason"); // none: stored
        QTest::newRow("a list where a text is kept")
            << "person.contact" << QByteArray(R"({"note": ["x"]})") << 0
            << R"("note" doit être un texte)";
        QTest::newRow("an object where a number is kept")
            << "agenda.rdv" << QByteArray(R"({"id_prof": {"id": 2}})") << 0
            << R"("id_prof" doit être un nombre entier)";
        QTest::newRow("a key that no table names")
            << "person.contact" << QByteArray(R"({"sent_along": "x"})") << 0
            << R"("sent_along" n'est pas une colonne de person.contact)";
        QTest::newRow("an object in a participant")
            << "agenda.rdv" << QByteArray(R"({"lstRdvContacts": [{"contact_name": {"x": 1}}]})")
            << 0 << R"("contact_name" doit être un texte)";
        QTest::newRow("a key of no table in a participant")
            << "agenda.rdv" << QByteArray(R"({"lstRdvContacts": [{"sent_along": 1}]})") << 0
            << R"("sent_along" n'est pas une colonne de agenda.rdv_contact)";
        // A note of control characters takes six bytes each in JSON.
        QTest::newRow("an appointment at its size")
            << "agenda.rdv" << QByteArray("{}") << 2000 << QString();
        QTest::newRow("an appointment past its size") << "agenda.rdv" << QByteArray("{}") << 2600
                                                      << "Ligne trop volumineuse : 1048576 octets";
    }

    void valuesAreHeldToTheirColumns()
    {
        QFETCH(QString, table);
        QFETCH(QByteArray, object);
        QFETCH(int, participants);
        QFETCH(QString, reason);
        const std::string name = table.toStdString();
        Json row = Json::parse(object.toStdString());
        row["id"] = 0;
        row["id_client"] = 7;
        if (participants > 0) {
            row["note"] = std::string(testserver::noteLength, '\x01');
            row["lstRdvContacts"] = Json::array();
            for (int i = 0; i < participants; ++i)
                row["lstRdvContacts"].push_back({ { "contact_name", std::string(255, 'p') } });
        }
        const std::int64_t before = rowCount(name);
        const Reply reply = save(name, row);
        if (reason.isEmpty()) {
            QCOMPARE(reply.status, 200);
            QCOMPARE(rowCount(name), before + 1);
            return;
        }
        QCOMPARE(reply.status, 400);
        QVERIFY2(reply.message().find(reason.toStdString()) == 0, reply.message().c_str());
        QCOMPARE(rowCount(name), before);
    }

    // The rows that the demo seeds keep to every length.
    void demoRowsKeepToTheLengths()
    {
        testserver::TestServerOptions options;
        options.passwordKey = replyLimitsKey;
        TestServer demo(options);
        QVERIFY(testserver::seedDemoIfEmpty(demo, "demo-pass"));
        for (const std::string& table : testserver::knownTables()) {
            for (const Json& row : demo.store().list(table, std::nullopt, {}, std::nullopt)) {
                try {
                    testserver::checkColumnLengths(table, row);
                } catch (const testserver::RequestError& error) {
                    QFAIL((table + " " + row.dump().substr(0, 200) + ": " + error.what()).c_str());
                }
            }
        }
    }

    // A thousand reminders whose notes are as long as a reminder's note may be, in characters of
    // four bytes, still make a bundle that the program reads whole; past the bundle's bytes, the
    // rows that do not fit are left out and counted, and the lists before them are whole.
    void theBundleFitsWhatTheProgramReads_data()
    {
        QTest::addColumn<int>("reminders");
        QTest::addColumn<int>("bundleBytes");
        QTest::newRow("the server's own bound") << 1000 << 0;
        QTest::newRow("a bound the reminders pass") << 100 << 256 * 1024;
    }

    void theBundleFitsWhatTheProgramReads()
    {
        QFETCH(int, reminders);
        QFETCH(int, bundleBytes);
        const bool whole = bundleBytes == 0;
        if (bundleBytes > 0)
            m_server->context().options.bundleMaxBytes = static_cast<std::size_t>(bundleBytes);
        const Json reminder { { "id_client", 7 }, { "is_deleted", 0 }, { "subject", "Rappel" },
            { "reminderdate", today() },
            { "note", repeated("😀", *testserver::columnLengthLimit("public.reminder", "note")) } };
        testserver::checkColumnLengths("public.reminder", reminder);
        seedRows("public.reminder", reminders, reminder);

        const Reply reply = bundle();
        QCOMPARE(reply.status, 200);
        QVERIFY2(reply.bytes < programReadBytes, std::to_string(reply.bytes).c_str());
        const Json& data = reply.json["data"];
        QCOMPARE(data["totals"]["lstReminders"].get<int>(), reminders);
        QCOMPARE(data["lstUsers"].size(), std::size_t(2));
        QCOMPARE(data["totals"]["lstUsers"].get<int>(), 2);
        if (whole) {
            QCOMPARE(data["lstReminders"].size(), std::size_t(reminders));
            return;
        }
        QVERIFY(reply.bytes < static_cast<std::size_t>(bundleBytes) + 64 * 1024);
        const std::size_t carried = data["lstReminders"].size();
        QVERIFY2(carried > 0 && carried < std::size_t(reminders), std::to_string(carried).c_str());
        // The rows carried are the first of the list, as a paged read gives them.
        QVERIFY(data["lstReminders"][0]["id"]
            == m_server->store().list("public.reminder", 7, {}, 1).front()["id"]);
    }

    // A tenant keeps as many reminders (treated ones included) and public products as it needs:
    // the next one is stored, by one save or a list save, and the bundle carries a list's cap
    // with the whole count.
    void keptRowsNeverStopTheNextOne_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("asList");
        QTest::newRow("a reminder") << "public.reminder"
                                    << "lstReminders" << false;
        QTest::newRow("two reminders at once") << "public.reminder"
                                               << "lstReminders" << true;
        QTest::newRow("a product") << "product.item"
                                   << "lstPublicProducts" << false;
        QTest::newRow("a room") << "location.local"
                                << "lstLocals" << true;
    }

    void keptRowsNeverStopTheNextOne()
    {
        QFETCH(QString, table);
        QFETCH(QString, list);
        QFETCH(bool, asList);
        const std::string name = table.toStdString();
        // What makes a row of each table one that the bundle carries.
        Json row { { "id", 0 }, { "id_client", 7 }, { "is_deleted", 0 } };
        const Json values { { "name", "n" }, { "is_public", 1 }, { "subject", "s" },
            { "reminderdate", today() }, { "acknowledgereminder", 1 } };
        for (const auto& [key, value] : values.items()) {
            if (testserver::findColumn(name, key))
                row[key] = value;
        }
        Json kept = row;
        kept.erase("id");
        seedRows(name, 1001, kept);
        const Reply reply = asList ? saveList(name, Json::array({ row, row })) : save(name, row);
        QCOMPARE(reply.status, 200);
        const int added = asList ? 2 : 1;
        QCOMPARE(rowCount(name), std::int64_t(1001 + added));

        const Json data = bundle().json["data"];
        const std::string key = list.toStdString();
        QCOMPARE(data[key].size(), std::size_t(1000));
        QCOMPARE(data["totals"][key].get<int>(), 1001 + added);
    }

    // Rows at their size, more than one reply carries, on one day, in one list, in one search
    // and in one case: each reply stays within the reply bound (and one row), names where the
    // rows go on ("nextOffset"), and the pages read from there bring every row once.
    void repliesOfRowsAreCutWithTheirContinuation_data()
    {
        QTest::addColumn<QString>("read");
        QTest::newRow("a day of appointments") << "agenda";
        QTest::newRow("a list of contacts") << "objects";
        QTest::newRow("a search of contacts") << "search";
        QTest::newRow("a case's lines") << "case";
    }

    void repliesOfRowsAreCutWithTheirContinuation()
    {
        QFETCH(QString, read);
        // A bound of a few rows: the server's own is 16 MiB.
        const std::size_t bound = std::size_t(4) * 1024 * 1024;
        m_server->context().options.replyMaxBytes = bound;
        // A row at its size: a note of control characters (six bytes each in a reply) and text
        // up to the row's bound.
        const std::string note(testserver::noteLength, '\x01');
        const std::string filler(testserver::rowBytes - note.size() * 6 - 4096, 'x');
        Json row { { "id_client", 7 }, { "is_deleted", 0 } };
        std::string table;
        std::function<Reply(std::int64_t)> page;
        std::function<const Json&(const Json&)> rowsOf;
        const std::string day = today();
        if (read == "agenda") {
            table = "agenda.rdv";
            row.update({ { "date_rdv", day }, { "start_time", "09:00" }, { "end_time", "10:00" },
                { "id_prof", 13 }, { "note", note }, { "reason", filler.substr(0, 4000) },
                { "lstRdvContacts", Json::array() } });
            for (std::size_t i = 0; i < (filler.size() - 4000) / 280; ++i)
                row["lstRdvContacts"].push_back({ { "contact_name", std::string(255, 'p') } });
            page = [this, day](std::int64_t offset) {
                return get("/agenda/client/7/prof/13/day1/" + day + "/day2/" + day
                    + "/rdvs?offset=" + std::to_string(offset));
            };
            rowsOf = [](const Json& reply) -> const Json& { return reply["lstRdv"]; };
        } else if (read == "case") {
            table = "public.case_history";
            m_server->store().insert(
                "public.case", { { "id", 70 }, { "id_client", 7 }, { "name", "Suivi" } });
            row.update({ { "id_case", 70 }, { "note", note }, { "description", "Séance" },
                { "value", filler.substr(0, 4000) } });
            page = [this](std::int64_t offset) {
                return get("/entity/case/detail/70?offset=" + std::to_string(offset));
            };
            rowsOf
                = [](const Json& reply) -> const Json& { return reply["data"]["lstCaseHistory"]; };
        } else {
            table = "person.contact";
            row.update({ { "firstname", "Abel" }, { "note", note },
                { "street", filler.substr(0, 4000) } });
            if (read == "objects")
                page = [this](std::int64_t offset) {
                    return list("person.contact", "ORDER BY id", 1000, offset);
                };
            else
                page = [this](std::int64_t offset) {
                    return get(
                        "/entity/person/criteria/abel?limit=1000&offset=" + std::to_string(offset));
                };
            rowsOf = [](const Json& reply) -> const Json& { return reply["data"]; };
        }
        const std::size_t rowSize = testserver::replyBytes(row);
        testserver::checkRowSize(table, row);
        const int count = static_cast<int>(bound / rowSize) + 8;
        seedRows(table, count, row);

        std::set<int> ids;
        std::int64_t offset = 0;
        int pages = 0;
        for (;;) {
            const Reply reply = page(offset);
            QCOMPARE(reply.status, 200);
            ++pages;
            QVERIFY2(
                reply.bytes < bound + rowSize + 64 * 1024, std::to_string(reply.bytes).c_str());
            const Json& rows = rowsOf(reply.json);
            QVERIFY(!rows.empty());
            for (const Json& each : rows)
                QVERIFY(ids.insert(each["id"].get<int>()).second);
            if (!reply.json.contains("nextOffset"))
                break;
            QCOMPARE(reply.json["nextOffset"].get<std::int64_t>(),
                offset + static_cast<std::int64_t>(rows.size()));
            offset = reply.json["nextOffset"].get<std::int64_t>();
        }
        QVERIFY(pages > 1);
        QCOMPARE(ids.size(), std::size_t(count));
    }

    // What a reply carries with no continuation (the days of a month, a range's days and
    // periods, a case's documents) is cut at the bound too, and the reply says it is incomplete.
    void partsWithoutContinuationAreMarkedIncomplete()
    {
        m_server->context().options.replyMaxBytes = 256 * 1024;
        const std::string day = today();
        seedRows("agenda.day_template", 80,
            { { "id_client", 7 }, { "is_deleted", 0 }, { "id_contact", 13 }, { "day", day },
                { "day_message", std::string(4000, 'm') } });
        const std::string month = "/agenda/client/7/prof/13/day1/" + day + "/month";
        const std::string range = "/agenda/client/7/prof/13/day1/" + day + "/day2/" + day + "/rdvs";
        for (const std::string& path : { month, range }) {
            const Reply reply = get(path);
            QCOMPARE(reply.status, 200);
            QVERIFY2(reply.bytes < 256 * 1024 + 8192, std::to_string(reply.bytes).c_str());
            QVERIFY(reply.json.value("incomplete", false));
            const std::size_t days = reply.json["lstDayTemplate"].size();
            QVERIFY2(days > 0 && days < 80, path.c_str());
        }
        m_server->context().options.replyMaxBytes = std::size_t(16) * 1024 * 1024;
        QVERIFY(!get(month).json.contains("incomplete"));
        QVERIFY(!get(range).json.contains("incomplete"));
    }

    // A list longer than one reply is read page by page: "offset" passes over the rows already
    // read, in the condition's order; a wrong offset is refused.
    void listsAreReadPageByPage()
    {
        seedRows("public.type", 2500, { { "id_client", 7 }, { "is_deleted", 0 } });
        std::set<int> ids;
        int previous = 0;
        for (const int offset : { 0, 1000, 2000 }) {
            const Reply page = list("public.type", "ORDER BY id", 1000, offset);
            QCOMPARE(page.status, 200);
            QCOMPARE(page.json["data"].size(), std::size_t(offset < 2000 ? 1000 : 500));
            for (const Json& row : page.json["data"]) {
                const int id = row["id"].get<int>();
                QVERIFY(id > previous);
                previous = id;
                ids.insert(id);
            }
        }
        QCOMPARE(ids.size(), std::size_t(2500));
        QCOMPARE(list("public.type", "", 10, 2500).json["data"].size(), std::size_t(0));
        QCOMPARE(list("public.type", "", 10, -1).status, 400);
        QCOMPARE(list("public.type", "", 10, "10").status, 400);
    }

    // A user's e-mail is kept and looked up without the blanks around it: the one-user-per-e-mail
    // rule sees through them, and the user signs in with or without them, also a user stored
    // with them before.
    void emailsAreTrimmed()
    {
        Json user { { "id", 0 }, { "id_client", 7 }, { "key", " claire@example.org " },
            { "value", " claire@example.org\t" },
            { "password", m_server->cipher().encipher("s3cret") } };
        const Reply saved = save("person.user", user);
        QCOMPARE(saved.status, 200);
        const Json row = stored("person.user", saved.json["data"]["id"].get<std::int64_t>());
        QCOMPARE(row["value"].get<std::string>(), std::string("claire@example.org"));
        QCOMPARE(row["key"].get<std::string>(), std::string("claire@example.org"));
        QCOMPARE(saved.json["data"]["value"].get<std::string>(), std::string("claire@example.org"));
        QCOMPARE(signIn("claire@example.org").status, 200);
        QCOMPARE(signIn("  Claire@Example.org ").status, 200);

        const std::int64_t users = rowCount("person.user");
        user["value"] = " pro@example.org ";
        const Reply taken = save("person.user", user);
        QCOMPARE(taken.status, 400);
        QVERIFY2(
            taken.message().find("pro@example.org") != std::string::npos, taken.message().c_str());
        QCOMPARE(rowCount("person.user"), users);

        m_server->store().insert("person.user", userRow(20, " old@example.org ", { 3 }));
        QCOMPARE(signIn("old@example.org").status, 200);
        QCOMPARE(save("person.user", userRow(0, "OLD@example.org", { 3 })).status, 400);
    }

    // A row inserted without "is_deleted" (or with null) is in use, as the lists show the rows
    // of "is_deleted" 0; a row that says it is deleted stays so, and an update keeps it.
    void anInsertWithoutIsDeletedIsInUse_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<int>("kept");
        QTest::newRow("absent") << QByteArray("{}") << 0;
        QTest::newRow("null") << QByteArray(R"({"is_deleted": null})") << 0;
        QTest::newRow("deleted") << QByteArray(R"({"is_deleted": 1})") << 1;
        QTest::newRow("in use") << QByteArray(R"({"is_deleted": 0})") << 0;
    }

    void anInsertWithoutIsDeletedIsInUse()
    {
        QFETCH(QByteArray, sent);
        QFETCH(int, kept);
        Json row = Json::parse(sent.toStdString());
        row["id"] = 0;
        row["id_client"] = 7;
        row["firstname"] = "Ana";
        const Reply saved = save("person.contact", row);
        QCOMPARE(saved.status, 200);
        const std::int64_t id = saved.json["data"]["id"].get<std::int64_t>();
        QCOMPARE(saved.json["data"]["is_deleted"].get<int>(), kept);
        QCOMPARE(stored("person.contact", id)["is_deleted"].get<int>(), kept);
        QCOMPARE(list("person.contact", "is_deleted = 0", 50, nullptr).json["data"].size(),
            std::size_t(kept == 0 ? 1 : 0));

        QCOMPARE(
            save("person.contact", { { "id", id }, { "id_client", 7 }, { "firstname", "Anna" } })
                .status,
            200);
        QCOMPARE(stored("person.contact", id)["is_deleted"].get<int>(), kept);
    }
};

AUMIRA_TEST(TestReplyLimits)

#include "tst_reply_limits.moc"
