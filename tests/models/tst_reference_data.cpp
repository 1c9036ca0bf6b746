#include "data/models/reference_data.h"
#include "json_test_support.h"
#include "test_registry.h"

#include <QTest>

using namespace JsonTest;

// The reference-data bundle reads whole or fails whole.
class TestReferenceData : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryList();
    void givesTheEmptyBundle_data();
    void givesTheEmptyBundle();
    void failsAsAWhole_data();
    void failsAsAWhole();
    void copyWithReplacesOnlyTheReminders();
};

namespace {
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
    QCOMPARE(bundle.lstSites[0].lstLocals.size(), 1);
    QCOMPARE(bundle.lstLocals.size(), 2);
    QCOMPARE(bundle.lstLocals[1].getFullname(), QString("Salle 2"));
    QCOMPARE(bundle.lstStatus[0].getFullname(), QString("Arrivé"));
    QCOMPARE(bundle.lstTypes[0].id, 4);
    QCOMPARE(bundle.lstCategories[0].resource, QString("form"));
    QCOMPARE(bundle.lstReminders[0].getFullname(), QString("Rappel"));
    QCOMPARE(bundle.lstUsers.size(), 2);
    QCOMPARE(bundle.lstUsers[1].getFullname(), QString("asmith"));
    QCOMPARE(bundle.lstPublicProducts[0].getFullname(), QString("Séance"));
    QCOMPARE(bundle.lstForms[0].getFullname(), QString("Bilan initial"));
    QVERIFY(bundle.company);
    QCOMPARE(bundle.company->getFullname(), QString("ACME"));
}

void TestReferenceData::givesTheEmptyBundle_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("data null") << QByteArray(R"({"data": null})");
    QTest::newRow("no data") << QByteArray(R"({"type": "x", "success": true})");
    QTest::newRow("empty data") << QByteArray(R"({"data": {}})");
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
    QTest::addColumn<QByteArray>("dataPatch");
    QTest::newRow("sites as object") << QByteArray(R"({"lstSites": {}})");
    QTest::newRow("room not an object") << QByteArray(R"({"lstLocals": [{"id": 1}, 2]})");
    QTest::newRow("bad status") << QByteArray(R"({"lstStatus": [{"name_fr": 1}]})");
    QTest::newRow("bad category") << QByteArray(R"({"lstCategories": [{"id_parent": "1"}]})");
    QTest::newRow("bad reminder") << QByteArray(R"({"lstReminders": [{"note": 5}]})");
    QTest::newRow("bad user") << QByteArray(R"({"lstUsers": [{"key": 5}]})");
    QTest::newRow("bad product") << QByteArray(
        R"({"lstPublicProducts": [{"id_client": 3, "name": 5}]})");
    QTest::newRow("form without id") << QByteArray(R"({"lstForms": [{"name": "Bilan"}]})");
    QTest::newRow("company empty") << QByteArray(R"({"company": []})");
    QTest::newRow("company as object") << QByteArray(R"({"company": {"id": 1}})");
    QTest::newRow("company list of numbers") << QByteArray(R"({"company": [1]})");
    QTest::newRow("bad company") << QByteArray(R"({"company": [{"name": 5}]})");
}

void TestReferenceData::failsAsAWhole()
{
    QFETCH(QByteArray, dataPatch);
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, ReferenceData::fromApiResponse(withData(dataPatch)));
    QVERIFY_THROWS_EXCEPTION(
        JsonTypeError, ReferenceData::fromApiResponse(parse(R"({"data": [1]})")));
}

void TestReferenceData::copyWithReplacesOnlyTheReminders()
{
    const ReferenceData bundle = ReferenceData::fromApiResponse(fullReply());
    const QList<Reminder> reminders { Reminder::fromJson(parse(R"({"subject": "Appel"})")),
        Reminder::fromJson(parse(R"({"subject": "Courriel"})")) };
    const ReferenceData copy = bundle.copyWith(reminders);
    QCOMPARE(copy.lstReminders.size(), 2);
    QCOMPARE(copy.lstReminders[1].getFullname(), QString("Courriel"));
    QCOMPARE(copy.lstSites.constData(), bundle.lstSites.constData());
    QCOMPARE(copy.lstUsers.constData(), bundle.lstUsers.constData());
    QCOMPARE(copy.lstForms.constData(), bundle.lstForms.constData());
    QCOMPARE(copy.company->getFullname(), QString("ACME"));
    QCOMPARE(bundle.lstReminders.size(), 1);
}

AUMIRA_TEST(TestReferenceData)
#include "tst_reference_data.moc"
