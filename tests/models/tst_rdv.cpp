/*
 * Checks the appointment record and its participants: what each field accepts, how it is written
 * back, and what copyWith and member give. Most field rules are tested by laying a small patch
 * over a minimal row, reading it, and looking at a single written key or at the exception.
 * Whole-row tests then fix the key order and show that a row already in written form comes back
 * unchanged.
 */
#include "data/models/rdv.h"
#include "json_test_support.h"
#include "test_registry.h"

#include <QTest>

using namespace JsonTest;

class TestRdv : public QObject
{
    Q_OBJECT

    static Json minimalRow() { return parse(R"({"id_client": 3, "time": 30})"); }

private slots:
    // Reading and writing are tested as a pair, so each row states what a save would send for a
    // given input.
    void readsThenWrites_data();
    void readsThenWrites();
    void refuses_data();
    void refuses();
    void writesEveryKeyInOrder();
    void roundTrips();
    void copyWithMovesOnlyDayTimesAndDuration();
    void membersByName();
};

// Each row gives a patch for the minimal row, the key to look at and the JSON expected under it.
// An empty patch leaves the key absent, since the minimal row holds only id_client and time.
void TestRdv::readsThenWrites_data()
{
    QTest::addColumn<QByteArray>("patch");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("written");

    // The status is the exception to the rule that absent stays null: a missing or null one is
    // written as "S/O", so reading and saving a row fills it in.
    QTest::newRow("status absent") << QByteArray("{}") << "status_rdv" << QByteArray(R"("S/O")");
    QTest::newRow("status null") << QByteArray(R"({"status_rdv": null})") << "status_rdv"
                                 << QByteArray(R"("S/O")");
    QTest::newRow("status given") << QByteArray(R"({"status_rdv": "Confirmé"})") << "status_rdv"
                                  << QByteArray(R"("Confirmé")");
    for (const char* key : { "type_rdv", "start_time", "end_time", "date_rdv", "prof_name",
             "customer_name", "customer_address", "item_name", "customer_ddn" }) {
        // Read as the empty text, written back as they were: a save changes no key it did not
        // mean to.
        QTest::addRow("%s absent", key) << QByteArray("{}") << key << QByteArray("null");
        // An empty text must stay apart from an absent one: "" comes back as "" and an absent key
        // as null, though both are read as empty text.
        QTest::addRow("%s empty", key)
            << QByteArray("{\"") + key + "\": \"\"}" << key << QByteArray(R"("")");
    }
    QTest::newRow("bill name absent") << QByteArray("{}") << "bill_name" << QByteArray("null");
    QTest::newRow("bill name null")
        << QByteArray(R"({"bill_name": null})") << "bill_name" << QByteArray("null");
    QTest::newRow("optional text absent") << QByteArray("{}") << "reason" << QByteArray("null");
    QTest::newRow("time integer") << QByteArray(R"({"time": 45})") << "time" << QByteArray("45");
    QTest::newRow("time with fraction zero")
        << QByteArray(R"({"time": 45.0})") << "time" << QByteArray("45");
    // Durations are whole numbers: 45.0 and 45.9 are both written as 45, with no rounding up.
    QTest::newRow("time cut toward zero")
        << QByteArray(R"({"time": 45.9})") << "time" << QByteArray("45");
    QTest::newRow("id absent") << QByteArray("{}") << "id" << QByteArray("null");
    QTest::newRow("id with fraction") << QByteArray(R"({"id": 12.7})") << "id" << QByteArray("12");
    QTest::newRow("urgency true") << QByteArray(R"({"urgency": true})") << "urgency"
                                  << QByteArray("true");
    QTest::newRow("urgency absent") << QByteArray("{}") << "urgency" << QByteArray("null");
    // Dates are written with a T and three digits of milliseconds, whatever form came in. Items
    // and logs write theirs with a space and no fraction, so expected values cannot be shared
    // between those tests.
    QTest::newRow("server date-time")
        << QByteArray(R"({"create_date": "2024-03-05 09:07:03"})") << "create_date"
        << QByteArray(R"("2024-03-05T09:07:03.000")");
    // The compact form is accepted as a text and means midnight; the same digits sent as a number
    // are refused.
    QTest::newRow("date without dashes")
        << QByteArray(R"({"create_date": "20240305"})") << "create_date"
        << QByteArray(R"("2024-03-05T00:00:00.000")");
    QTest::newRow("hours only") << QByteArray(R"({"create_date": "2024-03-05T09"})")
                                << "create_date" << QByteArray(R"("2024-03-05T09:00:00.000")");
    // A comma is accepted before the fraction, and 25 after it means 250 milliseconds, not 25. The
    // Z is kept.
    QTest::newRow("fraction after comma, UTC")
        << QByteArray(R"({"update_date": "2024-03-05T09:07:03,25Z"})") << "update_date"
        << QByteArray(R"("2024-03-05T09:07:03.250Z")");
    // Two hours are taken off to reach UTC: 09:07:03 at +02:00 is written as 07:07:03Z.
    QTest::newRow("offset becomes UTC")
        << QByteArray(R"({"update_date": "2024-03-05 09:07:03+02:00"})") << "update_date"
        << QByteArray(R"("2024-03-05T07:07:03.000Z")");
    QTest::newRow("date null") << QByteArray(R"({"update_date": null})") << "update_date"
                               << QByteArray("null");
    QTest::newRow("participants absent")
        << QByteArray("{}") << "lstRdvContacts" << QByteArray("null");
    QTest::newRow("participants empty")
        << QByteArray(R"({"lstRdvContacts": []})") << "lstRdvContacts" << QByteArray("[]");
    // A participant has no required id_client, unlike the appointment itself, and its fields that
    // were not sent are written as null. The integer rule holds inside the list as well, so 7.0
    // becomes 7.
    QTest::newRow("participant")
        << QByteArray(R"({"lstRdvContacts": [{"id_contact": 7.0, "type_contact": "client",
               "create_date": "2024-03-05 10:00:00"}]})")
        << "lstRdvContacts"
        << QByteArray(R"([{"id": null, "id_client": null, "id_rdv": null, "id_status": null,
               "id_contact": 7, "id_list": null, "type_contact": "client",
               "contact_name": null, "site_position": null, "is_anonyme": null,
               "is_cancelled": null, "is_deleted": null, "hour_status_1": null,
               "hour_status_2": null, "hour_status_3": null, "hour_status_4": null,
               "hour_status_5": null, "update_date": null,
               "create_date": "2024-03-05T10:00:00.000"}])");
    // The value passes through read and write so that a save does not lose it, although member()
    // does not give it out.
    QTest::newRow("password carried")
        << QByteArray(R"({"password": "s3cret"})") << "password" << QByteArray(R"("s3cret")");
}

void TestRdv::readsThenWrites()
{
    QFETCH(QByteArray, patch);
    QFETCH(QString, key);
    QFETCH(QByteArray, written);
    // The read must accept the whole patched row before the one key is compared, so the minimal
    // row has to stay valid by itself.
    const Json out = Rdv::fromJson(patched(minimalRow(), patch)).toJson();
    QCOMPARE(text(out.at(key.toStdString())), normalised(written));
}

// Each patch spoils one field of a row that would otherwise read. As the minimal row already holds
// id_client and time, the absent rows need a marker text to ask for their removal; an empty patch
// would leave both in place.
void TestRdv::refuses_data()
{
    QTest::addColumn<QByteArray>("patch");
    QTest::newRow("id_client absent") << QByteArray(R"({"id_client": "<absent>"})");
    QTest::newRow("id_client null") << QByteArray(R"({"id_client": null})");
    QTest::newRow("id_client as text") << QByteArray(R"({"id_client": "3"})");
    QTest::newRow("time absent") << QByteArray(R"({"time": "<absent>"})");
    QTest::newRow("time null") << QByteArray(R"({"time": null})");
    QTest::newRow("id as text") << QByteArray(R"({"id": "12"})");
    // Urgency is a true boolean and takes no 1 or 0, while is_confidential is sent as a number in
    // the round-trip row.
    QTest::newRow("urgency as number") << QByteArray(R"({"urgency": 1})");
    QTest::newRow("note as number") << QByteArray(R"({"note": 5})");
    QTest::newRow("status as number") << QByteArray(R"({"status_rdv": 2})");
    // An empty text is no date for update_date and refuses the row. The fields date_rdv and
    // customer_ddn are plain texts and accept it.
    QTest::newRow("empty date text") << QByteArray(R"({"update_date": ""})");
    QTest::newRow("date of another form") << QByteArray(R"({"create_date": "05/03/2024"})");
    QTest::newRow("date as number") << QByteArray(R"({"create_date": 20240305})");
}

void TestRdv::refuses()
{
    QFETCH(QByteArray, patch);
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, Rdv::fromJson(patched(minimalRow(), patch)));
}

// Default records are enough here, because unset fields are still written. In a participant
// update_date comes before create_date, the reverse of the appointment, and is_deleted stands
// after the other flags.
void TestRdv::writesEveryKeyInOrder()
{
    const QStringList expected { "id", "id_client", "is_deleted", "create_date", "update_date",
        "userid_create", "id_site", "id_type", "status_rdv", "type_rdv", "start_time", "end_time",
        "time", "date_rdv", "reason", "note", "color", "urgency", "priority", "is_confidential",
        "password", "key", "value", "local", "site", "prof_name", "id_prof", "customer_name",
        "id_customer", "customer_address", "id_item", "item_name", "id_bill", "bill_name",
        "mail_sent", "customer_ddn", "lstRdvContacts" };
    QCOMPARE(keys(Rdv().toJson()), expected);
    QCOMPARE(keys(RdvContact().toJson()),
        QStringList({ "id", "id_client", "id_rdv", "id_status", "id_contact", "id_list",
            "type_contact", "contact_name", "site_position", "is_anonyme", "is_cancelled",
            "is_deleted", "hour_status_1", "hour_status_2", "hour_status_3", "hour_status_4",
            "hour_status_5", "update_date", "create_date" }));
}

void TestRdv::roundTrips()
{
    // The row must already be in the form the writer gives, or the comparison fails on form alone:
    // dates with T and milliseconds, whole integers and the keys that were not sent spelled out as
    // null. One date has a Z and one has none, so both kinds are shown to keep their zone.
    const Json row = parse(R"({"id": 4, "id_client": 3, "is_deleted": 0,
        "create_date": "2024-03-05T09:07:03.000", "update_date": "2024-03-05T08:00:00.120Z",
        "userid_create": 2, "id_site": 1, "id_type": 5, "status_rdv": "Confirmé",
        "type_rdv": "Suivi", "start_time": "09:00", "end_time": "09:30:00", "time": 30,
        "date_rdv": "2024-03-05", "reason": "r", "note": "n", "color": "#FF0000",
        "urgency": false, "priority": "p", "is_confidential": 1, "password": "x",
        "key": "514", "value": "a@b.c", "local": "Salle 1", "site": "Centre",
        "prof_name": "Dr", "id_prof": 8, "customer_name": "Doe, John", "id_customer": 9,
        "customer_address": "1 rue A", "id_item": 10, "item_name": "Séance", "id_bill": 11,
        "bill_name": "F-1", "mail_sent": 0, "customer_ddn": "1980-01-01",
        "lstRdvContacts": [{"id": 1, "id_client": 3, "id_rdv": 4, "id_status": 0,
            "id_contact": 9, "id_list": 0, "type_contact": "client", "contact_name": "John",
            "site_position": "Centre", "is_anonyme": 0, "is_cancelled": 0, "is_deleted": 0,
            "hour_status_1": "09:00", "hour_status_2": null, "hour_status_3": null,
            "hour_status_4": null, "hour_status_5": null,
            "update_date": "2024-03-05T09:00:00.000", "create_date": null}]})");
    QCOMPARE(text(Rdv::fromJson(row).toJson()), text(row));
}

void TestRdv::copyWithMovesOnlyDayTimesAndDuration()
{
    const Rdv rdv = Rdv::fromJson(parse(R"({"id": 4, "id_client": 3, "time": 30,
        "status_rdv": "Arrivé", "create_date": "2024-03-05 09:00:00",
        "date_rdv": "2024-03-05", "start_time": "09:00", "end_time": "09:30",
        "lstRdvContacts": [{"id_contact": 9}]})"));
    // The end time comes before the start time in the arguments: "11:15" is the end and "10:00"
    // the start, which is the 75 minutes passed last. All three are plain texts, so swapping them
    // would still compile.
    const Rdv moved = rdv.copyWith("2024-03-06", "11:15", "10:00", 75);
    // Starts from the original's own JSON and replaces four values, so the status, the creation
    // date, the participants and the remaining keys are checked to be carried over.
    Json expected = rdv.toJson();
    expected["date_rdv"] = "2024-03-06";
    expected["start_time"] = "10:00";
    expected["end_time"] = "11:15";
    expected["time"] = 75;
    QCOMPARE(text(moved.toJson()), text(expected));
}

void TestRdv::membersByName()
{
    const Rdv rdv = Rdv::fromJson(parse(R"({"id": 4, "id_client": 3, "time": 30,
        "color": "#00FF00", "id_site": 2, "key": "514", "note": "n", "password": "s3cret"})"));
    QCOMPARE(rdv.member("color").toString(), QString("#00FF00"));
    // Lookups use the member's name, idSite, and not the JSON key id_site.
    QCOMPARE(rdv.member("idSite").toInt(), 2);
    QCOMPARE(rdv.member("key").toString(), QString("514"));
    QCOMPARE(rdv.member("id").toInt(), 4);
    // An invalid value has two causes: idType was never set, while the password was set and is
    // still not given out. A caller cannot tell them apart from the result.
    QVERIFY(!rdv.member("idType").isValid());
    QVERIFY(!rdv.member("password").isValid());
    // An appointment has no full name of its own, so the result is empty even when the record is
    // filled.
    QCOMPARE(rdv.getFullname(), QString());
    QCOMPARE(rdv.className(), QString("Rdv"));

    const RdvContact contact = RdvContact::fromJson(parse(R"({"id": 1, "is_deleted": 0})"));
    QCOMPARE(contact.member("id").toInt(), 1);
    // A flag of 0 is a value and must be told apart from the unset idClient below, which gives an
    // invalid result.
    QCOMPARE(contact.member("isDeleted").toInt(), 0);
    QVERIFY(!contact.member("idClient").isValid());
}

AUMIRA_TEST(TestRdv)
#include "tst_rdv.moc"
