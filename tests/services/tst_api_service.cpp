/*
 * Drives ApiService against a local test server, or against a raw listener where the reply must be
 * endless, huge or slow, and checks the result together with the requests and log lines behind it.
 * Calls are awaited into an outcome that holds a value or an error text. A scripted reply, failure
 * or delay is set on a route before the call that is to meet it. The single-row cases count the
 * calls to "/object" to tell a row served from the cache from one read on the server. Expected row
 * counts include the rows that init() seeds, so a change there shifts them.
 */
#include "label_record.h"
#include "outcome.h"
#include "raw_http_listener.h"
#include "server_fixture.h"
#include "test_registry.h"
#include "toast_recorder.h"

#include "data/models/response.h"
#include "data/models/user.h"
#include "data/platform/toast_host.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/signed_in_session.h"
#include "data/services/api_service.h"
#include "data/services/http_client.h"
#include "data/services/key_value_store.h"
#include "data/services/request_context.h"
#include "utils/current_client_id.h"
#include "utils/helper.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <memory>

#include <nlohmann/json.hpp>

using testserver::Json;
using testserver::ScriptedReply;

namespace {
// The preferences row of the user whom the fixture signs in (a user reads only its own).
const QString settingsCondition
    = QStringLiteral("id_user = 1 AND resource='properties' AND is_deleted=0");

// Builds a reply body with the four keys of the server's envelope. The message is present even
// when empty, since a reply without one is refused (see listFailures_data).
std::string envelopeText(const Json& data, bool success = true)
{
    return Json {
        { "type", "test" }, { "success", success }, { "message", "" }, { "data", data }
    }.dump();
}

QStringList names(const QList<LabelRecord>& records)
{
    QStringList out;
    for (const LabelRecord& record : records)
        out.append(record.name);
    return out;
}

// The memory that the process holds now, in bytes (0 where the system does not tell).
qint64 residentBytes()
{
    // This file exists on Linux only. Elsewhere the open fails and the 0 returned makes the memory
    // checks skip or compare 0 with 0.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The prefix is 6 characters long and the figure is in kB: "VmRSS:   2048 kB" gives "2048
        // kB", then "2048", then 2048 * 1024 = 2,097,152 bytes.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

QStringList errorLines(const QStringList& lines)
{
    // The filter keeps the order of the log, so last() on the result is the latest error.
    return lines.filter(QStringLiteral("[LogLevel.error]"));
}

// A request context whose every part a case sets by hand.
struct FixedRequestContext : RequestContext
{
    QString address;
    // No value means no token is held, which differs from a token with an empty text.
    std::optional<QString> bearer;
    int tenantId = 0;
    std::optional<User> user;

    // The overrides read the fields at each call, so a case can change a field between two
    // requests and the same service sees it.
    QString baseUrl() override { return address; }
    std::optional<QString> token() override { return bearer; }
    int tenant() override { return tenantId; }
    std::optional<User> signedInUser() override { return user; }
};
} // namespace

// ApiService against the test server: every road of the list, single-row, save and renewal
// calls, the response cache and the token kept in memory.
class TestApiService : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ServerFixture> m_fixture;

    ServerFixture& fixture() { return *m_fixture; }
    ApiService& api() { return m_fixture->api(); }

    void seed(const std::string& table, const Json& row)
    {
        fixture().server().store().insert(table, row);
    }

    // The default limit of 50 is above the few rows seeded by init(), so such a call ends in a
    // single request.
    Outcome<QList<LabelRecord>> list(const QString& table, const QString& condition, int limit = 50)
    {
        return awaitOutcome(
            api().getListObject<LabelRecord>(table, condition, &LabelRecord::fromJson, limit));
    }

    Outcome<std::optional<LabelRecord>> readSettings()
    {
        // The result has two levels: the outcome tells whether the call failed, and the optional
        // inside tells whether a row was found. A missing row is a value, not an error.
        return awaitOutcome(api().getObjectFromCondition<LabelRecord>(
            QStringLiteral("public.settings"), settingsCondition, &LabelRecord::fromJson));
    }

    // The cache key of the settings row for the signed-in user of this server.
    static QString settingsKey()
    {
        // The parts must be the ones the service uses for the root session, or the lookup finds no
        // entry. A user without an id counts as 0.
        return ApiService::cacheKey(QStringLiteral("public.settings"), settingsCondition,
            Helper::baseUrl(), currentClientId(), Helper::connectedUser().id.value_or(0));
    }

    // Makes the cached settings row look `age` old.
    void ageSettingsEntry(std::chrono::seconds age)
    {
        const QString key = settingsKey();
        KeyValueStore* cache = ApiService::cacheStore();
        // value() throws when there is no entry, so a successful readSettings() must come first.
        Json entry = cache->get(key).value();
        // The format gives milliseconds followed by three literal zeros, thus six decimals such as
        // 12:00:00.250000. An age of 10 minutes is 600 seconds, taken off the present time.
        entry["_timestamp"] = QDateTime::currentDateTime()
                                  .addSecs(-age.count())
                                  .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz000"))
                                  .toStdString();
        // Stored under the same key, so the aged entry replaces the one the service wrote.
        cache->put(key, entry);
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<ServerFixture>();
        // Tenant 7 sees the first two rows and the third, which belongs to tenant 0 and is shared;
        // the fourth belongs to tenant 8 and must stay out. Many counts below rest on these three
        // visible rows.
        for (auto [id, tenant, name] : { std::tuple { 1, 7, "Alpha" }, { 2, 7, "O'Brien" },
                 { 3, 0, "Partagé" }, { 4, 8, "Autre client" } })
            seed("public.type", { { "id", id }, { "id_client", tenant }, { "name", name } });
        // The values match each term of settingsCondition: user 1, the "properties" resource and
        // not deleted.
        seed("public.settings",
            { { "id", 9 }, { "id_client", 7 }, { "id_user", 1 }, { "resource", "properties" },
                { "is_deleted", 0 }, { "name", "réglages" } });
        // The signed-in user is the tenant's administrator, who may write the reference tables.
        seed("security.role", { { "id", 1 }, { "id_client", 7 }, { "name", "Admin" } });
        // The role number refers to the row inserted just above; without the two of them the saves
        // to the reference tables would not be made as an administrator.
        seed("person.user",
            { { "id", 1 }, { "id_client", 7 }, { "key", "admin" },
                { "roles", Json::array({ 1 }) } });
        fixture().signIn(7);
    }

    void cleanup() { m_fixture.reset(); }

    void listReadsTheTenantsRows()
    {
        const auto result = list(QStringLiteral("public.type"), QString());
        QVERIFY2(!result.error, qPrintable(result.error.value_or(QString())));
        // Rows 1, 2 and 3 come back; row 4 of tenant 8 does not, although the request names no
        // tenant.
        QCOMPARE(names(*result.value), (QStringList { "Alpha", "O'Brien", "Partagé" }));
        const Json sent = Json::parse(fixture().server().lastCall("/objects")->body);
        // The whole body is compared, which also shows that a first read sends no "offset" key.
        QCOMPARE(sent.dump(),
            Json({ { "table", "public.type" }, { "condition", "" }, { "limit", 50 } }).dump());

        // The highest visible id is 3, the shared row. Row 4 has a higher one, so the tenant
        // filter must apply before the limit of 1.
        QCOMPARE(list(QStringLiteral("public.type"), QStringLiteral("ORDER BY id DESC"), 1)
                     .value->first()
                     .name,
            QStringLiteral("Partagé"));
    }

    // A list read without a limit holds every row, read once when it fits a page, and page by
    // page past it, each page after the rows already read.
    void listWithoutALimitReadsEveryRow_data()
    {
        QTest::addColumn<int>("seeded");
        QTest::addColumn<int>("reads");
        QTest::addColumn<int>("kept");
        // The row counts are built from the service's own cap, so the cases stay on the page
        // boundaries if that cap changes.
        const int page = ApiService::listRowCap;
        // 40 seeded rows and the 3 visible ones of init() make 43.
        QTest::newRow("fits one read") << 40 << 1 << 43;
        // With the 3 rows of init() the total is exactly one page. A full page does not tell
        // whether more rows follow, so a second read is needed to find that there are none.
        QTest::newRow("fills a page exactly") << page - 3 << 2 << page;
        QTest::newRow("past a page") << page + 5 << 2 << page + 8;
        // The total is two pages and 13 rows, read as page, page and 13.
        QTest::newRow("past two pages") << 2 * page + 10 << 3 << 2 * page + 13;
    }
    void listWithoutALimitReadsEveryRow()
    {
        QFETCH(int, seeded);
        QFETCH(int, reads);
        QFETCH(int, kept);
        fixture().server().store().atomically([&] {
            for (int index = 0; index < seeded; ++index)
                seed("public.type",
                    { { "id_client", 7 }, { "name", "Type " + std::to_string(10000 + index) } });
        });
        ToastRecorder toasts;
        scaffoldMessengerKey().attach(&toasts);
        // No limit is passed, which is what makes the service go on past the first page.
        const auto result
            = awaitOutcome(api().getListObject<LabelRecord>(QStringLiteral("public.type"),
                QStringLiteral("ORDER BY name"), &LabelRecord::fromJson));
        // Detached before the checks: a failing check returns at once, and the messenger would
        // keep a pointer to the destroyed recorder.
        scaffoldMessengerKey().detach(&toasts);
        QVERIFY2(!result.error, qPrintable(result.error.value_or(QString())));
        QCOMPARE(result.value->size(), kept);
        QCOMPARE(fixture().server().callCount("/objects"), reads);
        const Json last = Json::parse(fixture().server().lastCall("/objects")->body);
        // The last read starts after the pages already read: with 3 reads the offset is 2 *
        // listRowCap. A single read sends no offset, which counts as 0 here.
        QCOMPARE(last.value("offset", 0), (reads - 1) * ApiService::listRowCap);
        // The rows keep the condition's order across the reads, each once.
        QCOMPARE(result.value->first().name, QStringLiteral("Alpha"));
        // Names are unique in the seeded data, so a set as large as the list shows that no row was
        // read twice at a page boundary.
        QSet<QString> names;
        for (const LabelRecord& record : *result.value)
            names.insert(record.name);
        QCOMPARE(names.size(), kept);
        // Orange is the colour checked for the warning of an incomplete list; a list read whole
        // must show none.
        QCOMPARE(toasts.messages(ToasterColor::orange), QStringList());
    }

    void escapedConditionValues_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("quote in a value") << "O'Brien" << QStringList { "O'Brien" };
        // Once its quotes are doubled the condition reads name = 'x'' OR ''1''=''1', which is one
        // text value. No row has that name, so the list is empty; were the quotes left single, the
        // OR would match rows.
        QTest::newRow("injection attempt") << "x' OR '1'='1" << QStringList {};
    }

    void escapedConditionValues()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        QString escaped = typed;
        // Doubling the quote is the caller's part: the condition is sent as text, and the service
        // receives it already escaped.
        escaped.replace(QStringLiteral("'"), QStringLiteral("''"));
        const auto result
            = list(QStringLiteral("public.type"), QStringLiteral("name = '%1'").arg(escaped));
        QVERIFY2(!result.error, qPrintable(result.error.value_or(QString())));
        QCOMPARE(names(*result.value), found);
    }

    void listFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("401") << 401 << QByteArray("{}") << "Exception: Session expirée (401)";
        QTest::newRow("500") << 500 << QByteArray("{}")
                             << "Exception: Erreur serveur (GetList public.case): 500";
        // The error names come from the JSON library or from the reader of the envelope, so these
        // rows give only a fragment of the message.
        QTest::newRow("body not JSON") << 200 << QByteArray("<html>") << "parse_error";
        QTest::newRow("body not an object") << 200 << QByteArray("[]") << "not a JSON object";
        // The text is well formed, so the expected parse error is about its depth. Without such a
        // bound, code that walks the value recursively could exhaust the stack.
        QTest::newRow("row nested 15,000 levels")
            << 200
            << R"({"type": "x", "success": true, "message": "", "data": [{"a": )"
                + QByteArray(15000, '[') + QByteArray(15000, ']') + "}]}"
            << "parse_error";
        QTest::newRow("envelope without message")
            << 200 << QByteArray(R"({"type": "x", "success": true, "data": []})")
            << "\"message\" must be a text";
        // A text that spells "true" is not accepted as the boolean: the envelope's types are
        // checked, not converted.
        QTest::newRow("success as a text")
            << 200 << QByteArray(R"({"type": "x", "success": "true", "message": ""})")
            << "\"success\" must be a boolean";
    }

    void listFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        // The reply is scripted for the next call to this route, so it must be set before the list
        // is asked.
        fixture().server().replyNext("/objects", ScriptedReply { status, body.toStdString() });
        const auto result = list(QStringLiteral("public.case"), QString());
        QVERIFY(!result.value);
        // Only a part of the message is required, since the library adds its own position and
        // wording around it.
        QVERIFY2(result.error.value_or(QString()).contains(error),
            qPrintable(result.error.value_or(QString())));
    }

    void conditionOutsideTheGrammarIsRefused()
    {
        const auto result = list(QStringLiteral("public.type"), QStringLiteral("name = 'a'; DROP"));
        // The server answers 400 to text that follows the closing quote of the condition, and the
        // service reports it like its other refused statuses, with the name of the table.
        QCOMPARE(
            result.error, QStringLiteral("Exception: Erreur serveur (GetList public.type): 400"));
    }

    void listWithoutAListGivesNoRows_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("object") << QByteArray(R"({"name": "x"})");
        QTest::newRow("null") << QByteArray("null");
        // The raw string holds the quotes too, so the data parses to a JSON text and not to a bare
        // word.
        QTest::newRow("text") << QByteArray(R"("rows")");
    }

    void listWithoutAListGivesNoRows()
    {
        QFETCH(QByteArray, data);
        fixture().server().replyNext(
            "/objects", ScriptedReply { 200, envelopeText(Json::parse(data.toStdString())) });
        const auto result = list(QStringLiteral("public.type"), QString());
        // Data of another kind than a list counts as no rows. It is not an error, unlike a
        // malformed envelope.
        QVERIFY(!result.error);
        QVERIFY(result.value->isEmpty());
    }

    void unreadableRowsAreLoggedAndLeftOut()
    {
        // Four elements take three roads: the first is kept, the second has no name and the third
        // is not an object, so both are logged, and the fourth is turned down by the reader.
        const Json rows = Json::parse(
            R"([{"id": 1, "name": "lu"}, {"id": 2}, 5, {"id": 3, "name": "ignoré"}])");
        // The envelope says it was not successful, yet its rows are read: the list road does not
        // depend on that flag, unlike the single-row road.
        fixture().server().replyNext("/objects", ScriptedReply { 200, envelopeText(rows, false) });
        const auto result
            = awaitOutcome(api().getListObject<LabelRecord>(QStringLiteral("public.type"),
                QString(), [](const Json& row) -> std::optional<LabelRecord> {
                    LabelRecord record = LabelRecord::fromJson(row);
                    // An empty optional leaves the row out on purpose, so it must not add a third
                    // line to the error log.
                    if (record.name == QStringLiteral("ignoré"))
                        return std::nullopt;
                    return record;
                }));
        QCOMPARE(names(*result.value), QStringList { "lu" });
        const QStringList errors = errorLines(fixture().logLines());
        QCOMPARE(errors.size(), 2);
        for (const QString& line : errors)
            QVERIFY(line.contains(QStringLiteral("⚠️ Impossible de parser un objet : ")));
    }

    // A list larger than one reply of the server's is read through its continuation: with a
    // limit or without, every row asked comes once, in order, and nothing says it is
    // incomplete.
    void listsCutForTheirBytesAreReadWhole_data()
    {
        QTest::addColumn<int>("limit"); // 0: none
        QTest::addColumn<int>("expected");
        // The 120 rows seeded by the case and the 3 visible ones of init() make 123.
        QTest::newRow("without a limit") << 0 << 123;
        QTest::newRow("with a limit") << 100 << 100;
    }

    void listsCutForTheirBytesAreReadWhole()
    {
        QFETCH(int, limit);
        QFETCH(int, expected);
        ToastRecorder toasts;
        scaffoldMessengerKey().attach(&toasts);
        // The two filler fields alone take 2,200 bytes a row, so 65,536 bytes hold at most 29
        // rows. Reading 100 rows therefore needs at least 4 replies.
        fixture().server().context().options.replyMaxBytes = 64 * 1024;
        for (int id = 10; id < 130; ++id)
            seed("public.type",
                { { "id", id }, { "id_client", 7 }, { "name", "t" + std::to_string(id) },
                    { "alias", std::string(200, 'a') }, { "color", std::string(2000, 'c') } });
        // The 0 of the data row becomes an absent limit; passed as it is, it would be a limit of
        // zero rows.
        const auto result = awaitOutcome(api().getListObject<LabelRecord>(
            QStringLiteral("public.type"), QStringLiteral("ORDER BY id"), &LabelRecord::fromJson,
            limit > 0 ? std::optional<int>(limit) : std::nullopt));
        QVERIFY(result.value);
        QCOMPARE(result.value->size(), expected);
        // By id the list runs 1, 2, 3, 10, 11 and so on. The 100th row is thus the 97th of the
        // seeded ones, id 10 + 96 = 106, and the 123rd is id 129.
        QCOMPARE(result.value->at(expected - 1).name,
            expected == 123 ? QStringLiteral("t129") : QStringLiteral("t106"));
        // Shows that the rows really came in several replies; with one large reply the case would
        // prove nothing about the continuation.
        QVERIFY(fixture().server().callCount("/objects") > 2);
        scaffoldMessengerKey().detach(&toasts);
        QCOMPARE(toasts.messages(ToasterColor::orange), QStringList());
    }

    // A reply that never ends, or that holds 300 MB (announced or not), is cut at the JSON
    // limit with a message, and the memory held stays far below what was sent.
    void oversizedRepliesAreCutAtTheLimit_data()
    {
        QTest::addColumn<qint64>("bodyBytes");
        QTest::addColumn<bool>("announced");
        // A negative size stands for a body without an end and becomes an absent byte count below.
        QTest::newRow("endless") << qint64(-1) << false;
        QTest::newRow("300 MB announced") << qint64(300'000'000) << true;
        QTest::newRow("300 MB unannounced") << qint64(300'000'000) << false;
    }

    void oversizedRepliesAreCutAtTheLimit()
    {
        QFETCH(qint64, bodyBytes);
        QFETCH(bool, announced);
        RawHttpListener::Reply reply;
        reply.bodyBytes = bodyBytes < 0 ? std::nullopt : std::optional<qint64>(bodyBytes);
        // With the length announced the client could refuse from the header; without it the excess
        // shows only as the bytes arrive. Both must end with the same message.
        reply.announceLength = announced;
        RawHttpListener listener(reply);
        // Points the service at the listener in place of the test server for the rest of the case.
        fixture().setBaseUrl(listener.baseUrl());
        const qint64 before = residentBytes();
        qint64 peak = before;
        QTimer sampler;
        // The timer fires while the event loop runs during the awaited call, so the peak is
        // sampled every 20 ms or so and not only read at the end.
        connect(
            &sampler, &QTimer::timeout, &sampler, [&] { peak = std::max(peak, residentBytes()); });
        sampler.start(20);
        QElapsedTimer timer;
        timer.start();
        const auto result = list(QStringLiteral("public.type"), QString());
        sampler.stop();
        QVERIFY(timer.elapsed() < 120000);
        // The same limit as for the login client, but here the text comes wrapped as a network
        // error of the service.
        QCOMPARE(result.error,
            QStringLiteral("Exception: Erreur réseau : réponse trop volumineuse (plus de 64 Mo)"));
        const qint64 limit = qint64(64) * 1024 * 1024;
        QVERIFY2(listener.bodyBytesSent() < RawHttpListener::sentBoundAfterCut(limit),
            qPrintable(QString::number(listener.bodyBytesSent())));
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer keeps freed blocks aside (up to 256 MiB) before it hands them back.
        const qint64 kept = qint64(256) * 1024 * 1024;
#else
        // Without the sanitizer freed memory needs no allowance, and the bound below is the plain
        // one.
        const qint64 kept = 0;
#endif
        // The bound is 3 * 64 MiB = 192 MiB, below the 300 MB offered, so buffering the whole body
        // would go over it. Where the system gives no figure the check is skipped.
        if (before > 0)
            QVERIFY2(peak - before < 3 * limit + kept, qPrintable(QString::number(peak - before)));
    }

    // A large reply read in full gives its memory back once read: the program stays within a
    // few megabytes of where it was, not at the size of the reply.
    void largeReplyGivesItsMemoryBack()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the sanitizer keeps freed blocks aside");
#endif
        std::string rows = "[";
        const std::string filler(3000, 'x');
        // 12,000 rows of a little over 3,000 bytes make about 36 MB: under the 64 MiB cut, so the
        // reply is read whole, and above the 24 MiB allowed at the end, so keeping it would be
        // noticed.
        for (int id = 1; id <= 12000; ++id) {
            if (id > 1)
                rows += ',';
            rows += "{\"id\":" + std::to_string(id) + ",\"name\":\"n" + std::to_string(id)
                + "\",\"note\":\"" + filler + "\"}";
        }
        rows += ']';
        RawHttpListener::Reply reply;
        reply.pattern = QByteArray("{\"type\":\"test\",\"success\":true,\"message\":\"\",\"data\":")
            + QByteArray::fromStdString(rows) + "}";
        // The body is exactly as long as the pattern, so the pattern is sent once and the JSON is
        // complete.
        reply.bodyBytes = reply.pattern.size();
        // Gives up the test's own copy of the rows before the starting point is measured, since
        // freeing it later would hide memory kept by the service.
        rows = std::string();
        RawHttpListener listener(reply);
        fixture().setBaseUrl(listener.baseUrl());
        const qint64 before = residentBytes();
        {
            // The inner block destroys the 12,000 records before the second measurement; otherwise
            // they would count as memory not given back.
            const auto read = list(QStringLiteral("public.type"), QString(), 12000);
            QVERIFY2(read.value, qPrintable(read.error.value_or(QString())));
            QCOMPARE(read.value->size(), 12000);
        }
        qint64 after = 0;
        // Memory may return to the system a little later, so the figure is read again until it
        // fits or 3 seconds pass. The shift by 20 bits turns bytes into mebibytes for the message.
        QTRY_VERIFY2_WITH_TIMEOUT((after = residentBytes()) - before < qint64(24) * 1024 * 1024,
            qPrintable(QStringLiteral("%1 MB more").arg((after - before) >> 20)), 3000);
    }

    // Bytes that keep coming, one at a time, never reach the idle time-out: the overall
    // deadline ends the request.
    void tricklingReplyMeetsTheOverallDeadline()
    {
        RawHttpListener::Reply reply;
        reply.bodyBytes = std::nullopt;
        reply.trickleMs = 20;
        RawHttpListener listener(reply);
        // A client of its own, so that both time limits can be shortened without touching the
        // fixture's service.
        HttpClient client(fixture().container().networkAccess());
        // A byte every 20 ms keeps well inside the 500 ms allowed between bytes, so only the 1,500
        // ms overall can end the request, after about 75 bytes.
        client.setTransferTimeout(std::chrono::milliseconds(500));
        client.setOverallDeadline(std::chrono::milliseconds(1500));
        QElapsedTimer timer;
        timer.start();
        const auto result = awaitOutcome(client.get(listener.baseUrl() + QStringLiteral("/x"), {}));
        QVERIFY(!result.value);
        // The text differs from that of the idle time-out ("délai d'attente dépassé"), which shows
        // which of the two limits was met.
        QCOMPARE(result.error, QStringLiteral("Exception: Erreur réseau : délai total dépassé"));
        // The reply never ends.
        QVERIFY(timer.elapsed() < 20000);
    }

    void stalledCallTimesOutLikeANetworkError()
    {
        // 200 ms against a delay of 5 seconds: the limit is met long before the server answers.
        api().setTransferTimeout(std::chrono::milliseconds(200));
        // Without the time-out the call would end with the rows, after the delay.
        fixture().server().delayNext("/objects", std::chrono::seconds(5));
        const auto result = list(QStringLiteral("public.type"), QString());
        QCOMPARE(
            result.error, QStringLiteral("Exception: Erreur réseau : délai d'attente dépassé"));
    }

    // The container's token: the holder's, or while it holds none, the sign-in's; no token
    // sends no "Authorization" header at all.
    void headersCarryTheToken_data()
    {
        QTest::addColumn<std::optional<QString>>("held");
        QTest::addColumn<std::optional<QString>>("signingIn");
        QTest::addColumn<QByteArray>("authorization"); // empty: no header
        const std::optional<QString> none;
        const auto text = [](const char* token) { return std::optional<QString>(token); };
        QTest::newRow("no token") << none << none << QByteArray();
        // An empty text counts as no token, so the header is left out and not sent as "Bearer"
        // with nothing after it.
        QTest::newRow("empty token") << text("") << text("") << QByteArray();
        QTest::newRow("held token") << text("xyz") << none << QByteArray("Bearer xyz");
        QTest::newRow("sign-in token") << none << text("abc") << QByteArray("Bearer abc");
        // When both are present the holder's token wins; the sign-in's serves only as long as none
        // is held.
        QTest::newRow("held token first") << text("xyz") << text("abc") << QByteArray("Bearer xyz");
    }

    void headersCarryTheToken()
    {
        QFETCH(std::optional<QString>, held);
        QFETCH(std::optional<QString>, signingIn);
        QFETCH(QByteArray, authorization);
        AppContainer& container = fixture().container();
        container.authNotifierProvider()->setState(held);
        container.signedInSession()->setSignInToken(signingIn);
        // The list is compared in order: the authorization first when there is one, then the
        // content type, which is sent either way.
        HttpClient::Headers expected;
        if (!authorization.isEmpty())
            expected.append(std::pair<QByteArray, QByteArray>("Authorization", authorization));
        expected.append(std::pair<QByteArray, QByteArray>("Content-Type", "application/json"));
        QCOMPARE(api()._headers(), expected);
        // Checks the same rule on the container itself, where an absent header is read as an empty
        // byte array to fit the data column.
        QCOMPARE(
            RequestHeaders::authorization(container.token()).value_or(QByteArray()), authorization);
    }

    // A service keys its cached rows by its own context, not by the root container's session.
    void cacheKeyFollowsTheServicesContext()
    {
        FixedRequestContext context;
        context.address = Helper::baseUrl();
        // A real token from the server is needed, as the service sends the context's token and not
        // the root container's.
        context.bearer = fixture().signIn(7, 1);
        context.tenantId = 7;
        context.user = User();
        context.user->id = 1;
        // The service works from a pointer to the context, so the context is declared first and
        // outlives it.
        ApiService service(&context, fixture().container().networkAccess());
        const auto read = [&service] {
            return awaitOutcome(service.getObjectFromCondition<LabelRecord>(
                QStringLiteral("public.settings"), settingsCondition, &LabelRecord::fromJson));
        };
        // Captured by reference, so the key follows later changes to the tenant or the user.
        const auto keyOf = [&context] {
            return ApiService::cacheKey(QStringLiteral("public.settings"), settingsCondition,
                context.address, context.tenantId, context.user->id.value_or(0));
        };

        QVERIFY(read().value->has_value());
        QVERIFY(ApiService::cacheStore()->get(keyOf()));
        // No entry stands under the root session's key, so a service that had used the root
        // session for its key would fail here.
        QVERIFY(!ApiService::cacheStore()->get(settingsKey()));
        QVERIFY(read().value->has_value());
        // Two reads, one call: the second was answered from the cache.
        QCOMPARE(fixture().server().callCount("/object"), 1);

        // Tenant 8 gives a new key and so a second call, still answered because the token is
        // unchanged. Back on tenant 7 the first entry is found again, which leaves the count at 2.
        for (const int tenant : { 8, 7 }) {
            context.tenantId = tenant;
            QVERIFY(read().value->has_value());
        }
        QCOMPARE(fixture().server().callCount("/object"), 2);
        // The user is part of the key as well, so another id means a third call for the same
        // condition.
        context.user->id = 2;
        QVERIFY(read().value->has_value());
        QCOMPARE(fixture().server().callCount("/object"), 3);
    }

    void singleRowIsCachedUntilItExpires()
    {
        auto& server = fixture().server();
        QCOMPARE(readSettings().value->value().name, QStringLiteral("réglages"));
        QCOMPARE(server.callCount("/object"), 1);
        // The request carries the table and the condition only; tenant and user are not in its
        // body.
        QCOMPARE(Json::parse(server.lastCall("/object")->body).dump(),
            Json({ { "table", "public.settings" },
                     { "condition", settingsCondition.toStdString() } })
                .dump());

        // Ten minutes is within the lifetime of an entry and three hours is past it, so the limit
        // lies somewhere between the two.
        ageSettingsEntry(std::chrono::minutes(10));
        QCOMPARE(readSettings().value->value().name, QStringLiteral("réglages"));
        QCOMPARE(server.callCount("/object"), 1);
        const QString key = settingsKey();
        // The log line is how a row served from the cache can be recognised, and it ends with the
        // key.
        QVERIFY(fixture().logLines().last().endsWith(QStringLiteral("⚡ [Offline Cache] ") + key));

        ageSettingsEntry(std::chrono::hours(3));
        QVERIFY(readSettings().value->has_value());
        QCOMPARE(server.callCount("/object"), 2);
        QVERIFY(readSettings().value->has_value());
        // The read that found the entry expired stored a fresh one, so this further read costs no
        // call.
        QCOMPARE(server.callCount("/object"), 2);
    }

    void cachedRowsLeaveOutSecrets()
    {
        // The reply is scripted because the case needs these two fields to arrive in the row,
        // whatever the server itself would send.
        const Json row { { "id", 9 }, { "id_client", 7 }, { "name", "réglages" },
            { "password", "sealed" }, { "remember_token", "kept" } };
        fixture().server().replyNext("/object", ScriptedReply { 200, envelopeText(row) });
        QVERIFY(readSettings().value->has_value());
        // The row sits under "data" in the entry, beside the "_timestamp" that ageSettingsEntry()
        // changes.
        const Json cached = ApiService::cacheStore()->get(settingsKey()).value()["data"];
        QCOMPARE(cached.dump(),
            Json({ { "id", 9 }, { "id_client", 7 }, { "name", "réglages" } }).dump());
    }

    void cacheKeyNamesServerTenantAndUser()
    {
        const auto key = [](const char* base, int tenant, int user) {
            return ApiService::cacheKey(QStringLiteral("public.settings"), settingsCondition,
                QString::fromLatin1(base), tenant, user);
        };
        const QString mine = key("http://a/api", 7, 5);
        QCOMPARE(key("http://a/api", 7, 5), mine);
        QVERIFY(mine.startsWith(QStringLiteral("obj_public.settings:")));
        // Each key differs from the first in one part only, so a part left out of the key would
        // make one of the three equal to it.
        for (const QString& other :
            { key("http://b/api", 7, 5), key("http://a/api", 8, 5), key("http://a/api", 7, 6) })
            QVERIFY(other != mine);

        // Another signed-in user is not answered the first one's cached row.
        QVERIFY(readSettings().value->has_value());
        QCOMPARE(fixture().server().callCount("/object"), 1);
        User other;
        other.id = 42;
        // Only the connected user changes, while the token stays: the server would answer the same
        // row, so the extra call can come only from the different key.
        Helper::setConnectedUser(other);
        QVERIFY(readSettings().value->has_value());
        Helper::setConnectedUser(Helper::userTous());
        QCOMPARE(fixture().server().callCount("/object"), 2);
    }

    void saveDropsTheCachedRowsOfItsTableOnly()
    {
        auto& server = fixture().server();
        QVERIFY(readSettings().value->has_value());
        const Json type { { "id", 0 }, { "id_client", 7 }, { "name", "Nouveau" } };
        // The id 0 asks for a new row in another table, so the entry of the settings table must
        // survive.
        QVERIFY(
            awaitOutcome(api().saveMap(type, 7, QStringLiteral("public.type"), WriteKey::oneOff()))
                .value->success);
        QVERIFY(readSettings().value->has_value());
        // Still one call: the read after the save was served from the cache.
        QCOMPARE(server.callCount("/object"), 1);

        // The id 9 is the row seeded by init(), so this save changes it and the cached copy is out
        // of date.
        const Json settings { { "id", 9 }, { "id_client", 7 }, { "id_user", 1 },
            { "resource", "properties" }, { "is_deleted", 0 }, { "name", "modifiés" } };
        QVERIFY(awaitOutcome(
            api().saveMap(settings, 7, QStringLiteral("public.settings"), WriteKey::oneOff()))
                    .value->success);
        // The new name shows that the old entry was dropped; a kept one would answer "réglages"
        // with no second call.
        QCOMPARE(readSettings().value->value().name, QStringLiteral("modifiés"));
        QCOMPARE(server.callCount("/object"), 2);
    }

    void singleRowWithoutARowIsNotCached_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("no row") << QByteArray(
            R"({"type": "x", "success": true, "message": "", "data": null})");
        QTest::newRow("no data") << QByteArray(R"({"type": "x", "success": true, "message": ""})");
        // A row is present but the envelope says not successful: here the flag decides, and the
        // row is neither returned nor cached.
        QTest::newRow("not successful") << QByteArray(
            R"({"type": "x", "success": false, "message": "", "data": {"name": "x"}})");
    }

    void singleRowWithoutARowIsNotCached()
    {
        QFETCH(QByteArray, reply);
        fixture().server().replyNext("/object", ScriptedReply { 200, reply.toStdString() });
        const auto result = readSettings();
        QVERIFY(!result.error);
        QVERIFY(!result.value->has_value());
        // The whole store is checked and not just one key. Caching an absent row would hide it
        // once it was created, until the entry expired.
        QVERIFY(ApiService::cacheStore()->keys().isEmpty());
    }

    void singleRowFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("error");
        QTest::newRow("401") << 401 << QByteArray("{}") << "Exception: Session expirée (401)";
        QTest::newRow("500")
            << 500 << QByteArray("{}")
            << "Exception: Erreur serveur (getObjectFromCondition public.settings): 500";
        QTest::newRow("row not an object")
            << 200 << QByteArray(R"({"type": "x", "success": true, "message": "", "data": [1]})")
            << "\"data\" is not a JSON object";
        // A row the reader cannot read is an error here, whereas a list logs it and goes on with
        // the others.
        QTest::newRow("row the reader rejects")
            << 200
            << QByteArray(R"({"type": "x", "success": true, "message": "", "data": {"id": 1}})")
            << "\"name\" must be a text";
    }

    void singleRowFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, error);
        fixture().server().replyNext("/object", ScriptedReply { status, reply.toStdString() });
        const auto result = readSettings();
        QVERIFY2(result.error.value_or(QString()).contains(error),
            qPrintable(result.error.value_or(QString())));
    }

    void saveMapAnswersTheSavedRow()
    {
        // The null alias is there to show that a null field is sent on and not dropped.
        const Json row = Json::parse(R"({"id": 0, "id_client": 7, "name": "Été", "alias": null})");
        const auto result = awaitOutcome(
            api().saveMap(row, 7, QStringLiteral("public.type"), WriteKey::oneOff()));
        QVERIFY(result.value->success);
        const int id = (*result.value->data)["id"].get<int>();
        // Ids 1 to 4 are taken by the rows of init(), so a new row must get a higher one than 4,
        // and not the 0 that was sent.
        QVERIFY(id > 4);
        const std::string sent = fixture().server().lastCall("/object/save")->body;
        QCOMPARE(sent,
            Json({ { "table", "public.type" }, { "object", row }, { "id_client", 7 } }).dump());
        QVERIFY(sent.find("Été") != std::string::npos);
        const QStringList lines = fixture().logLines();
        QVERIFY(lines.filter(QStringLiteral("Object to save public.type")).size() == 1);
        QVERIFY(
            lines.filter(QStringLiteral("✅ Sauvegarde Map réussie pour public.type")).size() == 1);
    }

    void saveAnswersSuccessWhenTheCacheCannotBeDropped()
    {
        // The cache's table vanishes behind its back: dropping the table's entries fails.
        {
            // A connection under its own name opens the cache's file a second time, so the
            // service's connection is left as it is.
            QSqlDatabase other = QSqlDatabase::addDatabase(
                QStringLiteral("QSQLITE"), QStringLiteral("cacheBreaker"));
            other.setDatabaseName(
                QDir(fixture().appSupportFolder()).filePath(QStringLiteral("api_cache.sqlite")));
            QVERIFY(other.open());
            // The constructor runs the statement at once, and isActive() tells whether it
            // succeeded.
            QVERIFY(QSqlQuery(QStringLiteral("DROP TABLE entries"), other).isActive());
            other.close();
        }
        // Comes after the inner block because Qt wants no QSqlDatabase object or query left on a
        // connection when it is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("cacheBreaker"));
        // Confirms that the cache is really broken; otherwise the save below would pass without
        // meeting the failure.
        QVERIFY_THROWS_EXCEPTION(std::exception, ApiService::cacheStore()->keys());

        const Json row = Json::parse(R"({"id": 0, "id_client": 7, "name": "Été"})");
        const auto result = awaitOutcome(
            api().saveMap(row, 7, QStringLiteral("public.type"), WriteKey::oneOff()));

        // The row is already stored on the server by then, so a failure of the cache must not be
        // reported as a failed save: the caller might send it again. It is logged instead.
        QVERIFY(!result.error);
        QVERIFY(result.value->success);
        const QStringList lines = fixture().logLines();
        QCOMPARE(lines.filter(QStringLiteral("Cache non vidé pour public.type")).size(), 1);
        QCOMPARE(
            lines.filter(QStringLiteral("✅ Sauvegarde Map réussie pour public.type")).size(), 1);
    }

    void saveMapFailuresAnswerNotSuccessful_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("tenant");
        QTest::addColumn<QString>("logged");
        QTest::newRow("500") << 500 << 7 << "Exception: Erreur serveur (Save public.settings): 500";
        // Status 0 scripts no failure: the 403 is the server's own answer to a user of tenant 7
        // who saves for tenant 8.
        QTest::newRow("refused for another tenant")
            << 0 << 8 << "Exception: Erreur serveur (Save public.settings): 403";
        // Status -1 marks the row that is delayed instead of answered.
        QTest::newRow("stalled") << -1 << 7 << "Exception: Erreur réseau : délai d'attente dépassé";
    }

    void saveMapFailuresAnswerNotSuccessful()
    {
        QFETCH(int, status);
        QFETCH(int, tenant);
        QFETCH(QString, logged);
        if (status > 0)
            fixture().server().failNext("/object/save", status);
        // Fills the cache first, so that the end of the case can tell whether the failed save
        // dropped the entry.
        QVERIFY(readSettings().value->has_value());
        // Only the save is held back: the short time-out would fail a read on a loaded machine.
        if (status < 0) {
            api().setTransferTimeout(std::chrono::milliseconds(200));
            fixture().server().delayNext("/object/save", std::chrono::seconds(5));
        }
        const Json row { { "id", 0 }, { "id_client", tenant }, { "name", "x" } };
        const auto result = awaitOutcome(
            api().saveMap(row, tenant, QStringLiteral("public.settings"), WriteKey::oneOff()));
        // These failures reach the caller as an unsuccessful result without data, and the reason
        // is found only in the log.
        QVERIFY(!result.error);
        QVERIFY(!result.value->success);
        QVERIFY(!result.value->data);
        QVERIFY(errorLines(fixture().logLines()).last().endsWith(logged));
        QVERIFY(readSettings().value->has_value());
        // The read after the failed save was served from the cache: an entry is dropped only once
        // a save has gone through, as the row has not changed.
        QCOMPARE(fixture().server().callCount("/object"), 1);
    }

    void saveMapPassesAnExpiredSessionOn()
    {
        // The server knows no session under this token and answers 401.
        fixture().container().authNotifierProvider()->setState(QStringLiteral("expired"));
        const Json row { { "id", 0 }, { "id_client", 7 }, { "name", "x" } };
        const auto result = awaitOutcome(
            api().saveMap(row, 7, QStringLiteral("public.type"), WriteKey::oneOff()));
        // An expired session is passed on as an error where other failed saves give an
        // unsuccessful result, so the caller can tell the two apart; it is logged as well.
        QCOMPARE(result.error, QStringLiteral("Exception: Session expirée (401)"));
        QVERIFY(errorLines(fixture().logLines()).last().endsWith(*result.error));
    }

    void saveMapRefusesAMapThatIsNotJson()
    {
        // The two bytes are not valid UTF-8, so the JSON library throws when it writes the map as
        // text.
        const Json row { { "name", std::string("\xff\xfe") } };
        const auto result = awaitOutcome(
            api().saveMap(row, 7, QStringLiteral("public.type"), WriteKey::oneOff()));
        QVERIFY(result.error);
        // The failure comes before anything is sent, so the server must not have been called.
        QCOMPARE(fixture().server().callCount("/object/save"), 0);
    }

    void saveObjectFindsTheTableOfItsClass()
    {
        LabelRecord label;
        label.idClient = 7;
        label.name = QStringLiteral("Par classe");
        // No table is passed: the service finds "public.type" from the class name that the record
        // gives.
        const auto saved = awaitOutcome(api().saveObject(label, WriteKey::oneOff()));
        QVERIFY(saved.value->success);
        QCOMPARE(Json::parse(fixture().server().lastCall("/object/save")->body)["table"].dump(),
            Json("public.type").dump());

        // A class name without a table in the service's mapping.
        label.kind = QStringLiteral("Contact");
        const auto refused = awaitOutcome(api().saveObject(label, WriteKey::oneOff()));
        QCOMPARE(refused.error, QStringLiteral("Exception: Table non trouvée pour Contact"));
        // The count stays at the one call of the first save: the unknown class is refused before a
        // request is made.
        QCOMPARE(fixture().server().callCount("/object/save"), 1);
    }

    void refreshRenewsTheHoldersToken()
    {
        const QString old = fixture().signIn(7);
        // This token must lose to the holder's; were it sent, the header checked below would show
        // it.
        fixture().container().signedInSession()->setSignInToken(QStringLiteral("not sent"));
        const auto result = awaitOutcome(api().callRefreshApi());
        QVERIFY(result.value->success);
        QVERIFY(result.value->accessToken && *result.value->accessToken != old);
        QCOMPARE(*fixture().server().lastCall("/auth/refresh")->authorization,
            "Bearer " + old.toStdString());
        QVERIFY(fixture().server().lastCall("/auth/refresh")->body.empty());
        // The new token is looked up among the server's sessions, so it is one the server will
        // accept and not merely a different text.
        QVERIFY(fixture().server().sessions().find(result.value->accessToken->toStdString()));
    }

    void refreshRoads_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("logged");
        // A 200 without a token is a success that brings none, so a caller must look at
        // accessToken and not only at the flag.
        QTest::newRow("no access_token") << 200 << QByteArray("{}") << true << "";
        QTest::newRow("null access_token")
            << 200 << QByteArray(R"({"access_token": null})") << true << "";
        // A refused status is an unsuccessful result with no line in the error log; the log is
        // kept for replies that cannot be read and for network errors.
        QTest::newRow("500") << 500 << QByteArray("{}") << false << "";
        QTest::newRow("401") << 401 << QByteArray("{}") << false << "";
        // A token of the wrong type is not converted to text: the renewal fails and the log names
        // the field.
        QTest::newRow("access_token not a text")
            << 200 << QByteArray(R"({"access_token": 12})") << false
            << "Erreur réseau Refresh API: \"access_token\"";
        QTest::newRow("body not JSON")
            << 200 << QByteArray("oops") << false << "Erreur réseau Refresh API: ";
    }

    void refreshRoads()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(bool, success);
        QFETCH(QString, logged);
        fixture().server().replyNext(
            "/auth/refresh", ScriptedReply { status, reply.toStdString() });
        const auto result = awaitOutcome(api().callRefreshApi());
        // A failed renewal does not throw in any of these rows; it is told by the flag alone.
        QVERIFY(!result.error);
        QCOMPARE(result.value->success, success);
        QVERIFY(!result.value->accessToken);
        const QStringList errors = errorLines(fixture().logLines());
        QCOMPARE(errors.size(), logged.isEmpty() ? 0 : 1);
        if (!logged.isEmpty())
            QVERIFY2(errors.first().contains(logged), qPrintable(errors.first()));
    }

    void refreshOfAStalledServerFails()
    {
        api().setTransferTimeout(std::chrono::milliseconds(200));
        fixture().server().delayNext("/auth/refresh", std::chrono::seconds(5));
        const auto result = awaitOutcome(api().callRefreshApi());
        QVERIFY(!result.value->success);
        // The network error is caught and logged behind the same prefix as an unreadable reply,
        // with the text of the idle time-out at its end.
        QVERIFY(errorLines(fixture().logLines())
                    .last()
                    .endsWith("Erreur réseau Refresh API: Exception: Erreur réseau : délai "
                              "d'attente dépassé"));
    }

    void storedTokenIsKeptInMemory()
    {
        // A new fixture holds no token, which is read as a value without content and not as an
        // error.
        QVERIFY(!awaitOutcome(api().getStoredAuthToken()).value->has_value());
        QCoro::waitFor(api().persistTokens(QStringLiteral("t1")));
        QCOMPARE(*awaitOutcome(api().getStoredAuthToken()).value, std::optional<QString>("t1"));
        api().clearStoredToken();
        QVERIFY(!awaitOutcome(api().getStoredAuthToken()).value->has_value());
    }

    void noFileHoldsTheTokenAfterLoginAndRefresh()
    {
        const QString token = fixture().signIn(7);
        QCoro::waitFor(api().persistTokens(token));
        // Reading a row through the cache makes the service write to its folder while the token is
        // in use, so there is something to search.
        QVERIFY(readSettings().value->has_value());
        const auto renewed = awaitOutcome(api().callRefreshApi());
        QVERIFY(renewed.value->accessToken);
        // The renewed token is put in the holder and kept in memory, as after a real renewal, so
        // the next read runs with the new one.
        fixture().container().authNotifierProvider()->setState(*renewed.value->accessToken);
        QCoro::waitFor(api().persistTokens(*renewed.value->accessToken));
        QVERIFY(readSettings().value->has_value());

        int files = 0;
        // Hidden files and subfolders are included, so a token written to a dot file or a nested
        // folder would be found as well.
        QDirIterator it(
            fixture().appSupportFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            // The raw bytes are searched, which covers a database file as well as plain text. Both
            // the first token and the renewed one are looked for.
            QVERIFY(!bytes.contains(token.toUtf8()));
            QVERIFY(!bytes.contains(renewed.value->accessToken->toUtf8()));
            ++files;
        }
        // With an empty folder the loop would check nothing and the case would pass for no reason.
        QVERIFY(files > 0);
    }
};

AUMIRA_TEST(TestApiService)
#include "tst_api_service.moc"
