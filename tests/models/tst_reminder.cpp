/*
 * Reminder rows go through fromJson, toJson and copyWith, and the results are compared mostly as
 * JSON text. Numbers are read leniently, falling back to 0 or null, whereas texts and dates of the
 * wrong form are refused with JsonTypeError. Writing gives a fixed set of keys in which unsent
 * values appear as null and the two dates are left out. The last test checks that a copy changes
 * just what it is given, with the displayed name following the subject.
 */
#include "data/models/reminder.h"
#include "json_test_support.h"
#include "test_registry.h"

#include <QTest>

using namespace JsonTest;

// There are no fields here: each slot builds its own reminders, so the tests do not depend on
// their order.
class TestReminder : public QObject
{
    Q_OBJECT

private slots:
    void readsOnlyWhatIsSent();
    void readsThenWrites_data();
    void readsThenWrites();
    void refuses_data();
    void refuses();
    void writesItsOwnKeysWithoutDates();
    void copyWithFollowsTheSubject();
};

namespace {
// This is compared with the keys toJson writes, so a key added to the writer must be added here at
// the same position. create_date and update_date are not among them.
const QStringList writtenKeys { "id", "id_client", "id_type", "id_site", "subject",
    "resource_concerned_type", "resource_name_concerned", "id_resource_concerned",
    "resource_linked_type", "resource_name_linked", "id_resource_linked", "displayalert",
    "sendemail", "email", "acknowledgereminder", "remindeveryday", "reminderdate", "remindertime",
    "note", "key", "value", "ordre", "is_sended", "sendemail_linked", "email_linked",
    "sms_concerned", "sms_linked", "sendsms_concerned", "sendsms_linked", "email_concerned_sent",
    "email_linked_sent", "sms_concerned_sent", "sms_linked_sent", "color", "is_deleted",
    "userid_create" };

// A reminder row with every written key set, in the writer's order.
Json fullRow()
{
    // Values already have the type they are written in. An id given as "5" would be read but come
    // back as 5, and the text comparison of the round trip would fail.
    return parse(R"({"id": 5, "id_client": 3, "id_type": 2, "id_site": 1, "subject": "Appel",
        "resource_concerned_type": "person", "resource_name_concerned": "Doe, John",
        "id_resource_concerned": 12, "resource_linked_type": "company",
        "resource_name_linked": "ACME", "id_resource_linked": 13, "displayalert": 1,
        "sendemail": 1, "email": "a@b.c", "acknowledgereminder": 0, "remindeveryday": 0,
        "reminderdate": "2024-03-05", "remindertime": "09:30", "note": "n", "key": "k",
        "value": "v", "ordre": 2, "is_sended": 0, "sendemail_linked": 1,
        "email_linked": "d@e.f", "sms_concerned": "514", "sms_linked": "438",
        "sendsms_concerned": 1, "sendsms_linked": 0, "email_concerned_sent": 1,
        "email_linked_sent": 0, "sms_concerned_sent": 1, "sms_linked_sent": 0,
        "color": "#FFAA00", "is_deleted": 0, "userid_create": 4})");
}
} // namespace

void TestReminder::readsOnlyWhatIsSent()
{
    const Reminder reminder = Reminder::fromJson(
        parse(R"({"id": "12", "id_client": 3, "subject": "Rappel", "acknowledgereminder": "1"})"));
    QCOMPARE(reminder.id, 12);
    QCOMPARE(reminder.idClient, 3);
    QCOMPARE(reminder.subject, QString("Rappel"));
    // No "name" was sent: the name and the full name are both taken from the subject.
    QCOMPARE(reminder.name, QString("Rappel"));
    QCOMPARE(reminder.getFullname(), QString("Rappel"));
    QCOMPARE(reminder.acknowledgeReminder, 1);
    QVERIFY(!reminder.createDate);
    QVERIFY(!reminder.updateDate);
    // Starting with null for each written key and then setting the four sent ones shows that
    // toJson keeps unsent keys. The texts "12" and "1" must come out as numbers.
    Json expected = Json::object();
    for (const QString& key : writtenKeys)
        expected[key.toStdString()] = nullptr;
    expected["id"] = 12;
    expected["id_client"] = 3;
    expected["subject"] = "Rappel";
    expected["acknowledgereminder"] = 1;
    QCOMPARE(text(reminder.toJson()), text(expected));
    QCOMPARE(Reminder::fromJson(Json::object()).getFullname(), QString());
}

void TestReminder::readsThenWrites_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("id absent") << QByteArray("{}") << "id" << QByteArray("0");
    // An id that cannot be read becomes 0 without an exception, the same as a missing one.
    QTest::newRow("id unreadable") << QByteArray(R"({"id": "abc"})") << "id" << QByteArray("0");
    QTest::newRow("tenant absent") << QByteArray("{}") << "id_client" << QByteArray("0");
    QTest::newRow("is_deleted absent") << QByteArray("{}") << "is_deleted" << QByteArray("null");
    // A fraction form is dropped to null even though 2.0 is whole, while the text "2" in the next
    // row is accepted.
    QTest::newRow("order with fraction")
        << QByteArray(R"({"ordre": 2.0})") << "ordre" << QByteArray("null");
    QTest::newRow("order as text") << QByteArray(R"({"ordre": "2"})") << "ordre" << QByteArray("2");
    // A leading plus sign is allowed in a number sent as text.
    QTest::newRow("site as text with sign")
        << QByteArray(R"({"id_site": "+4"})") << "id_site" << QByteArray("4");
    QTest::newRow("time") << QByteArray(R"({"remindertime": "09:30"})") << "remindertime"
                          << QByteArray(R"("09:30")");
}

void TestReminder::readsThenWrites()
{
    QFETCH(QByteArray, row);
    QFETCH(QString, key);
    QFETCH(QByteArray, written);
    QCOMPARE(
        text(Reminder::fromJson(parse(row)).toJson().at(key.toStdString())), normalised(written));
}

void TestReminder::refuses_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::newRow("note as number") << QByteArray(R"({"note": 5})");
    QTest::newRow("subject as boolean") << QByteArray(R"({"subject": true})");
    QTest::newRow("date of another form") << QByteArray(R"({"create_date": "05/03/2024"})");
    QTest::newRow("date as number") << QByteArray(R"({"update_date": 20240305})");
    // An empty date is an error, not the same as a date that was not sent.
    QTest::newRow("empty date") << QByteArray(R"({"update_date": ""})");
}

void TestReminder::refuses()
{
    QFETCH(QByteArray, row);
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, Reminder::fromJson(parse(row)));
}

void TestReminder::writesItsOwnKeysWithoutDates()
{
    const Reminder dated = Reminder::fromJson(
        parse(R"({"create_date": "2024-03-05 09:07:03", "update_date": "2024-03-05T09:07:03Z"})"));
    // The form without a zone is read as local time, the one ending in Z as UTC, so the same clock
    // time can mean two different moments.
    QCOMPARE(dated.createDate, QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)));
    QCOMPARE(dated.updateDate, QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3), Qt::UTC));
    // Both dates were read, yet neither is written, so they do not survive a trip through JSON.
    QCOMPARE(keys(dated.toJson()), writtenKeys);

    const Json row = fullRow();
    const Reminder reminder = Reminder::fromJson(row);
    QCOMPARE(text(reminder.toJson()), text(row));
    // A second trip must change nothing more: what toJson writes is itself readable input.
    QCOMPARE(text(Reminder::fromJson(reminder.toJson()).toJson()), text(row));
    QCOMPARE(reminder.className(), QString("Reminder"));
}

void TestReminder::copyWithFollowsTheSubject()
{
    const Reminder reminder = Reminder::fromJson(fullRow());
    const Reminder renamed = reminder.copyWith({ .subject = "Rappel" });
    QCOMPARE(renamed.subject, QString("Rappel"));
    QCOMPARE(renamed.getFullname(), QString("Rappel"));
    // Built from the original's own JSON, so the subject has to be the single difference in what
    // is written.
    Json expected = reminder.toJson();
    expected["subject"] = "Rappel";
    QCOMPARE(text(renamed.toJson()), text(expected));

    // Designated initialisers must follow the order in which the fields are declared, so these
    // lines cannot be reordered freely.
    const Reminder done = reminder.copyWith({ .acknowledgeReminder = 1,
        .isDeleted = 0,
        .note = "fait",
        .reminderDate = "2024-03-06",
        .time = "10:00" });
    QCOMPARE(done.acknowledgeReminder, 1);
    QCOMPARE(done.isDeleted, 0);
    QCOMPARE(done.note, QString("fait"));
    QCOMPARE(done.reminderDate, QString("2024-03-06"));
    QCOMPARE(done.time, QString("10:00"));
    // Fields not named in the change keep their value, here "Appel" for the subject and 0 for
    // smsLinkedSent.
    QCOMPARE(done.subject, reminder.subject);
    QCOMPARE(done.smsLinkedSent, reminder.smsLinkedSent);
    QCOMPARE(done.createDate, reminder.createDate);
}

AUMIRA_TEST(TestReminder)
#include "tst_reminder.moc"
