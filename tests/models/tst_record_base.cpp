/*
 * Fixes the rules that the records build on: what the base writer gives for absent values, how the
 * response envelope is read, and what each reader in JsonRead accepts. Two tiny records defined
 * here exercise the base writer without any real model. The reader tests apply several readers to
 * the same input, so the differences between strict, optional, defaulted and lenient reading show
 * side by side. A refusal is a JsonTypeError throughout.
 */
#include "data/models/json_readers.h"
#include "data/models/mother_object.h"
#include "data/models/response.h"
#include "test_registry.h"

#include <QRegularExpression>
#include <QTest>

#include <nlohmann/json.hpp>

namespace {
// The smallest concrete record: only the base keys.
class PlainRecord : public MotherObject
{
public:
    // The writer tests need only a class that can be created; the two texts are fixed and take no
    // part in the JSON.
    QString getFullname() const override { return QStringLiteral("plain"); }
    QString className() const override { return QStringLiteral("PlainRecord"); }
};

// A record whose writer sets "id" again and adds a key of its own.
class NamedRecord : public PlainRecord
{
public:
    Json toJson() const override
    {
        // Takes the base keys first and changes them after, the pattern for a record that extends
        // the base writer. Setting name appends a key, while setting id replaces the value and
        // leaves the key first.
        Json json = MotherObject::toJson();
        json["name"] = "n";
        json["id"] = nullptr;
        return json;
    }
};

// Lists the top-level keys in the order the object stores them, which is what makes the order
// checks possible. With a JSON type that sorts its keys, create_date would come first.
QStringList baseKeysOf(const Json& json)
{
    QStringList keys;
    for (const auto& item : json.items())
        keys << toQString(item.key());
    return keys;
}

const QStringList recordBaseKeys
    = { "id", "id_client", "is_deleted", "create_date", "update_date", "userid_create" };
} // namespace

class TestRecordBase : public QObject
{
    Q_OBJECT

private slots:
    void baseWriterFillsAbsentValues();
    void baseWriterFormatsDates();
    void rewrittenKeyKeepsItsPlace();
    void readsEnvelope_data();
    void readsEnvelope();
    void integerRules_data();
    void integerRules();
    void textAndDateRules();
    void recordListRule();
};

void TestRecordBase::baseWriterFillsAbsentValues()
{
    PlainRecord record;
    record.idClient = 7;
    const Json json = record.toJson();
    QCOMPARE(baseKeysOf(json), recordBaseKeys);
    // Absent values are not treated alike: a missing id is written as 0, but a missing is_deleted
    // or userid_create as null.
    QVERIFY(json["id"] == 0);
    QVERIFY(json["id_client"] == 7);
    QVERIFY(json["is_deleted"].is_null());
    QVERIFY(json["userid_create"].is_null());
    // Dates that were never set are still written as a full date and time, not as null. Their
    // value is not fixed by the test, so only the shape is checked.
    const QRegularExpression stamp(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$)"));
    QVERIFY(stamp.match(toQString(json["create_date"].get<std::string>())).hasMatch());
    QVERIFY(stamp.match(toQString(json["update_date"].get<std::string>())).hasMatch());
}

void TestRecordBase::baseWriterFormatsDates()
{
    PlainRecord record;
    record.id = 12;
    record.isDeleted = 1;
    record.useridCreate = 3;
    record.createDate = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3));
    record.updateDate = QDateTime(QDate(2024, 12, 31), QTime(23, 0, 0));
    const Json json = record.toJson();
    // Comparing the whole dump checks order, spacing and number form at once. The parts of a date
    // are padded, so month 3 and 9:07:03 give 03 and 09:07:03, and the id_client that was not set
    // is written as 0.
    QCOMPARE(json.dump(),
        std::string(R"({"id":12,"id_client":0,"is_deleted":1,)"
                    R"("create_date":"2024-03-05 09:07:03",)"
                    R"("update_date":"2024-12-31 23:00:00","userid_create":3})"));
}

void TestRecordBase::rewrittenKeyKeepsItsPlace()
{
    const Json json = NamedRecord().toJson();
    // A list with name at its end shows that the new key was appended, and that writing id a
    // second time neither moved nor doubled it.
    QCOMPARE(baseKeysOf(json), recordBaseKeys + QStringList { "name" });
    QVERIFY(json["id"].is_null());
}

// The data column holds the expected dump, with an empty text for no data. In rows that are not
// readable, success and data are only fillers, because the test returns before it uses them.
void TestRecordBase::readsEnvelope_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("data");
    QTest::newRow("with data") << R"({"type":"list","success":true,"message":"","data":[1,2]})"
                               << true << true << "[1,2]";
    QTest::newRow("no data") << R"({"type":"list","success":true,"message":"ok"})" << true << true
                             << "";
    // A null sent by the server is data that holds null, which differs from the row above, where
    // the key is missing and there is no data. An answer with success false is still readable.
    QTest::newRow("null data") << R"({"type":"t","success":false,"message":"m","data":null})"
                               << true << false << "null";
    // Type, success and message are required, and only data may be missing.
    QTest::newRow("no message") << R"({"type":"t","success":true})" << false << false << "";
    QTest::newRow("success as text")
        << R"({"type":"t","success":"true","message":"m"})" << false << false << "";
    QTest::newRow("null type") << R"({"type":null,"success":true,"message":"m"})" << false << false
                               << "";
    QTest::newRow("not an object") << "[]" << false << false << "";
}

void TestRecordBase::readsEnvelope()
{
    QFETCH(QString, json);
    QFETCH(bool, readable);
    QFETCH(bool, success);
    QFETCH(QString, data);
    const Json parsed = Json::parse(json.toStdString());
    if (!readable) {
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, Response::fromJson(parsed));
        return;
    }
    const Response response = Response::fromJson(parsed);
    QCOMPARE(response.success, success);
    // Checks presence before content, so an absent value and a JSON null cannot pass for each
    // other.
    QCOMPARE(response.data.has_value(), !data.isEmpty());
    if (response.data)
        QCOMPARE(toQString(response.data->dump()), data);
}

void TestRecordBase::integerRules_data()
{
    // Each rule applied to the same values: "x" means the read fails, "-" means none.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("strict");
    QTest::addColumn<QString>("optional");
    QTest::addColumn<QString>("withDefault");
    QTest::addColumn<QString>("fromText");
    QTest::newRow("integer") << "12"
                             << "12"
                             << "12"
                             << "12"
                             << "12";
    // An empty text here means that the key is left out altogether, not that its value is an empty
    // text.
    QTest::newRow("absent") << ""
                            << "x"
                            << "-"
                            << "9"
                            << "-";
    // Null counts as absent for all four readers, so the default of 9 applies to it as well.
    QTest::newRow("null") << "null"
                          << "x"
                          << "-"
                          << "9"
                          << "-";
    // Only the text reader takes digits in quotes, and it ignores the blanks around them. The
    // default does not rescue a value of the wrong type: intOr still fails.
    QTest::newRow("text digits") << R"(" 12 ")"
                                 << "x"
                                 << "x"
                                 << "x"
                                 << "12";
    QTest::newRow("signed text") << R"("-4")"
                                 << "x"
                                 << "x"
                                 << "x"
                                 << "-4";
    // The text reader also knows the 0x prefix: 1 times 16 plus 15 gives 31.
    QTest::newRow("hex text") << R"("0x1F")"
                              << "x"
                              << "x"
                              << "x"
                              << "31";
    // These readers do not cut a fraction, even one of zero, whereas the item and appointment
    // records turn an id of 12.7 into 12. The text reader gives none instead of failing.
    QTest::newRow("fraction") << "12.0"
                              << "x"
                              << "x"
                              << "x"
                              << "-";
    QTest::newRow("words") << R"("abc")"
                           << "x"
                           << "x"
                           << "x"
                           << "-";
    QTest::newRow("boolean") << "true"
                             << "x"
                             << "x"
                             << "x"
                             << "-";
}

void TestRecordBase::integerRules()
{
    QFETCH(QString, value);
    // The value is put into the JSON source as it stands, so a row has to carry its own quotes
    // when it means a text.
    const Json object
        = value.isEmpty() ? Json::object() : Json::parse("{\"k\":" + value.toStdString() + "}");
    // Turns the three possible endings into one text: the number, "-" for an empty optional, or
    // "x" for a refusal. Other exception types are not caught and would fail the test.
    const auto outcome = [](auto read) -> QString {
        try {
            const auto result = read();
            // The readers return either an int or an optional, and the branch is chosen at compile
            // time because an int cannot be dereferenced. The type compared is const int, as
            // result is declared const.
            if constexpr (std::is_same_v<decltype(result), const int>)
                return QString::number(result);
            else
                return result ? QString::number(*result) : QStringLiteral("-");
        } catch (const JsonTypeError&) {
            return QStringLiteral("x");
        }
    };
    // QTEST fetches the expected value by column name, so these names must match the columns
    // declared in integerRules_data.
    QTEST(outcome([&] { return JsonRead::strictInt(object, "k"); }), "strict");
    QTEST(outcome([&] { return JsonRead::optionalInt(object, "k"); }), "optional");
    QTEST(outcome([&] { return JsonRead::intOr(object, "k", 9); }), "withDefault");
    QTEST(outcome([&] { return JsonRead::intFromText(object, "k"); }), "fromText");
}

void TestRecordBase::textAndDateRules()
{
    const Json object = Json::parse(R"({"t":"abc","n":5,"z":null,"d":"2024-03-05T09:07:03.5Z",
                                        "s":"2024-03-05 09:07:03","bad":"18/03/2024"})");
    QCOMPARE(JsonRead::optionalText(object, "t"), QStringLiteral("abc"));
    QCOMPARE(JsonRead::optionalText(object, "z"), std::nullopt);
    // The default is for a missing key; a number where a text belongs is refused, as the next
    // check shows for optionalText.
    QCOMPARE(JsonRead::textOr(object, "missing", QStringLiteral("def")), QStringLiteral("def"));
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, JsonRead::optionalText(object, "n"));

    // Strict ISO keeps the fraction and the zone; the lenient reader drops both with the cut.
    QCOMPARE(*JsonRead::strictDate(object, "d"),
        QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3, 500), Qt::UTC));
    // The clock time stays 09:07:03 but is now taken as local time, so on a machine outside UTC it
    // is a different instant from the strict result.
    QCOMPARE(*JsonRead::lenientDate(object, "d"), QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)));
    // The lenient reader answers a number or an unknown date form with none, where the strict one
    // below throws for the same two values.
    QCOMPARE(JsonRead::lenientDate(object, "n"), std::nullopt);
    QCOMPARE(JsonRead::lenientDate(object, "bad"), std::nullopt);
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, JsonRead::strictDate(object, "bad"));
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, JsonRead::strictDate(object, "n"));
    QCOMPARE(*JsonRead::serverDateTime(object, "s"), QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)));
    // The server form takes a space between day and time, and the T form with a zone is refused.
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, JsonRead::serverDateTime(object, "d"));
    // Keeps only the day, so 09:07:03 becomes midnight.
    QCOMPARE(*JsonRead::serverDate(object, "s"), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
}

void TestRecordBase::recordListRule()
{
    // The element reader signals a bad element by throwing, and recordList turns that into a
    // dropped element instead of letting it end the read.
    const auto readId = [](const Json& element) { return JsonRead::strictInt(element, "id"); };
    const Json object = Json::parse(
        R"({"ok":[{"id":1},{"id":2}],"none":null,"scalar":3,"mixed":[{"id":1},4],"bad":[{"id":"1"}]})");
    QCOMPARE(JsonRead::recordList<int>(object, "ok", readId), QList<int>({ 1, 2 }));
    QCOMPARE(JsonRead::recordList<int>(object, "none", readId), std::nullopt);
    QCOMPARE(JsonRead::recordList<int>(object, "missing", readId), std::nullopt);
    // A value that is not a list gives none, like a null or a missing key, and does not throw.
    QCOMPARE(JsonRead::recordList<int>(object, "scalar", readId), std::nullopt);
    // The elements that do not read are left out and noted in the report alive.
    ReadReport report;
    QCOMPARE(JsonRead::recordList<int>(object, "mixed", readId), QList<int>({ 1 }));
    // When every element is dropped the result is an empty list, not none, so a caller can still
    // see that a list was sent.
    QCOMPARE(JsonRead::recordList<int>(object, "bad", readId), QList<int>());
    // One entry per dropped element: the 4 from mixed and the object from bad. The report has to
    // exist before these two reads to receive them, and the entries keep the order of the reads.
    QCOMPARE(report.dropped().size(), 2);
    QCOMPARE(report.dropped()[0].table, QStringLiteral("mixed"));
    QCOMPARE(report.dropped()[1].table, QStringLiteral("bad"));
    // The entry names the element by its id even though that id is what made it unreadable, since
    // it was a text and not an integer.
    QCOMPARE(report.dropped()[1].id, QStringLiteral("1"));
}

AUMIRA_TEST(TestRecordBase)
#include "tst_record_base.moc"
