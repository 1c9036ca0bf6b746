/*
 * Checks how ServerSetting and SoftwareVersion read JSON rows, and what they write back. Rows
 * parsed from literals go to fromJson and the members are then compared; a value of a refused type
 * has to surface as JsonTypeError. Written values are compared as dumped text, so that type and
 * format count as well as value. The two types differ: ServerSetting writes its whole key list
 * even when nothing was read, while SoftwareVersion writes an empty object.
 */
#include "test_registry.h"

#include "data/models/read_errors.h"
#include "data/models/server_setting.h"
#include "data/models/software_version.h"

#include <QTest>

#include <nlohmann/json.hpp>

namespace {
Json parseSetting(const char* text)
{
    return Json::parse(text);
}

// A JSON value as its text, for comparisons.
QString dumped(const Json& value)
{
    // Text tells 0 from 0.0, which the == of nlohmann takes as equal.
    return toQString(value.dump());
}
} // namespace

class ServerSettingTest : public QObject
{
    Q_OBJECT
private slots:
    void emptyObjectGivesDefaultsAndWritesTwentyNulls()
    {
        const ServerSetting s = ServerSetting::fromJson(Json::object());
        QVERIFY(!s.id && !s.idUser && !s.name && !s.text && !s.bytes && !s.createDate);
        QCOMPARE(s.idClient, 0);
        QCOMPARE(s.isDeleted, std::optional<int>(0));
        QCOMPARE(s.isnotModifiable, 0);
        QCOMPARE(s.getFullname(), QString());

        const Json json = s.toJson();
        std::vector<std::string> keys;
        // The order counts too: the expected list is not alphabetical, so the writer's insertion
        // order has to survive in Json.
        for (const auto& [key, value] : json.items())
            keys.push_back(key);
        const std::vector<std::string> expected { "id", "id_client", "id_user", "name", "resource",
            "resource_name", "id_resource", "key", "value", "date", "text", "note", "ordre",
            "isnot_modifiable", "is_deleted", "userid_create", "create_date", "update_date",
            "bytes", "path" };
        QCOMPARE(keys, expected);
        // The lookup is on a const Json, where nlohmann leaves a missing key undefined; the
        // comparison of keys above ends the test first if one is lacking.
        for (const char* key : { "id", "id_user", "name", "date", "text", "bytes", "path" })
            QVERIFY2(json[key].is_null(), key);
        QCOMPARE(dumped(json["id_client"]), dumped(Json(0)));
        QCOMPARE(dumped(json["isnot_modifiable"]), dumped(Json(0)));
        QCOMPARE(dumped(json["is_deleted"]), dumped(Json(0)));
    }

    void readsAndRejects_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("fails");
        QTest::newRow("id_client as text") << R"({"id_client":"12"})" << true;
        // Null is accepted where a text holding a number is refused.
        QTest::newRow("id_client null") << R"({"id_client":null})" << false;
        QTest::newRow("name as number") << R"({"name":5})" << true;
        QTest::newRow("date with a space") << R"({"create_date":"2024-03-18 14:03:07"})" << false;
        QTest::newRow("date with T and zone")
            << R"({"create_date":"2024-03-18T14:03:07.000Z"})" << false;
        QTest::newRow("day-first date") << R"({"update_date":"18/03/2024"})" << true;
        QTest::newRow("date as number") << R"({"date":20240318})" << true;
        QTest::newRow("invalid Base64") << R"({"bytes":"@@@"})" << true;
        QTest::newRow("bytes as object") << R"({"bytes":{}})" << true;
        QTest::newRow("bytes list with a text") << R"({"bytes":[1,"2"]})" << true;
    }
    void readsAndRejects()
    {
        QFETCH(QString, json);
        QFETCH(bool, fails);
        bool threw = false;
        try {
            // Only JsonTypeError counts as a refusal; a syntax error in a table row would leave
            // the test as another exception.
            ServerSetting::fromJson(Json::parse(json.toStdString()));
        } catch (const JsonTypeError&) {
            threw = true;
        }
        QCOMPARE(threw, fails);
    }

    void readsBytesFromBase64OrNumbers()
    {
        // Line breaks inside the Base64 text are skipped: SGVs gives Hel and bG8= gives lo.
        const ServerSetting fromText
            = ServerSetting::fromJson(parseSetting(R"({"bytes":"SGVs\nbG8=\r\n"})"));
        QCOMPARE(fromText.bytes, std::optional<QByteArray>("Hello"));
        // Numbers are taken modulo 256: 321 - 256 is 65, the letter A. Bytes read from a list are
        // written back as Base64 text.
        const ServerSetting fromList
            = ServerSetting::fromJson(parseSetting(R"({"bytes":[72,105,321]})"));
        QCOMPARE(fromList.bytes, std::optional<QByteArray>("HiA"));
        QCOMPARE(dumped(fromList.toJson()["bytes"]), dumped(Json("SGlB")));
    }

    void writesDatesAsLocalIsoWithoutZone()
    {
        ServerSetting s;
        s.createDate = QDateTime(QDate(2024, 3, 18), QTime(14, 3, 7));
        // Noon UTC becomes local time before it is written. The expected text is computed with
        // toLocalTime, so the test holds in whichever time zone it runs.
        const QDateTime utc(QDate(2024, 3, 18), QTime(12, 0), Qt::UTC);
        s.updateDate = utc;
        const Json json = s.toJson();
        QCOMPARE(dumped(json["create_date"]), dumped(Json("2024-03-18T14:03:07.000")));
        const QString expectedUpdate
            = utc.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
        QCOMPARE(dumped(json["update_date"]), dumped(Json(expectedUpdate.toStdString())));
    }

    void copyWithKeepsFieldsAndAlwaysTakesTheUpdateDate()
    {
        ServerSetting s(7, 3, 9, QStringLiteral("properties"), QStringLiteral("{}"));
        s.name = QStringLiteral("Préférences de anna");
        s.path = QStringLiteral("/tmp/properties.json");
        s.updateDate = QDateTime::currentDateTime();

        // nullopt clears the update date instead of meaning that the old one is kept, while fields
        // not named in the second argument stay as they were.
        const ServerSetting cleared = s.copyWith(std::nullopt);
        QCOMPARE(cleared.id, std::optional<int>(7));
        QCOMPARE(cleared.name, s.name);
        QCOMPARE(cleared.text, s.text);
        QCOMPARE(cleared.path, s.path);
        QVERIFY(!cleared.updateDate);

        const QDateTime when(QDate(2024, 1, 2), QTime(3, 4, 5));
        // Fields left out of the braces keep their value: idClient becomes 11, and idUser is still
        // the 9 given to the constructor.
        const ServerSetting changed
            = s.copyWith(when, { .idClient = 11, .text = QStringLiteral("{\"a\":\"b\"}") });
        QCOMPARE(changed.updateDate, std::optional<QDateTime>(when));
        QCOMPARE(changed.idClient, 11);
        QCOMPARE(changed.idUser, std::optional<int>(9));
        QCOMPARE(changed.text, std::optional<QString>(QStringLiteral("{\"a\":\"b\"}")));
    }
};

class SoftwareVersionTest : public QObject
{
    Q_OBJECT
private slots:
    void readsVersionRow()
    {
        const SoftwareVersion v = SoftwareVersion::fromJson(parseSetting(
            R"({"id":4,"version":"2.1.0","value":"setup-2.1.0.exe",
                "shortname":null,"start_date":"2024-01-01",
                "create_date":"2024-03-18 14:03:07.123","update_date":"not a date"})"));
        QCOMPARE(v.id, std::optional<int>(4));
        QCOMPARE(v.idClient, 0);
        QCOMPARE(v.isDeleted, std::optional<int>(0));
        QCOMPARE(v.version, std::optional<QString>(QStringLiteral("2.1.0")));
        // A space is accepted in place of the T, and the .123 is dropped: the value equals
        // 14:03:07 with no milliseconds.
        QCOMPARE(
            v.createDate, std::optional<QDateTime>(QDateTime(QDate(2024, 3, 18), QTime(14, 3, 7))));
        // A text that is no date is read as absent here, where ServerSetting refuses 18/03/2024.
        QVERIFY(!v.updateDate);
        QCOMPARE(v.getFullname(), QString());
        QCOMPARE(dumped(v.toJson()), QStringLiteral("{}"));
    }

    void rejectsWrongTypes_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("start_date as number") << R"({"start_date":20240101})";
        QTest::newRow("shortname as number") << R"({"shortname":1})";
        QTest::newRow("version as number") << R"({"version":2})";
        QTest::newRow("id as text") << R"({"id":"4"})";
    }
    void rejectsWrongTypes()
    {
        QFETCH(QString, json);
        QVERIFY_THROWS_EXCEPTION(
            JsonTypeError, SoftwareVersion::fromJson(Json::parse(json.toStdString())));
    }
};

AUMIRA_TEST(ServerSettingTest)
AUMIRA_TEST(SoftwareVersionTest)

#include "tst_server_setting.moc"
