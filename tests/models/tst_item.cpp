/*
 * Pins how a product record is read from JSON and written back. Single-field rules go through
 * readAndProbe as data rows, while the key-order and round-trip tests run whole objects through
 * readAndWrite. The rules differ by field: an unreadable price turns into null, an unreadable id
 * or quantity refuses the record, and a warranty also takes digits held in a text. The tests share
 * only constant input, so their order does not matter.
 */
#include "data/models/item.h"
#include "record_probe.h"
#include "test_registry.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace RecordProbe;

namespace {
// Holds a value for each key the writer gives, with the list fields covering null, empty and
// filled. roundTrip compares it as dumped text, so values must stand in the form that is written:
// 10.0 and not 10, and dates with a space between day and time.
const QByteArray fullItem = R"({"id":30,"id_client":2,"is_deleted":0,
    "create_date":"2024-05-01 10:00:00","update_date":"2024-05-02 11:30:00","userid_create":9,
    "lstExtraInfo":[{"id":6,"id_client":2,"description":"Lot","value":"A12",
    "create_date":"2024-05-01 10:00:00","update_date":"2024-05-01 10:00:00"}],
    "lstCommunication":null,"lstAddress":[],"lstItemResource":null,
    "id_local":1,"id_compartment":2,"id_type":3,"id_contact":4,"id_categorie":5,"id_company":6,
    "id_site":7,"ref":"SEA-60","name":"Séance 60 min","description":"Séance individuelle",
    "key":"k","value":"v","note":"n","status":"actif","unit_type":"h","width":"10 cm",
    "height":"2 cm","weight":"1 kg","length":"3 m","color":"#336699","warranty":2,
    "warranty_unit":"ans","price_unit_buy":10.0,"price_unit_sell":60.5,"coeff_marge":1.5,
    "ean13":"4006381333931","supply_method":"stock","quantity_current":8,"quantity_max":20,
    "quantity_alert":2,"account_expense":"601","account_recipe":"706","company_name":"Acme",
    "byte_photos":[137,80,78,71],"image_name":"seance.png","isnot_modifiable":0,
    "is_public":1})";

// Wraps key-value text in an object that already has the required id_client. The comma is added
// only when there is text: an empty text gives {"id_client":2}, and "id":12.7 gives
// {"id_client":2,"id":12.7}. Rows about id_client itself build their own object, as the key would
// otherwise appear twice.
QByteArray item(const char* fields)
{
    return QByteArray(R"({"id_client":2)") + (*fields ? "," : "") + fields + "}";
}
} // namespace

class TestItem : public QObject
{
    Q_OBJECT

private slots:
    void readRules_data();
    void readRules();
    void writesAllKeysInOrder();
    void roundTrip();
};

// A probe with a leading dot asks the record that was read; one without it asks the JSON written
// back, so its expected value is JSON text. That is why .getFullname expects a bare name while
// width expects its quotes. Where a row expects a failure, the read itself is refused and the
// probed name has no bearing on the result.
void TestItem::readRules_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");

    // A price the product does not have stays absent: the save after an edit must not invent one.
    QTest::newRow("price absent") << item("") << "price_unit_sell"
                                  << "null";
    QTest::newRow("price null") << item(R"("coeff_marge":null)") << "coeff_marge"
                                << "null";
    QTest::newRow("price text with blanks")
        << item(R"("price_unit_sell":" 12.5 ")") << "price_unit_sell"
        << "12.5";
    // A comma is no decimal separator here: the price becomes null instead of being cut to 12, and
    // the rest of the record still reads.
    QTest::newRow("price with comma") << item(R"("price_unit_sell":"12,50")") << "price_unit_sell"
                                      << "null";
    QTest::newRow("price empty text") << item(R"("price_unit_buy":"")") << "price_unit_buy"
                                      << "null";
    QTest::newRow("price boolean") << item(R"("price_unit_sell":true)") << "price_unit_sell"
                                   << "null";
    // Prices are held as floating point, so a whole 12 comes back as 12.0.
    QTest::newRow("price whole number") << item(R"("price_unit_sell":12)") << "price_unit_sell"
                                        << "12.0";
    // Integer fields cut a fraction, but a text is refused even when it holds only digits, unlike
    // the prices above.
    QTest::newRow("id with fraction") << item(R"("id":12.7)") << ".id"
                                      << "12";
    QTest::newRow("id as text") << item(R"("id":"12")") << ".id" << fails;
    QTest::newRow("id as boolean") << item(R"("id_site":true)") << ".idSite" << fails;
    // 1e12 does not fit a 32-bit integer, and the read is refused rather than wrapped. Probing the
    // id shows that one bad quantity costs the whole record.
    QTest::newRow("id beyond range") << item(R"("quantity_max":1e12)") << ".id" << fails;
    QTest::newRow("no tenant") << QByteArray(R"({"id":1})") << ".id" << fails;
    QTest::newRow("null tenant") << QByteArray(R"({"id_client":null})") << ".id" << fails;
    QTest::newRow("tenant with fraction") << QByteArray(R"({"id_client":2.9})") << ".idClient"
                                          << "2";
    QTest::newRow("deleted absent") << item("") << ".isDeleted"
                                    << "0";
    // The product card saves the warranty as the text typed: it reads back.
    QTest::newRow("warranty as text") << item(R"("warranty":"24")") << "warranty"
                                      << "24";
    QTest::newRow("warranty empty text") << item(R"("warranty":"")") << "warranty"
                                         << "null";
    QTest::newRow("warranty blank text") << item(R"("warranty":" ")") << "warranty"
                                         << "null";
    QTest::newRow("warranty number") << item(R"("warranty":2.5)") << "warranty"
                                     << "2";
    // Blank warranty texts count as no value, but a text with something other than a number in it
    // refuses the record; a price in the same state would turn into null.
    QTest::newRow("warranty not a number") << item(R"("warranty":"deux")") << "warranty" << fails;
    QTest::newRow("quantity as text")
        << item(R"("quantity_current":"3")") << "quantity_current" << fails;
    // The member is shown as two hex digits per element: 137 gives 89 and 80 gives 50.
    QTest::newRow("photo array") << item(R"("byte_photos":[137,80,78,71])") << ".bytePhotos"
                                 << "89504e47";
    // Elements follow the integer rule too, so 71.9 is cut to 71.
    QTest::newRow("photo array written back")
        << item(R"("byte_photos":[137,80,78,71.9])") << "byte_photos"
        << "[137,80,78,71]";
    QTest::newRow("photo as Base64")
        << item(R"("byte_photos":"iVBORw==")") << "byte_photos" << fails;
    QTest::newRow("photo with a text")
        << item(R"("byte_photos":[1,"2"])") << "byte_photos" << fails;
    QTest::newRow("width as number") << item(R"("width":12)") << ".length" << fails;
    QTest::newRow("width as text") << item(R"("width":"12 cm")") << "width"
                                   << "\"12 cm\"";
    QTest::newRow("date with space")
        << item(R"("create_date":"2024-05-01 10:00:00")") << ".createDate"
        << "2024-05-01T10:00:00.000";
    QTest::newRow("date with T and milliseconds")
        << item(R"("update_date":"2024-05-01T10:00:00.123")") << ".updateDate"
        << "2024-05-01T10:00:00.123";
    // An offset is converted to UTC: 10:00 at +02:00 is 08:00Z. The rows without an offset keep
    // their clock time and get no zone mark.
    QTest::newRow("date with offset")
        << item(R"("create_date":"2024-05-01T10:00:00+02:00")") << ".createDate"
        << "2024-05-01T08:00:00.000Z";
    QTest::newRow("date day first")
        << item(R"("create_date":"01/05/2024")") << ".createDate" << fails;
    QTest::newRow("date as number") << item(R"("create_date":20240501)") << ".createDate" << fails;
    QTest::newRow("date absent") << item("") << ".createDate" << absentMember;
    QTest::newRow("addresses absent") << item("") << "lstAddress"
                                      << "null";
    QTest::newRow("addresses empty") << item(R"("lstAddress":[])") << "lstAddress"
                                     << "[]";
    // Elements that are not objects are dropped singly and the list stays, so [1] gives [] and not
    // null, which is what an absent list gives.
    QTest::newRow("lines not objects left out")
        << item(R"("lstItemResource":[1])") << "lstItemResource"
        << "[]";
    QTest::newRow("no id written as 0") << item("") << "id"
                                        << "0";
    QTest::newRow("name") << item(R"("name":"Séance")") << ".getFullname"
                          << "Séance";
    QTest::newRow("no name") << item("") << ".getFullname"
                             << "";
}

void TestItem::readRules()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, probe);
    QFETCH(QString, expected);
    QCOMPARE(readAndProbe(QStringLiteral("Item"), json, probe), expected);
}

// The writer gives the same 47 keys in the same order whether the input had one key or all of
// them, so absent fields are written out rather than skipped.
void TestItem::writesAllKeysInOrder()
{
    const QStringList keys = { "id", "id_client", "is_deleted", "create_date", "update_date",
        "userid_create", "lstExtraInfo", "lstCommunication", "lstAddress", "lstItemResource",
        "id_local", "id_compartment", "id_type", "id_contact", "id_categorie", "id_company",
        "id_site", "ref", "name", "description", "key", "value", "note", "status", "unit_type",
        "width", "height", "weight", "length", "color", "warranty", "warranty_unit",
        "price_unit_buy", "price_unit_sell", "coeff_marge", "ean13", "supply_method",
        "quantity_current", "quantity_max", "quantity_alert", "account_expense", "account_recipe",
        "company_name", "byte_photos", "image_name", "isnot_modifiable", "is_public" };
    QCOMPARE(keys.size(), 47);
    QCOMPARE(keysOf(readAndWrite(QStringLiteral("Item"), item(""))), keys);
    QCOMPARE(keysOf(readAndWrite(QStringLiteral("Item"), fullItem)), keys);
}

void TestItem::roundTrip()
{
    // The product view saves the written map with its edits laid over it, then reads it again.
    const Json written = readAndWrite(QStringLiteral("Item"), fullItem);
    const Json sent = parse(fullItem);
    // Dumped text is compared because the library's own equality takes 10 and 10.0 as the same
    // value. A key added to fullItem must also be one the writer gives, since indexing a const
    // object needs the key to be present. The extra info lines are left to the check on A12 below.
    for (const auto& entry : sent.items()) {
        if (entry.key() != "lstExtraInfo")
            QCOMPARE(toQString(written[entry.key()].dump()), toQString(entry.value().dump()));
    }
    // Works on a copy, as the edits replace two values and leave the other keys just as they were
    // written.
    Json edited = written;
    edited["name"] = "Séance 90 min";
    edited["price_unit_sell"] = 90.0;
    const Item reread = Item::fromJson(edited);
    QCOMPARE(reread.name, QStringLiteral("Séance 90 min"));
    QCOMPARE(reread.priceUnitSell, 90.0);
    // Photo and extra info were not edited, so they must survive a second read from written JSON,
    // not only the first one from the server form.
    QCOMPARE(reread.bytePhotos, QList<int>({ 137, 80, 78, 71 }));
    QCOMPARE(reread.lstExtraInfo->first().value, QStringLiteral("A12"));
    QCOMPARE(toQString(reread.toJson()["price_unit_sell"].dump()), QStringLiteral("90.0"));
}

// The moc output has to be included after this, because the Q_OBJECT class is declared in a source
// file and not in a header.
AUMIRA_TEST(TestItem)
#include "tst_item.moc"
