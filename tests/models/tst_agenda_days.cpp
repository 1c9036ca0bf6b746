/*
 * Checks how four agenda record types turn rows into members and back: defaults, refusals, key
 * order, round trips and lookup by name. The table-driven tests lay a patch over a base row, then
 * pass the result through fromJson and toJson of the type named in the table. QtTest finds each
 * `_data` slot by the name of the test it feeds and runs that test once per row. A kind's name
 * goes to two helpers, one choosing the base row and one choosing the type, so both must agree on
 * its spelling.
 */
#include "data/models/day_template.h"
#include "data/models/type_period.h"
#include "json_test_support.h"
#include "test_registry.h"

#include <QTest>

using namespace JsonTest;

// Day types, agenda days, periods and period types, read from a minimal valid row of their kind
// with some keys changed.
class TestAgendaDays : public QObject
{
    Q_OBJECT

private slots:
    void readsThenWrites_data();
    void readsThenWrites();
    void refuses_data();
    void refuses();
    void writersKeepTheirKeyOrder();
    void readsEmptyDatesAsNone();
    void readsADayWithItsTypeAppointmentsAndPeriods();
    void periodRoundTrips();
    void displayNamesAndMembers();
};

namespace {
Json minimalRow(const QString& kind)
{
    // Each of these thirteen keys is required: refuses_data() removes it, then nulls it, and
    // expects a refusal both times. A key that Period comes to require has to be added here as
    // well, or the other period tests fail on their base row.
    if (kind == QLatin1String("Period"))
        return parse(R"({"id_client": 3, "id_type_periode": 2, "start_time": "12:00",
            "end_time": "13:00", "duration": 60, "key": "Pause", "color": "#CCCCCC",
            "date": "2024-03-05", "id_template": 0, "id_list": 0, "id_user": 8,
            "prof_name": "Dr", "is_public": 0})");
    // The two keys a period type cannot do without, as the "name absent" and "tenant absent" rows
    // of refuses_data() show.
    if (kind == QLatin1String("TypePeriod"))
        return parse(R"({"id_client": 3, "name": "Pause"})");
    // Day types and agenda days read from an empty object, so their patches stand alone.
    return Json::object();
}

Json daysReadAndWrite(const QString& kind, const Json& row)
{
    if (kind == QLatin1String("DayType"))
        return DayType::fromJson(row).toJson();
    if (kind == QLatin1String("DayTemplate"))
        return DayTemplate::fromJson(row).toJson();
    if (kind == QLatin1String("Period"))
        return Period::fromJson(row).toJson();
    // Takes each name not matched above, so a new kind needs its own branch before this line.
    return TypePeriod::fromJson(row).toJson();
}
} // namespace

void TestAgendaDays::readsThenWrites_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("patch");
    QTest::addColumn<QString>("key");
    // Holds JSON text, not a plain value: an empty text is written as two quotes, and a missing
    // value as null.
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("day type: slot absent")
        << "DayType" << QByteArray("{}") << "period_time" << QByteArray("30");
    QTest::newRow("day type: slot null")
        << "DayType" << QByteArray(R"({"period_time": null})") << "period_time" << QByteArray("30");
    // The default of 30 replaces a missing or null slot, but a slot given as 0 stays 0.
    QTest::newRow("day type: slot 0")
        << "DayType" << QByteArray(R"({"period_time": 0})") << "period_time" << QByteArray("0");
    for (const char* key : { "id", "id_client", "is_deleted", "userid_create", "id_scale_day",
             "id_contact", "flag", "is_default" })
        QTest::addRow("day type: %s absent", key)
            << "DayType" << QByteArray("{}") << key << QByteArray("0");
    // Reading fills an absent note with an empty text, while a DayType built in code writes null
    // for it; writersKeepTheirKeyOrder() checks that other side.
    QTest::newRow("day type: note absent")
        << "DayType" << QByteArray("{}") << "note" << QByteArray(R"("")");
    // The row has a blank between date and time and no fraction; the writer puts a T there and
    // adds three digits of milliseconds.
    QTest::newRow("day type: server date-time")
        << "DayType" << QByteArray(R"({"update_date": "2024-03-05 09:00:00"})") << "update_date"
        << QByteArray(R"("2024-03-05T09:00:00.000")");

    for (const char* key :
        { "id", "id_client", "id_contact", "is_deleted", "userid_create", "id_day" })
        QTest::addRow("day: %s absent", key)
            << "DayTemplate" << QByteArray("{}") << key << QByteArray("0");
    QTest::newRow("day: message null") << "DayTemplate" << QByteArray(R"({"day_message": null})")
                                       << "day_message" << QByteArray(R"("")");

    // The patch is empty, so "Pause" comes from the base row. Period reads the JSON key "key" into
    // its member `name`, and this row shows that it goes back out under "key".
    QTest::newRow("period: name from key")
        << "Period" << QByteArray("{}") << "key" << QByteArray(R"("Pause")");
    QTest::newRow("period: value absent")
        << "Period" << QByteArray("{}") << "value" << QByteArray("null");
    QTest::newRow("period: value given")
        << "Period" << QByteArray(R"({"value": "1"})") << "value" << QByteArray(R"("1")");
    QTest::newRow("period: is_deleted absent")
        << "Period" << QByteArray("{}") << "is_deleted" << QByteArray("0");
    // Unlike a day type or an agenda day, whose absent id becomes 0, a period keeps the absence
    // and writes null.
    QTest::newRow("period: id absent")
        << "Period" << QByteArray("{}") << "id" << QByteArray("null");
    // 45.5 becomes 45, where rounding would give 46. A day type's slot is stricter: refuses_data()
    // expects even 30.0 to be refused there.
    QTest::newRow("period: duration cut")
        << "Period" << QByteArray(R"({"duration": 45.5})") << "duration" << QByteArray("45");

    for (const char* key : { "note", "color", "key", "value" })
        QTest::addRow("period type: %s absent", key)
            << "TypePeriod" << QByteArray("{}") << key << QByteArray(R"("")");
    QTest::newRow("period type: flag absent")
        << "TypePeriod" << QByteArray("{}") << "disable_rdv" << QByteArray("null");
    // The fraction form is accepted and written back as the integer 1. The comparison is made on
    // text, so "1.0" would not pass.
    QTest::newRow("period type: flag with fraction")
        << "TypePeriod" << QByteArray(R"({"disable_rdv": 1.0})") << "disable_rdv"
        << QByteArray("1");
}

void TestAgendaDays::readsThenWrites()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, patch);
    QFETCH(QString, key);
    QFETCH(QByteArray, written);
    // patched() changes its own copy of the base row, so one table row cannot affect the next.
    const Json out = daysReadAndWrite(kind, patched(minimalRow(kind), patch));
    // at() throws when the key is missing, so a key the writer leaves out cannot pass for one
    // written as null. Comparing compact texts keeps 45 and 45.0 apart, which a comparison of two
    // Json numbers would treat as equal.
    QCOMPARE(text(out.at(key.toStdString())), normalised(written));
}

void TestAgendaDays::refuses_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("patch");

    QTest::newRow("day type: id as text") << "DayType" << QByteArray(R"({"id": "12"})");
    // A whole value is not enough: 12.0 is a floating-point number in JSON and is refused where an
    // integer is wanted.
    QTest::newRow("day type: id with fraction") << "DayType" << QByteArray(R"({"id": 12.0})");
    QTest::newRow("day type: slot with fraction")
        << "DayType" << QByteArray(R"({"period_time": 30.0})");
    QTest::newRow("day type: name as number") << "DayType" << QByteArray(R"({"name": 1})");
    QTest::newRow("day type: unreadable date")
        << "DayType" << QByteArray(R"({"create_date": "05/03/2024"})");

    QTest::newRow("day: type not an object") << "DayTemplate" << QByteArray(R"({"dayType": []})");
    // The type nested in the day is read by the same strict rules, and its text id refuses the
    // whole day.
    QTest::newRow("day: bad type") << "DayTemplate" << QByteArray(R"({"dayType": {"id": "1"}})");
    QTest::newRow("day: date as number") << "DayTemplate" << QByteArray(R"({"day": 20240305})");

    // The same thirteen keys as in the base row of a period, giving 26 table rows: one without the
    // key and one with null for each.
    for (const char* key :
        { "id_client", "id_type_periode", "start_time", "end_time", "duration", "key", "color",
            "date", "id_template", "id_list", "id_user", "prof_name", "is_public" }) {
        // For "date" the patch is {"date": "<absent>"}, the marker on which patched() erases the
        // key.
        QTest::addRow("period: %s absent", key)
            << "Period" << QByteArray("{\"" + QByteArray(key) + "\": \"<absent>\"}");
        QTest::addRow("period: %s null", key)
            << "Period" << QByteArray("{\"" + QByteArray(key) + "\": null}");
    }
    QTest::newRow("period: id as text") << "Period" << QByteArray(R"({"id": "1"})");
    QTest::newRow("period: note as number") << "Period" << QByteArray(R"({"note": 1})");
    // An empty date refuses a period, whereas day types and agenda days read it as no date; see
    // readsEmptyDatesAsNone().
    QTest::newRow("period: empty date") << "Period" << QByteArray(R"({"create_date": ""})");

    QTest::newRow("period type: name absent")
        << "TypePeriod" << QByteArray(R"({"name": "<absent>"})");
    QTest::newRow("period type: tenant absent")
        << "TypePeriod" << QByteArray(R"({"id_client": "<absent>"})");
    QTest::newRow("period type: colour as number") << "TypePeriod" << QByteArray(R"({"color": 1})");
}

void TestAgendaDays::refuses()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, patch);
    QVERIFY_THROWS_EXCEPTION(
        JsonTypeError, daysReadAndWrite(kind, patched(minimalRow(kind), patch)));
}

// The records are default-built, so the lists also prove that keys are written when their members
// hold no value. Comparing ordered lists fails on a key that is moved, added or lost.
void TestAgendaDays::writersKeepTheirKeyOrder()
{
    const QStringList base { "id", "id_client", "is_deleted", "create_date", "update_date",
        "userid_create" };
    QCOMPARE(keys(DayType().toJson()),
        base
            + QStringList({ "id_scale_day", "id_contact", "name", "color", "key", "value", "note",
                "flag", "period_time", "is_default" }));
    // Spelled out instead of built on `base`, because id_contact stands between id_client and
    // is_deleted here.
    QCOMPARE(keys(DayTemplate().toJson()),
        QStringList({ "id", "id_client", "id_contact", "is_deleted", "create_date", "update_date",
            "userid_create", "id_day", "day", "author", "day_message", "color", "key", "value" }));
    QCOMPARE(keys(Period().toJson()),
        base
            + QStringList({ "id_type_periode", "start_time", "end_time", "duration", "note",
                "color", "key", "value", "id_day", "date", "id_template", "id_list", "id_user",
                "prof_name", "is_public" }));
    QCOMPARE(keys(TypePeriod().toJson()),
        base
            + QStringList({ "name", "note", "color", "disable_rdv", "key", "value", "is_default",
                "is_public" }));
    // A day type that was never read: its user is 0, as after a read, but its note is null and not
    // an empty text.
    const DayType built;
    QCOMPARE(built.useridCreate, 0);
    QCOMPARE(text(built.toJson().at("note")), QByteArray("null"));
}

void TestAgendaDays::readsEmptyDatesAsNone()
{
    // One date is empty and the other filled, then the roles are swapped below, so a reader that
    // mixed the two up or dropped both would be caught.
    const DayTemplate noUpdate = DayTemplate::fromJson(
        parse(R"({"create_date": "2024-03-05T09:00:00", "update_date": ""})"));
    // The text names no zone, so the expected value is built in local time.
    QCOMPARE(noUpdate.createDate, QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    QVERIFY(!noUpdate.updateDate);
    const DayTemplate noCreate = DayTemplate::fromJson(
        parse(R"({"create_date": "", "update_date": "2024-03-05T09:00:00"})"));
    QVERIFY(!noCreate.createDate);
    QCOMPARE(noCreate.updateDate, QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    const DayType dayType = DayType::fromJson(parse(R"({"create_date": "", "update_date": null})"));
    QVERIFY(!dayType.createDate);
    QVERIFY(!dayType.updateDate);
}

void TestAgendaDays::readsADayWithItsTypeAppointmentsAndPeriods()
{
    // Covers a null list, a list that is absent and a missing type in one row.
    const DayTemplate bare = DayTemplate::fromJson(parse(R"({"lstRdv": null})"));
    QVERIFY(!bare.dayType);
    QVERIFY(bare.lstRdv.isEmpty());
    QVERIFY(bare.lstPeriod.isEmpty());

    // The two times differ so that the check on lstRdv[1] also proves the order of the list. The
    // type has no period_time, and the 30 expected below is the default applied inside a nested
    // object.
    Json row = parse(R"({"id": 1, "day": "2024-03-05", "dayType": {"name": "Clinique"},
        "lstRdv": [{"id_client": 3, "time": 30}, {"id_client": 3, "time": 15}]})");
    row["lstPeriod"] = Json::array({ minimalRow("Period") });
    const DayTemplate day = DayTemplate::fromJson(row);
    QCOMPARE(day.dayType->name, QString("Clinique"));
    QCOMPARE(day.dayType->periodTime, 30);
    QCOMPARE(day.lstRdv.size(), 2);
    QCOMPARE(day.lstRdv[1].time, 15);
    QCOMPARE(day.lstPeriod.size(), 1);
    QCOMPARE(day.lstPeriod[0].name, QString("Pause"));
    // The type and both lists are read with the day but are not part of what it writes, so a day
    // does not survive a round trip whole.
    const Json out = day.toJson();
    for (const char* key : { "dayType", "lstRdv", "lstPeriod" })
        QVERIFY(!out.contains(key));
}

void TestAgendaDays::periodRoundTrips()
{
    // One date has milliseconds and no zone, the other ends in Z, so the round trip has to keep
    // both the fraction and the UTC mark.
    Period period = Period::fromJson(patched(minimalRow("Period"),
        R"({"id": 5, "create_date": "2024-03-05T09:00:00.250", "update_date": "2024-03-05T08:00:00Z",
            "userid_create": 2, "note": "n", "value": "1", "id_day": 4})"));
    const Period copy = Period::fromJson(period.toJson());
    QCOMPARE(text(copy.toJson()), text(period.toJson()));
    QCOMPARE(copy.createDate, period.createDate);
    QCOMPARE(copy.updateDate, period.updateDate);
    // Two QDateTime values are equal when they mean the same instant, even in different zones, so
    // the UTC mark needs its own check.
    QCOMPARE(copy.updateDate->timeSpec(), Qt::UTC);

    // With just two members set, the writer must still give a non-null value under each key the
    // reader requires; otherwise fromJson would throw here.
    Period built;
    built.idClient = 3;
    built.name = QStringLiteral("Pause");
    const Period rebuilt = Period::fromJson(built.toJson());
    QCOMPARE(text(rebuilt.toJson()), text(built.toJson()));
}

void TestAgendaDays::displayNamesAndMembers()
{
    // Members are looked up by their C++ names: "isDefault" here, "is_default" in the JSON.
    const DayType dayType = DayType::fromJson(
        parse(R"({"name": "Clinique", "color": "#00FF00", "is_default": 1, "note": "n"})"));
    QCOMPARE(dayType.getFullname(), QString("Clinique"));
    QCOMPARE(dayType.member("color").toString(), QString("#00FF00"));
    QCOMPARE(dayType.member("isDefault").toInt(), 1);
    QCOMPARE(dayType.member("note").toString(), QString("n"));
    QCOMPARE(dayType.className(), QString("DayType"));

    // Not const, as its type is set further down. A day has no name of its own: getFullname() is
    // empty until dayType is there, then gives the type's name.
    DayTemplate day = DayTemplate::fromJson(parse(R"({"color": "#0000FF"})"));
    QCOMPARE(day.getFullname(), QString());
    QCOMPARE(day.member("color").toString(), QString("#0000FF"));
    day.dayType = dayType;
    QCOMPARE(day.getFullname(), QString("Clinique"));
    QCOMPARE(day.className(), QString("DayTemplate"));

    const Period period = Period::fromJson(minimalRow("Period"));
    QCOMPARE(period.getFullname(), QString("Pause"));
    QCOMPARE(period.member("name").toString(), QString("Pause"));
    QCOMPARE(period.member("date").toString(), QString("2024-03-05"));
    // The base row has no note, and an absent value comes back as an invalid QVariant.
    QVERIFY(!period.member("note").isValid());
    QCOMPARE(period.className(), QString("Period"));

    const TypePeriod type = TypePeriod::fromJson(minimalRow("TypePeriod"));
    QCOMPARE(type.getFullname(), QString("Pause"));
    QCOMPARE(type.member("key").toString(), QString());
    QVERIFY(!type.member("isDefault").isValid());
    QCOMPARE(type.className(), QString("TypePeriod"));
}

AUMIRA_TEST(TestAgendaDays)
#include "tst_agenda_days.moc"
