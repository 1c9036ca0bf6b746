/*
 * Checks the activity log record in both directions: lenient reading of dates, refusal of wrongly
 * typed fields, and the exact JSON written. Reading starts from small literal rows through
 * Log::fromJson, while writing starts from a Log filled member by member, so a fault on one side
 * cannot hide one on the other.
 */
#include "data/models/log.h"
#include "json_test_support.h"
#include "test_registry.h"

#include <QTest>

using namespace JsonTest;

class TestLog : public QObject
{
    Q_OBJECT

private slots:
    void reads();
    void refuses_data();
    void refuses();
    void writesItsOwnKeyOrder();
    void writesAnActivityRow();
};

void TestLog::reads()
{
    // The half second in create_date is dropped and the number in update_date reads as no date.
    // Neither refuses the row, whereas a wrongly typed id or text does.
    const Log log = Log::fromJson(parse(R"({"id_client": 3, "id": 9, "action": "READ",
        "user_name": "jdoe", "create_date": "2024-03-05 09:07:03.5", "update_date": 12})"));
    QCOMPARE(log.idClient, 3);
    QCOMPARE(log.id, 9);
    QCOMPARE(log.isDeleted, 0);
    QCOMPARE(log.action, QString("READ"));
    QCOMPARE(log.createDate, QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)));
    QVERIFY(!log.updateDate);
    QVERIFY(!log.idUser);
    QCOMPARE(log.getFullname(), QString("jdoe"));
    // A null is_deleted counts as 0, just as an absent one does above.
    QCOMPARE(Log::fromJson(parse(R"({"id_client": 3, "is_deleted": null})")).isDeleted, 0);
    QCOMPARE(Log::fromJson(parse(R"({"id_client": 3})")).getFullname(), QString());
}

void TestLog::refuses_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::newRow("no tenant") << QByteArray(R"({"id": 1})");
    QTest::newRow("tenant as text") << QByteArray(R"({"id_client": "3"})");
    // Even a fraction of zero is refused here: 2.0 is not taken as 2.
    QTest::newRow("user id with fraction") << QByteArray(R"({"id_client": 3, "id_user": 2.0})");
    QTest::newRow("data as number") << QByteArray(R"({"id_client": 3, "data": 1})");
}

void TestLog::refuses()
{
    QFETCH(QByteArray, row);
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, Log::fromJson(parse(row)));
}

void TestLog::writesItsOwnKeyOrder()
{
    // The keys are written for an empty record too. is_deleted stands last here, not third as in
    // the base record's order.
    QCOMPARE(keys(Log().toJson()),
        QStringList({ "id", "id_client", "id_user", "action", "resource", "key", "value", "data",
            "ip", "create_date", "update_date", "userid_create", "user_name", "id_resource",
            "resource_name", "is_deleted" }));
}

void TestLog::writesAnActivityRow()
{
    Log log;
    log.id = 0;
    log.idClient = 3;
    log.idUser = 4;
    log.userName = QStringLiteral("jdoe");
    log.isDeleted = 0;
    log.createDate = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3));
    log.action = QStringLiteral("UPDATE");
    log.data = QStringLiteral("Mise à jour des informations de base");
    log.key = QStringLiteral("CONTACT");
    log.resource = QStringLiteral("person");
    log.idResource = 12;
    log.resourceName = QStringLiteral("Doe, John");
    // Absent values are not written alike: the unset update_date becomes an empty text, while
    // value, ip and userid_create become null. Normalising the expected row lets it be laid out
    // over several lines and still be compared as text.
    QCOMPARE(text(log.toJson()),
        normalised(R"({"id": 0, "id_client": 3, "id_user": 4, "action": "UPDATE",
            "resource": "person", "key": "CONTACT", "value": null,
            "data": "Mise à jour des informations de base", "ip": null,
            "create_date": "2024-03-05 09:07:03", "update_date": "", "userid_create": null,
            "user_name": "jdoe", "id_resource": 12, "resource_name": "Doe, John",
            "is_deleted": 0})"));
    QCOMPARE(log.member("key").toString(), QString("CONTACT"));
    QCOMPARE(log.className(), QString("Log"));
}

AUMIRA_TEST(TestLog)
#include "tst_log.moc"
