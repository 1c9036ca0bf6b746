/*
 * Checks the test server's login-time rule at two levels: loginPermittedAt() called directly with
 * a user and a chosen moment, then the login route over HTTP with stored users. The direct half is
 * a data table whose rows go one by one through a single check, on a fixed Friday. The HTTP half
 * gives no moment, so its two users are picked to get the same answer at every hour: one lists no
 * day, the other has no hours fields.
 */
#include "test_registry.h"

#include "login_hours.h"
#include "test_server.h"

#include <httplib.h>

#include <QTest>

#include <ctime>
#include <memory>

using testserver::Json;

namespace {

constexpr const char* hoursKey = "abcdefghijklmnop";

// A local time on Friday 8 March 2024, to the microsecond.
std::chrono::system_clock::time_point friday(int hour, int minute, int second = 0, int micros = 0)
{
    std::tm local {};
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 stand for March 2024.
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 8;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // Minus one lets mktime() work out whether summer time applies.
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local))
        + std::chrono::microseconds(micros);
}

// A null argument leaves its field out of the row, while an empty string is kept as one; the cases
// below need both.
Json hours(const Json& days, const Json& start, const Json& end)
{
    Json user { { "id", 1 } };
    if (!days.is_null())
        user["days"] = days;
    if (!start.is_null())
        user["start_time"] = start;
    if (!end.is_null())
        user["end_time"] = end;
    return user;
}

} // namespace

// The login-time rule of the test server: a user refused by its days and hours gets no token.
class TestLoginHours : public QObject
{
    Q_OBJECT

private slots:
    void rule_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("micros");
        QTest::addColumn<bool>("permitted");
        const auto row
            = [](const char* name, const Json& user, int h, int m, int s, int us, bool permitted) {
                  QTest::newRow(name)
                      << QByteArray::fromStdString(user.dump()) << h << m << s << us << permitted;
              };
        // Monday is not the tested Friday, yet the user is permitted: without start and end times
        // the day list refuses nothing.
        row("no hours", hours("Monday", nullptr, nullptr), 3, 0, 0, 0, true);
        row("start included", hours(" monday , FRIDAY ", "08:00", "18:00"), 8, 0, 0, 0, true);
        row("end included", hours("Friday", "08:00", "18:00"), 18, 0, 0, 0, true);
        // The end is 18:00:00 exactly, not the whole minute: 18:00:00.000001 is already refused.
        row("a microsecond late", hours("Friday", "08:00", "18:00"), 18, 0, 0, 1, false);
        row("a microsecond early", hours("Friday", "08:00", "18:00"), 7, 59, 59, 999999, false);
        row("day not listed", hours("Monday,Tuesday", "08:00", "18:00"), 12, 0, 0, 0, false);
        // An empty list is still a list: it names no day, so noon is refused although 00:00 to
        // 23:59 covers it.
        row("empty days", hours("", "00:00", "23:59"), 12, 0, 0, 0, false);
        // A start later than the end spans midnight: 22:00 to 06:00 permits 23:00 and 05:59 but
        // not 12:00.
        row("midnight, evening", hours("Friday", "22:00", "06:00"), 23, 0, 0, 0, true);
        row("midnight, morning", hours("Friday", "22:00", "06:00"), 5, 59, 0, 0, true);
        row("midnight, daytime", hours("Friday", "22:00", "06:00"), 12, 0, 0, 0, false);
        // A time that is not hours and minutes refuses the login, even at noon, which 08:00 to
        // 18:00 would permit.
        row("no minute", hours("Friday", "08", "18:00"), 12, 0, 0, 0, false);
        row("letters", hours("Friday", "8h", "18:00"), 12, 0, 0, 0, false);
    }
    void rule()
    {
        QFETCH(QByteArray, user);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(int, second);
        QFETCH(int, micros);
        QFETCH(bool, permitted);
        QCOMPARE(testserver::loginPermittedAt(
                     Json::parse(user.toStdString()), friday(hour, minute, second, micros)),
            permitted);
    }

    void refusedUserGetsNoToken()
    {
        testserver::TestServerOptions options;
        options.passwordKey = hoursKey;
        testserver::TestServer server(options);
        httplib::Client http("127.0.0.1", server.start());
        const std::string sealed = server.cipher().encipher("s3cret");
        server.store().setTenantCode(7, "ACME");
        server.store().insert("person.user",
            { { "id", 11 }, { "id_client", 7 }, { "key", "ana" }, { "value", "ana@example.org" },
                { "password", sealed }, { "days", "" }, { "start_time", "00:00" },
                { "end_time", "23:59" } });
        // Same tenant and password as the first user, so only the hours fields can explain a
        // different answer.
        server.store().insert("person.user",
            { { "id", 12 }, { "id_client", 7 }, { "key", "ben" }, { "value", "ben@example.org" },
                { "password", sealed } });
        const auto login = [&](const char* email) {
            const Json body { { "value", email }, { "password", "s3cret" }, { "client", "ACME" } };
            return http.Post("/api/login", body.dump(), "application/json");
        };
        const auto refused = login("ana@example.org");
        QVERIFY(refused);
        QCOMPARE(refused->status, 403);
        // The error envelope, whose message the login window shows as it is.
        const Json refusal = Json::parse(refused->body);
        QCOMPARE(QString::fromStdString(refusal.dump()),
            QString::fromStdString(Json { { "type", "error" }, { "success", false },
                { "message",
                    "Non autorisé à cette heure ou ce jour!. \n"
                    "Veuillez contacter votre administrateur." },
                { "data", nullptr } }.dump()));
        const auto accepted = login("ben@example.org");
        QVERIFY(accepted);
        QCOMPARE(accepted->status, 200);
        QVERIFY(Json::parse(accepted->body)["data"]["token"].is_string());
    }
};

AUMIRA_TEST(TestLoginHours)
#include "tst_login_hours.moc"
