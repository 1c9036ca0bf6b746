/*
 * Checks how case and case history rows are read from JSON, written back, copied and asked for
 * their display name. Most tests start from the smallest row the readers accept, which carries
 * just a tenant id, lay a JSON patch over it with patched() and pass the result to fromJson. Two
 * table-driven pairs send one patch per row through a shared body, while the other slots build
 * their records inline. No state is kept between slots, so they can run in any order.
 */
#include "data/models/case.h"
#include "json_test_support.h"
#include "test_registry.h"

#include <QTest>

using namespace JsonTest;

// Qt Test runs a slot once per row that its _data twin adds, so the names of each pair must stay
// matched.
class TestCase : public QObject
{
    Q_OBJECT

    static Json minimalRow() { return parse(R"({"id_client": 3})"); }

private slots:
    void readsThenWrites_data();
    void readsThenWrites();
    void refuses_data();
    void refuses();
    void readsDatesLeniently();
    void readsEntriesAndDocuments();
    void writersKeepTheirKeyOrder();
    void copyWithReplacesOnlyWhatIsGiven();
    void displayNamesAndMembers();
};

void TestCase::readsThenWrites_data()
{
    QTest::addColumn<QByteArray>("patch");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("written");

    // A missing deletion flag is written as null, while a missing id on the next row is written as
    // 0, so the fallback depends on the key.
    QTest::newRow("is_deleted absent") << QByteArray("{}") << "is_deleted" << QByteArray("null");
    QTest::newRow("id absent") << QByteArray("{}") << "id" << QByteArray("0");
    // The state travels as free text: "on.hold" must come back unchanged instead of being refused
    // or replaced by a default.
    QTest::newRow("state outside the list")
        << QByteArray(R"({"state": "on.hold"})") << "state" << QByteArray(R"("on.hold")");
    QTest::newRow("priority null")
        << QByteArray(R"({"priority": null})") << "priority" << QByteArray("null");
    QTest::newRow("share") << QByteArray(R"({"share": 1})") << "share" << QByteArray("1");
}

void TestCase::readsThenWrites()
{
    QFETCH(QByteArray, patch);
    QFETCH(QString, key);
    QFETCH(QByteArray, written);
    // at() throws when the key is missing, so a writer that drops a key fails here instead of
    // passing as null.
    const Json out = Case::fromJson(patched(minimalRow(), patch)).toJson();
    QCOMPARE(text(out.at(key.toStdString())), normalised(written));
}

void TestCase::refuses_data()
{
    QTest::addColumn<QByteArray>("patch");
    QTest::addColumn<bool>("entry");
    // The six patches are added once per record type, which gives twelve rows; the kind prefix
    // keeps their names distinct.
    for (const bool entry : { false, true }) {
        const char* kind = entry ? "entry" : "case";
        // An empty patch would leave the tenant of minimalRow() in place, hence a marker value to
        // ask for a missing key.
        QTest::addRow("%s: tenant absent", kind)
            << QByteArray(R"({"id_client": "<absent>"})") << entry;
        QTest::addRow("%s: tenant null", kind) << QByteArray(R"({"id_client": null})") << entry;
        // 1.0 is a whole number but parses as a floating-point JSON value, and the readers refuse
        // it by type.
        QTest::addRow("%s: id with fraction", kind) << QByteArray(R"({"id": 1.0})") << entry;
        QTest::addRow("%s: id as text", kind) << QByteArray(R"({"id": "1"})") << entry;
        QTest::addRow("%s: ordre as text", kind) << QByteArray(R"({"ordre": "2"})") << entry;
        QTest::addRow("%s: note as number", kind) << QByteArray(R"({"note": 5})") << entry;
    }
}

void TestCase::refuses()
{
    QFETCH(QByteArray, patch);
    QFETCH(bool, entry);
    const Json row = patched(minimalRow(), patch);
    // The macro also checks the exception type, so another exception escaping fromJson fails the
    // row.
    if (entry)
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, CaseHistory::fromJson(row));
    else
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, Case::fromJson(row));
}

void TestCase::readsDatesLeniently()
{
    // The fraction must be dropped: 09:07:03.456 has to equal 09:07:03 exactly, and QDateTime
    // compares milliseconds. Empty text gives no date instead of an error.
    const Case record = Case::fromJson(
        patched(minimalRow(), R"({"create_date": "2024-03-05 09:07:03.456", "update_date": ""})"));
    QCOMPARE(record.createDate, QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)));
    QVERIFY(!record.updateDate);
    // A number where a date belongs is ignored, whereas a number in the note makes the same reader
    // throw.
    const CaseHistory entry
        = CaseHistory::fromJson(patched(minimalRow(), R"({"create_date": 20240305})"));
    QVERIFY(!entry.createDate);
}

void TestCase::readsEntriesAndDocuments()
{
    const Case bare = Case::fromJson(minimalRow());
    QVERIFY(bare.lstCaseHistory.isEmpty());
    QVERIFY(bare.lstDocuments.isEmpty());

    const Case full = Case::fromJson(patched(minimalRow(), R"({
        "lstCaseHistory": [{"id_client": 3, "id": 8, "note": "PHA+", "ordre": 0}],
        "lstDocuments": [{"name": "Scan"}, {"name": "Photo"}]})"));
    QCOMPARE(full.lstCaseHistory.size(), 1);
    QCOMPARE(full.lstCaseHistory[0].note, QString("PHA+"));
    QCOMPARE(full.lstDocuments.size(), 2);
    QCOMPARE(full.lstDocuments[1].getFullname(), QString("Photo"));
    // The nested lists are read but not written, so writing a case and reading it again loses its
    // entries and documents.
    const Json out = full.toJson();
    QVERIFY(!out.contains("lstCaseHistory"));
    QVERIFY(!out.contains("lstDocuments"));
}

void TestCase::writersKeepTheirKeyOrder()
{
    const QStringList base { "id", "id_client", "is_deleted", "create_date", "update_date",
        "userid_create" };
    // Comparing string lists also checks order. Default-constructed records are used to show that
    // unset fields still get their keys.
    QCOMPARE(keys(Case().toJson()),
        base
            + QStringList(
                { "id_type", "resource", "id_resource", "description", "priority", "share", "state",
                    "date_close", "isnot_modifiable", "ordre", "resource_name", "name", "note" }));
    QCOMPARE(keys(CaseHistory().toJson()),
        base
            + QStringList({ "id_case", "id_type", "id_item", "note", "description", "charge_time",
                "date", "is_billed", "ordre", "is_editable", "password", "item_name",
                "resource_name", "key", "value", "id_resource", "resource" }));
}

void TestCase::copyWithReplacesOnlyWhatIsGiven()
{
    const Case record = Case::fromJson(patched(minimalRow(), R"({"id": 5, "name": "Suivi",
        "state": "open", "priority": "high", "create_date": "2024-03-05 09:07:03",
        "update_date": "2024-03-05 09:07:03", "lstCaseHistory": [{"id_client": 3}]})"));
    // Designated initialisers name just the fields to replace. Comparing the whole written form
    // catches an unintended change in any other written field.
    const Case deleted = record.copyWith({ .isDeleted = 1 });
    Json expected = record.toJson();
    expected["is_deleted"] = 1;
    QCOMPARE(text(deleted.toJson()), text(expected));
    // toJson() leaves the list out, so it needs its own check. Equal data pointers show that the
    // copy shares the list storage; constData() is used because it does not detach.
    QCOMPARE(deleted.lstCaseHistory.constData(), record.lstCaseHistory.constData());

    const Case renamed = record.copyWith({ .name = "Bilan", .state = "close" });
    QCOMPARE(renamed.name, QString("Bilan"));
    QCOMPARE(renamed.state, QString("close"));
    QCOMPARE(renamed.priority, QString("high"));

    const CaseHistory entry = CaseHistory::fromJson(
        patched(minimalRow(), R"({"description": "Appel", "date": "2024-03-05 09:00:00"})"));
    // The entry's own date is held as text and must survive the copy character for character,
    // unlike createDate, which is a QDateTime.
    const CaseHistory attached = entry.copyWith({ .idCase = 5 });
    QCOMPARE(attached.idCase, 5);
    QCOMPARE(attached.description, QString("Appel"));
    QCOMPARE(attached.date, QString("2024-03-05 09:00:00"));
}

void TestCase::displayNamesAndMembers()
{
    QCOMPARE(Case::fromJson(minimalRow()).getFullname(), QString());
    QCOMPARE(CaseHistory::fromJson(minimalRow()).getFullname(), QString());
    QCOMPARE(
        CaseHistory::fromJson(patched(minimalRow(), R"({"description": "Appel"})")).getFullname(),
        QString("Appel"));

    const CaseHistory entry = CaseHistory::fromJson(patched(
        minimalRow(), R"({"date": "2024-03-05 09:00:00", "key": "k", "password": "s3cret"})"));
    QCOMPARE(entry.member("date").toString(), QString("2024-03-05 09:00:00"));
    QCOMPARE(entry.member("key").toString(), QString("k"));
    // The password is hidden from lookup by name, which gives an invalid QVariant, yet the writer
    // still emits it.
    QVERIFY(!entry.member("password").isValid());
    QCOMPARE(text(entry.toJson().at("password")), QByteArray(R"("s3cret")"));
    QCOMPARE(entry.className(), QString("CaseHistory"));

    const Case record = Case::fromJson(patched(minimalRow(), R"({"name": "N", "id_type": 2})"));
    QCOMPARE(record.member("name").toString(), QString("N"));
    // Members are looked up by their C++ name, idType, and not by the JSON key id_type.
    QCOMPARE(record.member("idType").toInt(), 2);
    QCOMPARE(record.className(), QString("Case"));
}

// Q_OBJECT is used in a .cpp file, so the generated moc source has to be included after the class
// definition.
AUMIRA_TEST(TestCase)
#include "tst_case.moc"
