/*
 * Checks how addresses, communications, extra information and product lines are read, written and
 * copied. The tables name the record kind as text, and readAndProbe or readAndWrite picks the
 * matching type, so one test body serves the four kinds. The filled rows below feed the key order,
 * round trip and copy tests alike, so a change to one of them touches all three. Small inline rows
 * cover the reading rules, where the product line differs from the other three kinds.
 */
#include "data/models/address.h"
#include "data/models/communication.h"
#include "data/models/extra_info.h"
#include "data/models/item_resource.h"
#include "record_probe.h"
#include "test_registry.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace RecordProbe;

namespace {

// One fully filled row of each kind, as the server sends it.
const QByteArray fullAddress = R"({"id":4,"id_client":2,"is_deleted":0,
    "create_date":"2024-05-01 10:00:00","update_date":"2024-05-02 11:30:00","userid_create":9,
    "id_type":1,"name_resource_associed":"Dupont","street":"1 rue Haute","apartment":"B",
    "floor":"2","postal_code":"1000","city":"Lyon","province":"Rhône","country":"France",
    "ordre":0,"note":"n","key":"k","value":"v","color":"#112233","resource":"person",
    "id_resource":17})";
// The deletion flag is 1 here and 0 in the other rows, so the round trip covers both values. The
// zeros in id_user and priority must come back as 0, not as null.
const QByteArray fullCommunication = R"({"id":5,"id_client":2,"is_deleted":1,
    "create_date":"2024-05-01 10:00:00","update_date":"2024-05-02 11:30:00","userid_create":9,
    "id_resource":17,"resource":"person","id_user":0,"note":"bureau","key":"phone",
    "value":"+33 1 23","priority":0,"ordre":2,"resource_name":"Dupont, Jean","isnot_modifiable":0})";
// The date is a bare day because that is how this record writes it; with a time added, the text
// comparison in roundTrip() would fail.
const QByteArray fullExtraInfo = R"({"id":6,"id_client":2,"is_deleted":0,
    "create_date":"2024-05-01 10:00:00","update_date":"2024-05-02 11:30:00","userid_create":9,
    "id_resource":17,"resource":"ex_person","description":"Allergie","value":"pollen",
    "note":"n","date":"2024-03-07","isnot_modifiable":0,"ordre":1,"share":1,
    "resource_name":"Dupont, Jean"})";
// Values are already in the writer's form, since roundTrip() compares text. Amounts are written as
// floating-point numbers, so the total must be 91.0, as a plain 91 would not match. The end date
// likewise needs its T and three millisecond digits.
const QByteArray fullItemResource = R"({"id":7,"id_client":2,"is_deleted":0,
    "create_date":"2024-05-01 10:00:00","update_date":"2024-05-02 11:30:00","userid_create":9,
    "id_item":30,"resource":"person","id_resource":17,"category":"c","resource_name":"Dupont",
    "item_name":"Séance","quantity":2,"price":45.5,"type":"service",
    "end_date":"2024-06-01T09:00:00.250","company":"Acme","tickler":1,"taxe":0.2,
    "description":"d","id_bill":12,"account":"706","total":91.0,
    "lstExtraInfo":[{"id":8,"id_client":2,"description":"lot","value":"A12",
    "create_date":"2024-05-01 10:00:00","update_date":"2024-05-01 10:00:00"}]})";
} // namespace

// Reading, key order and round trips are table-driven; copies() is not, because copyWith takes
// different fields for each record type.
class TestChildRecords : public QObject
{
    Q_OBJECT

private slots:
    void readRules_data();
    void readRules();
    void writerKeys_data();
    void writerKeys();
    void roundTrip_data();
    void roundTrip();
    void copies();
};

// A probe that starts with a dot looks at the record after reading, and any other probe looks at
// that key in the written JSON. Written values are compared as JSON text, so strings carry quotes
// and an empty value reads null. The constants absentMember and fails stand for an empty member
// and a refused read.
void TestChildRecords::readRules_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");

    // Addresses, communications and extra information share the strict base rule.
    QTest::newRow("address without id reads none")
        << "Address" << QByteArray("{}") << ".id" << absentMember;
    // Together with the row above, this shows that the record keeps a missing id as unset and that
    // the 0 appears in the written form.
    QTest::newRow("address without id writes 0") << "Address" << QByteArray("{}") << "id"
                                                 << "0";
    QTest::newRow("address id as text")
        << "Address" << QByteArray(R"({"id":"4"})") << ".id" << fails;
    // A null tenant falls back to 0 here, while the case readers refuse it.
    QTest::newRow("address null tenant and deleted")
        << "Address" << QByteArray(R"({"id_client":null})") << ".idClient"
        << "0";
    QTest::newRow("address absent deleted") << "Address" << QByteArray("{}") << ".isDeleted"
                                            << "0";
    // A value of the wrong type refuses the whole record; it is not dropped as a single field.
    QTest::newRow("address street as number")
        << "Address" << QByteArray(R"({"street":5})") << ".street" << fails;
    QTest::newRow("address order as text")
        << "Address" << QByteArray(R"({"ordre":"3"})") << "ordre" << fails;
    // The fraction is lost, so 10:00:00.123 becomes 10:00:00.000. The product line keeps it, as a
    // later row shows.
    QTest::newRow("address date cut at the dot")
        << "Address" << QByteArray(R"({"create_date":"2024-05-01 10:00:00.123"})") << ".createDate"
        << "2024-05-01T10:00:00.000";
    // Dates are the lenient part of this reader: a number or unreadable text leaves the member
    // empty, and the rest of the record is still read.
    QTest::newRow("address date as number")
        << "Address" << QByteArray(R"({"create_date":20240501})") << ".createDate" << absentMember;
    QTest::newRow("address date not a date")
        << "Address" << QByteArray(R"({"update_date":"soon"})") << ".updateDate" << absentMember;
    QTest::newRow("address name") << "Address"
                                  << QByteArray(R"({"street":"1 rue Haute","city":"Lyon"})")
                                  << ".getFullname"
                                  << "1 rue Haute, Lyon";
    // The separator is added even when a part is missing, so an address with neither street nor
    // city is named ", " and not an empty string.
    QTest::newRow("address name without city")
        << "Address" << QByteArray(R"({"street":"1 rue Haute"})") << ".getFullname"
        << "1 rue Haute, ";
    QTest::newRow("address name without both") << "Address" << QByteArray("{}") << ".getFullname"
                                               << ", ";

    // Digits inside a string are not converted: "12" is refused while 12 is accepted.
    QTest::newRow("communication user as digits")
        << "Communication" << QByteArray(R"({"id_user":"12"})") << "id_user" << fails;
    QTest::newRow("communication user")
        << "Communication" << QByteArray(R"({"id_user":12})") << "id_user"
        << "12";
    // An empty note is written as an explicit null, and its key stays in the output.
    QTest::newRow("communication null note")
        << "Communication" << QByteArray(R"({"note":null})") << "note"
        << "null";
    // The display name is the value itself; the key that says what sort of value it is does not
    // appear in it.
    QTest::newRow("communication name")
        << "Communication" << QByteArray(R"({"key":"email","value":"a@b.fr"})") << ".getFullname"
        << "a@b.fr";
    QTest::newRow("communication name without value")
        << "Communication" << QByteArray("{}") << ".getFullname"
        << "";

    // Writing cuts the date down to its day, so a time of day sent by the server does not come
    // back.
    QTest::newRow("extra date written as a day")
        << "ExtraInfo" << QByteArray(R"({"date":"2024-03-07T00:00:00"})") << "date"
        << "\"2024-03-07\"";
    QTest::newRow("extra empty date") << "ExtraInfo" << QByteArray(R"({"date":""})") << "date"
                                      << "null";
    QTest::newRow("extra date as number")
        << "ExtraInfo" << QByteArray(R"({"date":20240307})") << ".date" << absentMember;
    QTest::newRow("extra share as text")
        << "ExtraInfo" << QByteArray(R"({"share":"1"})") << "share" << fails;
    // The description comes first, the value stands in when there is none, and with neither the
    // name is empty.
    QTest::newRow("extra name") << "ExtraInfo"
                                << QByteArray(R"({"description":"Allergie","value":"pollen"})")
                                << ".getFullname"
                                << "Allergie";
    QTest::newRow("extra name from value")
        << "ExtraInfo" << QByteArray(R"({"value":"pollen"})") << ".getFullname"
        << "pollen";
    QTest::newRow("extra name without both") << "ExtraInfo" << QByteArray("{}") << ".getFullname"
                                             << "";

    // Product lines read leniently.
    QTest::newRow("line without id") << "ItemResource" << QByteArray("{}") << ".id"
                                     << "0";
    // The leniency is decided field by field: a missing id reads as 0, but an id sent as text
    // still refuses the record.
    QTest::newRow("line id as text")
        << "ItemResource" << QByteArray(R"({"id":"7"})") << ".id" << fails;
    QTest::newRow("line null creator")
        << "ItemResource" << QByteArray(R"({"userid_create":null})") << ".useridCreate"
        << "0";
    QTest::newRow("line quantity as text")
        << "ItemResource" << QByteArray(R"({"quantity":"2"})") << "quantity" << fails;
    // Amounts may arrive as text, unlike the quantity above. The spaces around " 12.50 " are
    // ignored and the number is written as 12.5.
    QTest::newRow("line price text with point")
        << "ItemResource" << QByteArray(R"({"price":" 12.50 "})") << "price"
        << "12.5";
    // Signs and exponents are understood: -1.5 times 10 to the power of 2 is -150.0.
    QTest::newRow("line price text with exponent")
        << "ItemResource" << QByteArray(R"({"price":"-1.5e2"})") << "price"
        << "-150.0";
    // Text that is no number empties the amount without refusing the line. The decimal comma and
    // the boolean in the next rows end the same way.
    QTest::newRow("line price of letters")
        << "ItemResource" << QByteArray(R"({"price":"abc"})") << "price"
        << "null";
    QTest::newRow("line price with comma")
        << "ItemResource" << QByteArray(R"({"total":"12,50"})") << "total"
        << "null";
    QTest::newRow("line price boolean")
        << "ItemResource" << QByteArray(R"({"taxe":true})") << "taxe"
        << "null";
    // A whole number is stored as a double, so 12 is written as 12.0.
    QTest::newRow("line price whole number")
        << "ItemResource" << QByteArray(R"({"price":12})") << "price"
        << "12.0";
    QTest::newRow("line date keeps milliseconds")
        << "ItemResource" << QByteArray(R"({"create_date":"2024-05-01 10:00:00.123"})")
        << ".createDate"
        << "2024-05-01T10:00:00.123";
    // The whole text has to be a date; a valid beginning followed by other words is not enough.
    QTest::newRow("line date not a date")
        << "ItemResource" << QByteArray(R"({"create_date":"2024-05-01 or so"})") << ".createDate"
        << absentMember;
    // The UTC marker must survive the round trip, since losing the Z would turn the moment into a
    // local time.
    QTest::newRow("line end date in UTC")
        << "ItemResource" << QByteArray(R"({"end_date":"2024-05-01T10:00:00Z"})") << "end_date"
        << "\"2024-05-01T10:00:00.000Z\"";
    QTest::newRow("line end date as number")
        << "ItemResource" << QByteArray(R"({"end_date":5})") << "end_date"
        << "null";
    // No list and an empty list are kept apart: a missing list is written as null, and the next
    // row's [] stays [].
    QTest::newRow("line without extra list") << "ItemResource" << QByteArray("{}") << "lstExtraInfo"
                                             << "null";
    QTest::newRow("line with empty extra list")
        << "ItemResource" << QByteArray(R"({"lstExtraInfo":[]})") << "lstExtraInfo"
        << "[]";
    // An element that is not an object is skipped, and the list itself remains, now empty.
    QTest::newRow("line extra list of numbers left out")
        << "ItemResource" << QByteArray(R"({"lstExtraInfo":[1]})") << "lstExtraInfo"
        << "[]";
    // Text that looks like a list is not parsed as one, so the result is null and not [].
    QTest::newRow("line extra list as text read as none")
        << "ItemResource" << QByteArray(R"({"lstExtraInfo":"[]"})") << "lstExtraInfo"
        << "null";
    // The inner reader refuses a number as value, and that refusal drops the one element while the
    // product line is still read.
    QTest::newRow("line extra that does not read left out")
        << "ItemResource" << QByteArray(R"({"lstExtraInfo":[{"value":3}]})") << "lstExtraInfo"
        << "[]";
    // The item name wins over the owner's name, which is used when there is no item name.
    QTest::newRow("line name") << "ItemResource"
                               << QByteArray(R"({"item_name":"Séance","resource_name":"Dupont"})")
                               << ".getFullname"
                               << "Séance";
    QTest::newRow("line name from owner")
        << "ItemResource" << QByteArray(R"({"resource_name":"Dupont"})") << ".getFullname"
        << "Dupont";
    QTest::newRow("line name without both") << "ItemResource" << QByteArray("{}") << ".getFullname"
                                            << "";
}

void TestChildRecords::readRules()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, json);
    QFETCH(QString, probe);
    QFETCH(QString, expected);
    // A refused read also comes back as a value to compare, so this one check covers successes and
    // failures.
    QCOMPARE(readAndProbe(kind, json, probe), expected);
}

void TestChildRecords::writerKeys_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("ownKeys");

    QTest::newRow("address") << "Address" << fullAddress
                             << QStringList { "id_type", "name_resource_associed", "street",
                                    "apartment", "floor", "postal_code", "city", "province",
                                    "country", "ordre", "note", "key", "value", "color", "resource",
                                    "id_resource" };
    QTest::newRow("communication")
        << "Communication" << fullCommunication
        << QStringList { "id_resource", "resource", "id_user", "note", "key", "value", "priority",
               "ordre", "resource_name", "isnot_modifiable" };
    QTest::newRow("extra information")
        << "ExtraInfo" << fullExtraInfo
        << QStringList { "id_resource", "resource", "description", "value", "note", "date",
               "isnot_modifiable", "ordre", "share", "resource_name" };
    QTest::newRow("product line") << "ItemResource" << fullItemResource
                                  << QStringList { "id_item", "resource", "id_resource", "category",
                                         "resource_name", "item_name", "quantity", "price", "type",
                                         "end_date", "company", "tickler", "taxe", "description",
                                         "id_bill", "account", "total", "lstExtraInfo" };
    // An address with no fields set must still write its full set of keys, in the same order as a
    // filled one.
    QTest::newRow("empty address writes every key")
        << "Address" << QByteArray("{}")
        << QStringList { "id_type", "name_resource_associed", "street", "apartment", "floor",
               "postal_code", "city", "province", "country", "ordre", "note", "key", "value",
               "color", "resource", "id_resource" };
}

void TestChildRecords::writerKeys()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, json);
    QFETCH(QStringList, ownKeys);
    // The shared base keys come first, then the record's own keys. List comparison is sensitive to
    // order, so moving a key in a writer fails here.
    QCOMPARE(keysOf(readAndWrite(kind, json)), baseKeys + ownKeys);
}

void TestChildRecords::roundTrip_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("address") << "Address" << fullAddress;
    QTest::newRow("communication") << "Communication" << fullCommunication;
    QTest::newRow("extra information") << "ExtraInfo" << fullExtraInfo;
    QTest::newRow("product line") << "ItemResource" << fullItemResource;
}

void TestChildRecords::roundTrip()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, json);
    const Json written = readAndWrite(kind, json);
    // Every value the server sent comes back under its key, in the writer's form.
    const Json sent = parse(json);
    // The loop walks the keys that were sent, so keys added by the writer go unnoticed here;
    // writerKeys() is what catches those.
    for (const auto& item : sent.items()) {
        // The nested rows are sent in a different key order from the writer's, so their text would
        // differ even when the values agree.
        if (item.key() != "lstExtraInfo")
            QCOMPARE(toQString(written[item.key()].dump()), toQString(item.value().dump()));
    }
    // Reading the written form and writing it once more must change nothing. This comparison
    // includes the nested list that the loop skipped.
    const Json again = readAndWrite(kind, QByteArray::fromStdString(written.dump()));
    QCOMPARE(toQString(again.dump()), toQString(written.dump()));
}

void TestChildRecords::copies()
{
    Address address = Address::fromJson(parse(fullAddress));
    // Fields passed as nullopt end up empty, while updateDate and country, which are left out,
    // keep their values. Designated initialisers must also follow the order in which the fields
    // are declared.
    const Address moved = address.copyWith({ .city = std::nullopt,
        .note = QStringLiteral("new"),
        .postalCode = QStringLiteral("2000"),
        .province = std::nullopt,
        .street = std::nullopt });
    QVERIFY(!moved.city && !moved.province && !moved.street);
    QCOMPARE(moved.note, QStringLiteral("new"));
    QCOMPARE(moved.updateDate, address.updateDate);
    QCOMPARE(moved.country, address.country);
    const QDateTime later(QDate(2025, 1, 2), QTime(3, 4, 5));
    // An update date that is passed replaces the old one, where leaving it out kept it above.
    QCOMPARE(address.copyWith({ .updateDate = later }).updateDate, later);

    const Communication phone = Communication::fromJson(parse(fullCommunication));
    const Communication edited = phone.copyWith({ .value = QStringLiteral("+33 9") });
    QCOMPARE(edited.key, phone.key);
    QCOMPARE(edited.resourceName, phone.resourceName);
    QCOMPARE(edited.value, QStringLiteral("+33 9"));
    // Leaving out the note or the update date clears it on a communication, although the key and
    // the resource name are kept. A caller who wants to keep them has to pass them again.
    QVERIFY(!edited.note && !edited.updateDate);
    QCOMPARE(phone.copyWith({ .key = QStringLiteral("fax") }).key, QStringLiteral("fax"));

    const ExtraInfo info = ExtraInfo::fromJson(parse(fullExtraInfo));
    // Extra information behaves differently from a communication: an empty argument list gives a
    // copy whose written form is identical.
    const ExtraInfo kept = info.copyWith({});
    QCOMPARE(toQString(kept.toJson().dump()), toQString(info.toJson().dump()));
    const ExtraInfo moved_ = info.copyWith({ .idClient = 8, .idResource = 40 });
    QCOMPARE(moved_.idClient, 8);
    QCOMPARE(moved_.idResource, 40);
    QCOMPARE(moved_.value, info.value);

    const ItemResource line = ItemResource::fromJson(parse(fullItemResource));
    const ItemResource repriced
        = line.copyWith({ .quantity = 3, .price = 10.0, .total = 30.0, .tickler = 0 });
    QCOMPARE(repriced.total, 30.0);
    // On a product line, the description, the nested list and the update date are cleared when
    // left out, while the item id and both names carry over.
    QVERIFY(!repriced.description && !repriced.lstExtraInfo && !repriced.updateDate);
    QCOMPARE(repriced.idItem, line.idItem);
    QCOMPARE(repriced.itemName, line.itemName);
    QCOMPARE(repriced.resourceName, line.resourceName);
    QCOMPARE(
        line.copyWith({ .itemName = QStringLiteral("Bilan") }).itemName, QStringLiteral("Bilan"));
}

AUMIRA_TEST(TestChildRecords)
#include "tst_child_records.moc"
