/*
 * Checks bills from the text of an amount up to the lines shown in an editor. Amounts and integers
 * follow different rules: an amount that does not read becomes no value and is written as null,
 * while an integer of the wrong type refuses the bill. Lines are read one by one inside the bill,
 * so a bad one is set apart and its neighbours remain. A stored line and a line set apart reach
 * the editor through two different BillItem functions.
 */
#include "data/models/bill.h"
#include "data/models/bill_item.h"
#include "data/models/decimal_text.h"
#include "json_test_support.h"
#include "test_registry.h"

#include <QTest>

#include <limits>

using namespace JsonTest;

// An empty object already reads as a bill, so the tables need no base row and name just the keys
// they are about.
class TestBill : public QObject
{
    Q_OBJECT

private slots:
    void writesMoneyAsShortestDecimalText_data();
    void writesMoneyAsShortestDecimalText();
    void readsThenWrites_data();
    void readsThenWrites();
    void refuses_data();
    void refuses();
    void writesKeysInOrder();
    void readsLinesAndAttachments();
    void keepsUnreadableLinesApart_data();
    void keepsUnreadableLinesApart();
    void membersByName();
    void editorLineFromAStoredLine_data();
    void editorLineFromAStoredLine();
};

// The expected form is the shortest text that reads back as the same double. Whole numbers keep a
// ".0", and plain digits are used from 0.000001 up to below 1e21, with an exponent outside that
// range.
void TestBill::writesMoneyAsShortestDecimalText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole") << 12.0 << "12.0";
    QTest::newRow("hundred") << 100.0 << "100.0";
    QTest::newRow("half") << 12.5 << "12.5";
    QTest::newRow("tenth") << 0.1 << "0.1";
    QTest::newRow("zero") << 0.0 << "0.0";
    QTest::newRow("negative") << -3.25 << "-3.25";
    // The sum is not the double nearest to 0.3, so it needs 17 digits to be told apart from it.
    QTest::newRow("shortest that reads back") << 0.1 + 0.2 << "0.30000000000000004";
    QTest::newRow("just below 1e21") << 1e20 << "100000000000000000000.0";
    // The exponent form starts exactly here and carries a plus sign, but no ".0".
    QTest::newRow("1e21") << 1e21 << "1e+21";
    QTest::newRow("beyond 1e21") << 2.5e22 << "2.5e+22";
    QTest::newRow("one millionth") << 1e-6 << "0.000001";
    // The first tested value below one millionth: the text changes from "0.000001" to an exponent
    // without padding zeros.
    QTest::newRow("a ten-millionth") << 1e-7 << "1e-7";
    QTest::newRow("small with digits") << -1.5e-7 << "-1.5e-7";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "Infinity";
}

void TestBill::writesMoneyAsShortestDecimalText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(decimalText(value), expected);
    // Infinity has no digits to read back. QCOMPARE allows doubles a tiny relative difference, so
    // the exact digits rest on the text comparison above.
    if (std::isfinite(value))
        QCOMPARE(expected.toDouble(), value);
}

void TestBill::readsThenWrites_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("written");

    // These eight amounts default to zero and are written as text, not as JSON numbers, hence the
    // quotes inside the expected value.
    for (const char* key :
        { "totalht", "totaltx", "total", "solde", "after_tx", "taxe1", "taxe2", "taxe3" })
        QTest::addRow("%s absent", key) << QByteArray("{}") << key << QByteArray(R"("0.0")");
    QTest::newRow("money null") << QByteArray(R"({"total": null})") << "total"
                                << QByteArray(R"("0.0")");
    // The text is turned into a number on reading, so the trailing zero is lost: "12.50" comes
    // back as "12.5".
    QTest::newRow("money as text")
        << QByteArray(R"({"total": "12.50"})") << "total" << QByteArray(R"("12.5")");
    QTest::newRow("money with blanks")
        << QByteArray(R"({"total": " 12.5 "})") << "total" << QByteArray(R"("12.5")");
    // The exponent is accepted on input, and the value is written in plain digits, since 1500 is
    // far below 1e21.
    QTest::newRow("money with exponent")
        << QByteArray(R"({"total": "-1.5e3"})") << "total" << QByteArray(R"("-1500.0")");
    QTest::newRow("whole money number")
        << QByteArray(R"({"total": 100})") << "total" << QByteArray(R"("100.0")");
    QTest::newRow("money number") << QByteArray(R"({"taxe2": 11.37})") << "taxe2"
                                  << QByteArray(R"("11.37")");
    // A comma is not taken as the decimal sign. The amount becomes null and not "0.0", which keeps
    // an unreadable amount distinct from a missing one.
    QTest::newRow("decimal comma")
        << QByteArray(R"({"total": "12,50"})") << "total" << QByteArray("null");
    QTest::newRow("empty money text")
        << QByteArray(R"({"solde": ""})") << "solde" << QByteArray("null");
    QTest::newRow("money as boolean")
        << QByteArray(R"({"solde": true})") << "solde" << QByteArray("null");
    for (const char* key : { "id", "id_client", "is_deleted", "userid_create" })
        QTest::addRow("%s absent", key) << QByteArray("{}") << key << QByteArray("0");
    // Just the four integers above fall back to 0 in these rows; an absent paid flag stays absent
    // and is written as null.
    QTest::newRow("other integer absent") << QByteArray("{}") << "paid" << QByteArray("null");
    // The bill number is a text, so its leading zeros survive.
    QTest::newRow("text kept") << QByteArray(R"({"billno": "000042"})") << "billno"
                               << QByteArray(R"("000042")");
    QTest::newRow("lines absent") << QByteArray("{}") << "lstItemResource" << QByteArray("null");
    // An absent list is written as null and an empty one as [], so the two states must stay
    // distinct in the record.
    QTest::newRow("lines empty") << QByteArray(R"({"lstItemResource": []})") << "lstItemResource"
                                 << QByteArray("[]");
    QTest::newRow("attachments absent") << QByteArray("{}") << "lstDocuments" << QByteArray("null");
    // The photo comes in as a list of byte values and goes out as base64: the bytes 1, 2, 3 give
    // "AQID".
    QTest::newRow("photo as byte values")
        << QByteArray(R"({"byte_photos": [1, 2, 3]})") << "byte_photos" << QByteArray(R"("AQID")");
    // Asterisks are not base64 characters. The photo is given up, but the bill still reads.
    QTest::newRow("unreadable photo")
        << QByteArray(R"({"byte_photos": "**"})") << "byte_photos" << QByteArray("null");
}

void TestBill::readsThenWrites()
{
    QFETCH(QByteArray, row);
    QFETCH(QString, key);
    QFETCH(QByteArray, written);
    // at() throws on a key that was not written, so an expected null means that the key is there
    // with no value.
    QCOMPARE(text(Bill::fromJson(parse(row)).toJson().at(key.toStdString())), normalised(written));
}

// Integers and texts are not converted: "12" is no id, 12.0 is no integer and 5 is no name.
// Amounts are more lenient, as readsThenWrites_data() shows.
void TestBill::refuses_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::newRow("id as text") << QByteArray(R"({"id": "12"})");
    QTest::newRow("id with fraction") << QByteArray(R"({"id": 12.0})");
    QTest::newRow("paid as text") << QByteArray(R"({"paid": "1"})");
    QTest::newRow("name as number") << QByteArray(R"({"name": 5})");
}

void TestBill::refuses()
{
    QFETCH(QByteArray, row);
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, Bill::fromJson(parse(row)));
}

void TestBill::writesKeysInOrder()
{
    // A default-built bill writes the full list, so keys without a value are present too.
    QCOMPARE(keys(Bill().toJson()),
        QStringList({ "id", "id_client", "is_deleted", "create_date", "update_date",
            "userid_create", "billno", "id_company", "id_customer", "resource", "customer_name",
            "customer_phone", "customer_email", "customer_fax", "customer_address", "company_name",
            "company_phone", "company_email", "company_fax", "company_address", "totalht",
            "totaltx", "total", "solde", "date_billed", "note", "paid", "name", "account", "key",
            "value", "is_expense", "resource_company", "is_quote", "after_tx", "byte_photos",
            "image_name", "image_path", "taxe1", "taxe2", "taxe3", "payment_method", "id_status",
            "id_type", "id_taxe1", "id_taxe2", "id_taxe3", "id_local", "local", "lstItemResource",
            "lstDocuments" }));
}

void TestBill::readsLinesAndAttachments()
{
    // The first date has a blank as separator and a fraction of one digit; the second is a word
    // that is no date.
    const Bill bill = Bill::fromJson(parse(R"({"id": 42, "create_date": "2024-03-05 09:07:03.5",
        "update_date": "demain",
        "lstItemResource": [{"item_name": "Séance", "quantity": 2, "price": 60, "taxe": 1}],
        "lstDocuments": [{"name": "Reçu", "resource": "billing", "id_resource": 42}]})"));
    // The expected time has no milliseconds: the ".5" of the row is not kept.
    QCOMPARE(bill.createDate, QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)));
    // An unreadable date leaves the member empty and does not refuse the bill.
    QVERIFY(!bill.updateDate);
    QCOMPARE(bill.lstItemResource->size(), 1);
    QCOMPARE(bill.lstItemResource->at(0).itemName, QString("Séance"));
    QCOMPARE(bill.lstDocuments->at(0).getFullname(), QString("Reçu"));
    const Json out = bill.toJson();
    // The accent stays as UTF-8 in the text, because dump() does not escape characters outside
    // ASCII by default.
    QCOMPARE(text(out.at("lstItemResource")[0].at("item_name")), QByteArray(R"("Séance")"));
    QCOMPARE(text(out.at("lstDocuments")[0].at("resource")), QByteArray(R"("billing")"));
}

void TestBill::keepsUnreadableLinesApart_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("quantity with a fraction") << QByteArray(R"({"id": 9, "quantity": 2.5})");
    // A finite double far outside the range of int. Converting it to int would be undefined in
    // C++, so the line has to be set apart before that.
    QTest::newRow("huge quantity") << QByteArray(R"({"id": 9, "quantity": 1e308})");
    QTest::newRow("quantity as text") << QByteArray(R"({"id": 9, "quantity": "abc"})");
    QTest::newRow("name as number") << QByteArray(R"({"id": 9, "item_name": 5})");
}

// One line that does not read leaves the bill and its other lines readable; the line is kept
// apart, by id, and the editor holds it as unreadable, out of the totals.
void TestBill::keepsUnreadableLinesApart()
{
    QFETCH(QByteArray, line);
    // The sound line has the id 8 and the bad one the id 9, so the checks below can tell which of
    // them was set apart.
    const Bill bill = Bill::fromJson(parse(QByteArray(R"({"id": 4, "lstItemResource": [
        {"id": 8, "item_name": "Séance", "quantity": 2, "price": 60}, )")
        + line + QByteArray("]}")));
    QCOMPARE(bill.lstItemResource->size(), 1);
    QCOMPARE(bill.unreadableLines.size(), 1);
    // The id is kept although another key of the line did not read, so the line can still be
    // identified.
    QCOMPARE(bill.unreadableLines.first().id, std::optional<int>(9));
    QVERIFY(!bill.unreadableLines.first().reason.isEmpty());
    // The editor's line takes over the id and is marked unreadable.
    const BillItem item = BillItem::fromUnreadable(bill.unreadableLines.first());
    QVERIFY(item.unreadable);
    QCOMPARE(item.id, std::optional<int>(9));
}

void TestBill::membersByName()
{
    const Bill bill = Bill::fromJson(parse(R"({"name": "Facture 42", "company_name": "ACME",
        "id_type": 3, "byte_photos": [65], "resource": "person"})"));
    QCOMPARE(bill.getFullname(), QString("Facture 42"));
    QCOMPARE(bill.member("companyName").toString(), QString("ACME"));
    QCOMPARE(bill.member("idType").toInt(), 3);
    // The byte value 65 is the letter A.
    QCOMPARE(bill.member("bytePhotos").toByteArray(), QByteArray("A"));
    QCOMPARE(bill.member("resource").toString(), QString("person"));
    // A key missing from the row gives an invalid QVariant, not an empty text.
    QVERIFY(!bill.member("key").isValid());
    QCOMPARE(Bill().getFullname(), QString());
    QCOMPARE(bill.className(), QString("Bill"));
}

void TestBill::editorLineFromAStoredLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("unitPrice");
    QTest::addColumn<bool>("taxable");
    // A line without any key counts as one unit at price 0, not taxable, so its amount is 0.
    QTest::newRow("bare line") << QByteArray("{}") << "" << 1.0 << 0.0 << false;
    QTest::newRow("full line") << QByteArray(
        R"({"item_name": "Séance", "quantity": 3, "price": 60.5, "taxe": 1})")
                               << "Séance" << 3.0 << 60.5 << true;
    // The flag is compared by value: 1.0 counts as 1, while the 0 and the 2 of the next rows are
    // not taxable.
    QTest::newRow("tax flag 1.0") << QByteArray(R"({"taxe": 1.0})") << "" << 1.0 << 0.0 << true;
    QTest::newRow("tax flag 0") << QByteArray(R"({"taxe": 0})") << "" << 1.0 << 0.0 << false;
    QTest::newRow("tax flag 2") << QByteArray(R"({"taxe": 2})") << "" << 1.0 << 0.0 << false;
}

void TestBill::editorLineFromAStoredLine()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, name);
    QFETCH(double, quantity);
    QFETCH(double, unitPrice);
    QFETCH(bool, taxable);
    // The line first goes through the reader of stored lines, so defaults and conversions of both
    // steps are covered.
    const BillItem item = BillItem::fromItemResource(ItemResource::fromJson(parse(line)));
    QCOMPARE(item.name, name);
    // The editor's description has no source in the rows and starts empty.
    QCOMPARE(item.description, QString());
    QCOMPARE(item.quantity, quantity);
    QCOMPARE(item.unitPrice, unitPrice);
    QCOMPARE(item.taxable, taxable);
    // For the full line this is 3 × 60.5 = 181.5; the tax flag does not change the amount.
    QCOMPARE(item.amount(), quantity * unitPrice);
}

AUMIRA_TEST(TestBill)
#include "tst_bill.moc"
