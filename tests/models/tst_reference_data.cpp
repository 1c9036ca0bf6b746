/*
 * These cases feed server replies to ReferenceData::fromApiResponse and check the bundle of lists
 * and the optional company it gives. Most start from fullReply, with withData swapping keys inside
 * "data", so a difference in the result can be traced to the patch. Wrong container shapes must
 * throw JsonTypeError, while a bad row must reach the callback and be dropped. The last two tests
 * cover copyWith and the leftOut counts, which have to stay in step with the reminders list.
 */
#include "data/models/reference_data.h"
#include "json_test_support.h"
#include "test_registry.h"

#include <QTest>

using namespace JsonTest;

// The reference-data bundle: its shape must hold, but one unreadable row is only left out.
class TestReferenceData : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs each private slot as a test, except that a slot ending in _data fills the rows
    // for the slot of the same name. Renaming one of a pair without the other leaves QFETCH with
    // no data.
    void readsEveryList();
    void givesTheEmptyBundle_data();
    void givesTheEmptyBundle();
    void failsAsAWhole_data();
    void failsAsAWhole();
    void leavesOutAnUnreadableRow_data();
    void leavesOutAnUnreadableRow();
    void copyWithReplacesOnlyTheReminders();
    void countsTheRowsLeftOut_data();
    void countsTheRowsLeftOut();
};

namespace {
// The ids mix numbers and a text ("4" in lstTypes), and company is sent as a list of two. There is
// no "totals" key, so leftOut stays empty unless a patch adds one. Tests below rely on these row
// counts, such as two rooms, two users and one reminder.
Json fullReply()
{
    return parse(R"({"type": "initialObjects", "success": true, "message": "", "data": {
        "lstSites": [{"id": 1, "name": "Centre", "is_rdv": 1,
            "lstLocals": [{"id": 2, "name": "Salle 1", "id_site": 1}]}],
        "lstLocals": [{"id": 2, "name": "Salle 1"}, {"id": 3, "name": "Salle 2"}],
        "lstStatus": [{"id": 1, "name_fr": "Arrivé", "resource": "rdv"}],
        "lstTypes": [{"id": "4", "name_fr": "Suivi", "resource": "rdv", "color": "#00FF00"}],
        "lstCategories": [{"id": 5, "name": "Bilans", "resource": "form"}],
        "lstReminders": [{"id": 6, "subject": "Rappel", "reminderdate": "2024-03-05"}],
        "lstUsers": [{"id": 7, "key": "jdoe"}, {"id": 8, "key": "asmith"}],
        "lstPublicProducts": [{"id": 9, "id_client": 3, "name": "Séance"}],
        "lstForms": [{"id": 10, "name": "Bilan initial"}],
        "company": [{"id": 11, "name": "ACME"}, {"id": 12, "name": "Ignored"}]}})");
}

// The patch applies inside "data", not to the whole reply, and a key it names replaces the full
// list rather than adding to it. Each call starts from a fresh reply, so cases cannot affect each
// other.
Json withData(const QByteArray& dataPatch)
{
    Json reply = fullReply();
    reply["data"] = patched(reply["data"], dataPatch);
    return reply;
}
} // namespace

void TestReferenceData::readsEveryList()
{
    const ReferenceData bundle = ReferenceData::fromApiResponse(fullReply());
    QCOMPARE(bundle.lstSites.size(), 1);
    QVERIFY(bundle.lstSites[0].isRdv);
    // The rooms nested in a site are separate from the bundle's own lstLocals: one here against
    // two at the top level.
    QCOMPARE(bundle.lstSites[0].lstLocals.size(), 1);
    QCOMPARE(bundle.lstLocals.size(), 2);
    QCOMPARE(bundle.lstLocals[1].getFullname(), QString("Salle 2"));
    QCOMPARE(bundle.lstStatus[0].getFullname(), QString("Arrivé"));
    // The id was sent as the text "4" and must arrive as a number.
    QCOMPARE(bundle.lstTypes[0].id, 4);
    QCOMPARE(bundle.lstCategories[0].resource, QString("form"));
    QCOMPARE(bundle.lstReminders[0].getFullname(), QString("Rappel"));
    QCOMPARE(bundle.lstUsers.size(), 2);
    QCOMPARE(bundle.lstUsers[1].getFullname(), QString("asmith"));
    QCOMPARE(bundle.lstPublicProducts[0].getFullname(), QString("Séance"));
    QCOMPARE(bundle.lstForms[0].getFullname(), QString("Bilan initial"));
    QVERIFY(bundle.company);
    // Of the two company rows the first is taken; the second, "Ignored", must not win.
    QCOMPARE(bundle.company->getFullname(), QString("ACME"));
}

void TestReferenceData::givesTheEmptyBundle_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("data null") << QByteArray(R"({"data": null})");
    QTest::newRow("no data") << QByteArray(R"({"type": "x", "success": true})");
    QTest::newRow("empty data") << QByteArray(R"({"data": {}})");
    // A null list or company counts as not sent. An empty company list does not: failsAsAWhole
    // expects it to throw.
    QTest::newRow("null lists and company")
        << QByteArray(R"({"data": {"lstSites": null, "lstForms": null, "company": null}})");
}

void TestReferenceData::givesTheEmptyBundle()
{
    QFETCH(QByteArray, reply);
    const ReferenceData bundle = ReferenceData::fromApiResponse(parse(reply));
    QVERIFY(bundle.lstSites.isEmpty());
    QVERIFY(bundle.lstLocals.isEmpty());
    QVERIFY(bundle.lstStatus.isEmpty());
    QVERIFY(bundle.lstTypes.isEmpty());
    QVERIFY(bundle.lstCategories.isEmpty());
    QVERIFY(bundle.lstReminders.isEmpty());
    QVERIFY(bundle.lstUsers.isEmpty());
    QVERIFY(bundle.lstPublicProducts.isEmpty());
    QVERIFY(bundle.lstForms.isEmpty());
    QVERIFY(!bundle.company);
}

void TestReferenceData::failsAsAWhole_data()
{
    // These patches break the container, not a row. A company list holding a number throws,
    // whereas a number inside lstLocals is just a row left out in the test below.
    QTest::addColumn<QByteArray>("dataPatch");
    QTest::newRow("sites as object") << QByteArray(R"({"lstSites": {}})");
    QTest::newRow("company empty") << QByteArray(R"({"company": []})");
    QTest::newRow("company as object") << QByteArray(R"({"company": {"id": 1}})");
    QTest::newRow("company list of numbers") << QByteArray(R"({"company": [1]})");
}

void TestReferenceData::failsAsAWhole()
{
    QFETCH(QByteArray, dataPatch);
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, ReferenceData::fromApiResponse(withData(dataPatch)));
    // This check does not use the fetched patch: "data" being a list instead of an object is
    // refused too.
    QVERIFY_THROWS_EXCEPTION(
        JsonTypeError, ReferenceData::fromApiResponse(parse(R"({"data": [1]})")));
}

void TestReferenceData::leavesOutAnUnreadableRow_data()
{
    // "list" and "id" are what the callback must be told: the key of the list and the id of the
    // bad row as text, empty when the row gives none.
    QTest::addColumn<QByteArray>("dataPatch");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("id");
    QTest::newRow("room not an object")
        << QByteArray(R"({"lstLocals": [{"id": 1}, 2]})") << "lstLocals"
        << "";
    QTest::newRow("bad status") << QByteArray(R"({"lstStatus": [{"id": 4, "name_fr": 1}]})")
                                << "lstStatus"
                                << "4";
    // The row fails because id_parent is a text, and as it has no id the reported one is empty.
    QTest::newRow("bad category") << QByteArray(R"({"lstCategories": [{"id_parent": "1"}]})")
                                  << "lstCategories"
                                  << "";
    QTest::newRow("bad reminder") << QByteArray(R"({"lstReminders": [{"id": 6, "note": 5}]})")
                                  << "lstReminders"
                                  << "6";
    QTest::newRow("bad user") << QByteArray(R"({"lstUsers": [{"id": 7, "key": 5}, {"id": 8}]})")
                              << "lstUsers"
                              << "7";
    QTest::newRow("bad product") << QByteArray(
        R"({"lstPublicProducts": [{"id": 9, "id_client": 3, "name": 5}]})")
                                 << "lstPublicProducts"
                                 << "9";
    // A form needs its id, unlike the kinds in TestReferenceKinds, where a missing id reads as 0.
    QTest::newRow("form without id")
        << QByteArray(R"({"lstForms": [{"name": "Bilan"}]})") << "lstForms"
        << "";
    // The list shape is right here and its one row is bad, so the company ends up empty instead of
    // the whole bundle failing.
    QTest::newRow("bad company") << QByteArray(R"({"company": [{"id": 11, "name": 5}]})")
                                 << "company"
                                 << "11";
}

// One bad row is told and left out; the other rows and lists are kept.
void TestReferenceData::leavesOutAnUnreadableRow()
{
    QFETCH(QByteArray, dataPatch);
    QFETCH(QString, list);
    QFETCH(QString, id);
    QStringList told;
    const ReferenceData bundle = ReferenceData::fromApiResponse(
        withData(dataPatch), [&told](const QString& key, const QString& rowId, const QString&) {
            told << key + QLatin1Char('/') + rowId;
        });
    // Comparing the whole list also proves that there was exactly one report, such as
    // "lstUsers/7", or "lstLocals/" for a row without an id.
    QCOMPARE(told, QStringList { list + QLatin1Char('/') + id });
    const ReferenceData full = ReferenceData::fromApiResponse(fullReply());
    // Ten counts in a fixed order, the company counting as 0 or 1, let two bundles be compared
    // position by position.
    const auto sizes = [](const ReferenceData& data) {
        return QList<qsizetype> { data.lstSites.size(), data.lstLocals.size(),
            data.lstStatus.size(), data.lstTypes.size(), data.lstCategories.size(),
            data.lstReminders.size(), data.lstUsers.size(), data.lstPublicProducts.size(),
            data.lstForms.size(), data.company ? 1 : 0 };
    };
    const QList<qsizetype> expected = sizes(full);
    const QList<qsizetype> got = sizes(bundle);
    // Only the patched list differs from the full reply, by what the patch put in it.
    qsizetype differing = 0;
    // For the bad status, lstStatus goes from 1 to 0 and the other nine counts match, so differing
    // is 1.
    for (qsizetype index = 0; index < expected.size(); ++index)
        differing += expected[index] != got[index] ? 1 : 0;
    QVERIFY(differing <= 1);
    // The patched user list holds ids 7 and 8; losing 7 must still keep 8.
    if (list == QLatin1String("lstUsers"))
        QCOMPARE(bundle.lstUsers.size(), 1);
    if (list == QLatin1String("lstLocals"))
        QCOMPARE(bundle.lstLocals.size(), 1);
    if (list == QLatin1String("company"))
        QVERIFY(!bundle.company);
}

void TestReferenceData::copyWithReplacesOnlyTheReminders()
{
    const ReferenceData bundle = ReferenceData::fromApiResponse(fullReply());
    const QList<Reminder> reminders { Reminder::fromJson(parse(R"({"subject": "Appel"})")),
        Reminder::fromJson(parse(R"({"subject": "Courriel"})")) };
    const ReferenceData copy = bundle.copyWith(reminders);
    QCOMPARE(copy.lstReminders.size(), 2);
    QCOMPARE(copy.lstReminders[1].getFullname(), QString("Courriel"));
    // Equal constData pointers show that the copy shares the original's storage, which is stricter
    // than equal contents. Both bundles are const, so reading them does not detach the lists.
    QCOMPARE(copy.lstSites.constData(), bundle.lstSites.constData());
    QCOMPARE(copy.lstUsers.constData(), bundle.lstUsers.constData());
    QCOMPARE(copy.lstForms.constData(), bundle.lstForms.constData());
    QCOMPARE(copy.company->getFullname(), QString("ACME"));
    QCOMPARE(bundle.lstReminders.size(), 1);
}

void TestReferenceData::countsTheRowsLeftOut_data()
{
    QTest::addColumn<QByteArray>("patch");
    QTest::addColumn<QString>("leftOut");
    QTest::newRow("no totals") << QByteArray("{}") << "";
    // The totals equal the rows sent, one reminder and two users, and a difference of zero makes
    // no entry.
    QTest::newRow("whole lists") << QByteArray(R"({"totals": {"lstReminders": 1, "lstUsers": 2}})")
                                 << "";
    // One reminder was sent out of 1005, leaving 1004, and two users out of 3, leaving 1. The one
    // site is complete, so it is not listed.
    QTest::newRow("cut lists") << QByteArray(
        R"({"totals": {"lstReminders": 1005, "lstUsers": 3, "lstSites": 1}})")
                               << "lstReminders=1004 lstUsers=1";
    // A null list has sent no rows, so its whole total of 4 is left out.
    QTest::newRow("a list sent as null")
        << QByteArray(R"({"lstForms": null, "totals": {"lstForms": 4}})") << "lstForms=4";
    // A text or a fraction as a total is ignored, neither converted nor refused.
    QTest::newRow("counts that are no whole numbers")
        << QByteArray(R"({"totals": {"lstReminders": "9", "lstUsers": 3.5}})") << "";
    QTest::newRow("totals that are no object") << QByteArray(R"({"totals": [3]})") << "";
}

// "totals" gives each list's whole count: the rows past those sent are counted as left out; a
// reminders list replaced by a whole read has none left out.
void TestReferenceData::countsTheRowsLeftOut()
{
    QFETCH(QByteArray, patch);
    QFETCH(QString, leftOut);
    const ReferenceData bundle = ReferenceData::fromApiResponse(withData(patch));
    QStringList counted;
    // Entries are joined in the container's own order, so the expected texts must name the lists
    // in that order.
    for (auto list = bundle.leftOut.cbegin(); list != bundle.leftOut.cend(); ++list)
        counted << list.key() + QLatin1Char('=') + QString::number(list.value());
    QCOMPARE(counted.join(QLatin1Char(' ')), leftOut);
    // Even an empty replacement list drops the reminders entry, while the others carry over: the
    // cut lists go from two entries to one.
    const ReferenceData replaced = bundle.copyWith({});
    QVERIFY(!replaced.leftOut.contains(QStringLiteral("lstReminders")));
    QCOMPARE(replaced.leftOut.size(),
        bundle.leftOut.size() - (bundle.leftOut.contains(QStringLiteral("lstReminders")) ? 1 : 0));
}

// The class with Q_OBJECT is declared in this .cpp, so its generated .moc must be included after
// it.
AUMIRA_TEST(TestReferenceData)
#include "tst_reference_data.moc"
