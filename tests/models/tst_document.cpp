/*
 * Checks that Document turns JSON rows into objects and back, which malformed rows it refuses, and
 * what its copy and lookup methods return. Most tests parse a small row, build a Document with
 * fromJson and compare the output of toJson as text, so reader and writer are tested together. Ids
 * and text fields are strict about their type, whereas dates and the document bytes fall back to
 * empty when they cannot be read. The tests share no state beyond the constant PNG bytes, so they
 * can run in any order.
 */
#include "data/models/document.h"
#include "json_test_support.h"
#include "test_registry.h"

#include <QTest>

using namespace JsonTest;

class TestDocument : public QObject
{
    Q_OBJECT

private slots:
    void readsThenWrites_data();
    void readsThenWrites();
    void refuses_data();
    void refuses();
    void readsDatesLeniently();
    void writesKeysInOrder();
    void copyWithChangesOnlyIsDeleted();
    void displayNameAndMembers();
};

namespace {
// A PNG file's first bytes.
const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");
} // namespace

void TestDocument::readsThenWrites_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("written");

    // Defaults differ by field: a missing id or tenant is written as 0, but a missing is_deleted
    // stays null and does not become "not deleted".
    QTest::newRow("tenant absent") << QByteArray("{}") << "id_client" << QByteArray("0");
    QTest::newRow("id absent") << QByteArray("{}") << "id" << QByteArray("0");
    QTest::newRow("is_deleted absent") << QByteArray("{}") << "is_deleted" << QByteArray("null");
    QTest::newRow("is_deleted null")
        << QByteArray(R"({"is_deleted": null})") << "is_deleted" << QByteArray("null");
    QTest::newRow("text kept") << QByteArray(R"({"resource": "billing"})") << "resource"
                               << QByteArray(R"("billing")");
    // The PNG bytes are encoded twice, and the expected output has a single layer. Without the
    // extra decoding, the stored content would be Base64 text instead of an image.
    const QByteArray twice = png.toBase64().toBase64();
    QTest::newRow("Base64 of Base64 of a PNG")
        << QByteArray(R"({"byte_document": ")" + twice + R"("})") << "byte_document"
        << QByteArray("\"" + png.toBase64() + "\"");
    // Bytes 1, 2, 3 split into the six-bit groups 0, 16, 8, 3, which Base64 writes as AQID.
    QTest::newRow("array of byte values") << QByteArray(R"({"byte_document": [1, 2, 3]})")
                                          << "byte_document" << QByteArray(R"("AQID")");
    // In the raw string, \n remains an escape that the JSON parser turns into a real line break.
    // The break is ignored and the same three bytes come out.
    QTest::newRow("Base64 with line breaks") << QByteArray(R"({"byte_document": "AQ\nID"})")
                                             << "byte_document" << QByteArray(R"("AQID")");
    // The asterisk is outside the Base64 alphabet. Unreadable content gives null without an
    // exception, so the rest of the row can still be used; a number in this field is treated the
    // same way below.
    QTest::newRow("unreadable bytes") << QByteArray(R"({"byte_document": "not*base64"})")
                                      << "byte_document" << QByteArray("null");
    QTest::newRow("bytes of another type")
        << QByteArray(R"({"byte_document": 12})") << "byte_document" << QByteArray("null");
}

void TestDocument::readsThenWrites()
{
    QFETCH(QByteArray, row);
    QFETCH(QString, key);
    QFETCH(QByteArray, written);
    // at() throws when the key is missing, so a key that is not written cannot pass for one
    // written as null.
    QCOMPARE(
        text(Document::fromJson(parse(row)).toJson().at(key.toStdString())), normalised(written));
}

void TestDocument::refuses_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::newRow("id as text") << QByteArray(R"({"id": "12"})");
    // JSON parsing makes 12.0 a floating-point value, which is refused although it equals a whole
    // number.
    QTest::newRow("id with fraction") << QByteArray(R"({"id": 12.0})");
    QTest::newRow("tenant as text") << QByteArray(R"({"id_client": "3"})");
    QTest::newRow("id_resource as text") << QByteArray(R"({"id_resource": "7"})");
    QTest::newRow("name as number") << QByteArray(R"({"name": 5})");
    QTest::newRow("path as boolean") << QByteArray(R"({"path": true})");
}

void TestDocument::refuses()
{
    QFETCH(QByteArray, row);
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, Document::fromJson(parse(row)));
}

void TestDocument::readsDatesLeniently()
{
    // The fraction of a second is dropped, so 09:07:03.123456 becomes 09:07:03. The day/month/year
    // form is not recognised and leaves updateDate empty.
    const Document document = Document::fromJson(parse(R"({
        "create_date": "2024-03-05 09:07:03.123456", "update_date": "05/03/2024"})"));
    QCOMPARE(document.createDate, QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)));
    QVERIFY(!document.updateDate);
    // Even a number is tolerated here, unlike in name or id, where a wrong type throws.
    QVERIFY(!Document::fromJson(parse(R"({"create_date": 5})")).createDate);
    QCOMPARE(text(document.toJson().at("create_date")), QByteArray(R"("2024-03-05 09:07:03")"));
}

void TestDocument::writesKeysInOrder()
{
    // An empty Document still writes its full set of keys, and the list comparison also fixes
    // their order.
    QCOMPARE(keys(Document().toJson()),
        QStringList(
            { "id", "id_client", "is_deleted", "create_date", "update_date", "userid_create",
                "id_type", "id_categorie", "name", "description", "date_document", "key", "value",
                "note", "path", "resource", "resource_name", "id_resource", "byte_document" }));
}

void TestDocument::copyWithChangesOnlyIsDeleted()
{
    const Document document = Document::fromJson(parse(R"({"id": 4, "id_client": 3,
        "is_deleted": 1, "create_date": "2024-03-05 09:07:03", "update_date": "2024-03-06",
        "name": "Scan", "note": "n", "byte_document": "AQID"})"));
    const Document reactivated = document.copyWith(0);
    // The expectation is the source's own output with one key changed, so any other field that
    // copyWith lost or reset, the update date included, would show as a difference.
    Json expected = document.toJson();
    expected["is_deleted"] = 0;
    QCOMPARE(text(reactivated.toJson()), text(expected));
}

void TestDocument::displayNameAndMembers()
{
    // The name wins over the description, which is only a fallback; with neither, the result is
    // empty.
    QCOMPARE(Document::fromJson(parse(R"({"name": "A", "description": "B"})")).getFullname(),
        QString("A"));
    QCOMPARE(Document::fromJson(parse(R"({"description": "B"})")).getFullname(), QString("B"));
    QCOMPARE(Document().getFullname(), QString());

    const Document document
        = Document::fromJson(parse(R"({"id_type": 2, "resource": "person", "value": "v"})"));
    // member() takes the C++ spelling idType, not the JSON key id_type.
    QCOMPARE(document.member("idType").toInt(), 2);
    QCOMPARE(document.member("resource").toString(), QString("person"));
    QCOMPARE(document.member("value").toString(), QString("v"));
    // A field without a value gives an invalid QVariant, so callers can tell it from a stored
    // value.
    QVERIFY(!document.member("note").isValid());
    QCOMPARE(document.className(), QString("Document"));
}

AUMIRA_TEST(TestDocument)
#include "tst_document.moc"
