/*
 * Checks the reading of a day-or-week reply and a month reply by starting from sound JSON and
 * spoiling one part at a time. A reply that cannot be used shows as a JsonTypeError, while lost
 * rows are counted through a ReadReport. The report is never handed to fromJson, so a test has to
 * create it before the read and keep it alive until it has looked at the count.
 */
#include "data/models/agenda_month_response.h"
#include "data/models/agenda_rdvs_response.h"
#include "data/models/read_report.h"
#include "json_test_support.h"
#include "test_registry.h"

#include <QTest>

using namespace JsonTest;

// The two agenda replies: the reply's own keys read or fail the reply; a row of its lists that
// does not read is left out and told.
class TestAgendaReplies : public QObject
{
    Q_OBJECT

private slots:
    void readsADayOrWeekReply();
    void dayOrWeekReplyFails_data();
    void dayOrWeekReplyFails();
    void dayOrWeekReplyKeepsTheReadableRows_data();
    void dayOrWeekReplyKeepsTheReadableRows();
    void copyWithSharesTheLists();
    void readsAMonthReply();
    void monthReplyFails_data();
    void monthReplyFails();
    void monthReplyKeepsTheReadableRows_data();
    void monthReplyKeepsTheReadableRows();
};

namespace {
// The sound reply that the patches start from. It holds two appointments, one day with one
// appointment, two day types and one period type, which the shape column below writes as "2 1(1) 2
// 1".
Json dayOrWeekReply()
{
    return parse(R"({"day1": "2024-03-04", "day2": "2024-03-08",
        "defaultDay": {"id": 1, "name": "Standard", "key": "08:00", "value": "18:00"},
        "defaultTypePeriod": {"id_client": 0, "name": "Libre"},
        "lstDayTemplate": [{"id": 10, "day": "2024-03-05",
            "lstRdv": [{"id_client": 3, "time": 30}]}],
        "lstRdv": [{"id_client": 3, "time": 30, "lstRdvContacts": [{"id_contact": 1}]},
                   {"id_client": 3, "time": 45}],
        "lstDayType": [{"name": "Standard"}, {"name": "Bloc"}],
        "lstPeriodType": [{"id_client": 3, "name": "Pause"}]})");
}
} // namespace

void TestAgendaReplies::readsADayOrWeekReply()
{
    const AgendaRdvsResponse reply = AgendaRdvsResponse::fromJson(dayOrWeekReply());
    QCOMPARE(reply.day1, QString("2024-03-04"));
    QCOMPARE(reply.day2, QString("2024-03-08"));
    QCOMPARE(reply.defaultDay.name, QString("Standard"));
    QCOMPARE(reply.defaultTypePeriod.name, QString("Libre"));
    QCOMPARE(reply.lstDayTemplate.size(), 1);
    QCOMPARE(reply.lstDayTemplate[0].lstRdv.size(), 1);
    QCOMPARE(reply.lstRdv.size(), 2);
    // Just the first appointment carries participants; the list is held behind an optional-like
    // member, hence the arrow.
    QCOMPARE(reply.lstRdv[0].lstRdvContacts->size(), 1);
    QCOMPARE(reply.lstDayType.size(), 2);
    QCOMPARE(reply.lstPeriodType[0].name, QString("Pause"));

    // An absent list and a null one both read as empty, and the lists beside them are not
    // affected.
    const AgendaRdvsResponse sparse = AgendaRdvsResponse::fromJson(
        patched(dayOrWeekReply(), R"({"lstDayType": "<absent>", "lstRdv": null})"));
    QVERIFY(sparse.lstDayType.isEmpty());
    QVERIFY(sparse.lstRdv.isEmpty());
    QCOMPARE(sparse.lstPeriodType.size(), 1);
}

void TestAgendaReplies::dayOrWeekReplyFails_data()
{
    QTest::addColumn<QByteArray>("patch");
    QTest::newRow("no first day") << QByteArray(R"({"day1": "<absent>"})");
    QTest::newRow("last day null") << QByteArray(R"({"day2": null})");
    QTest::newRow("no default period type") << QByteArray(R"({"defaultTypePeriod": "<absent>"})");
    QTest::newRow("default day null") << QByteArray(R"({"defaultDay": null})");
    QTest::newRow("default day not an object") << QByteArray(R"({"defaultDay": [1]})");
    // An empty object has neither the id_client nor the name that a period type requires, and as a
    // default it is not a row that could be left out: the whole reply fails.
    QTest::newRow("bad default period type") << QByteArray(R"({"defaultTypePeriod": {}})");
}

void TestAgendaReplies::dayOrWeekReplyFails()
{
    QFETCH(QByteArray, patch);
    QVERIFY_THROWS_EXCEPTION(
        JsonTypeError, AgendaRdvsResponse::fromJson(patched(dayOrWeekReply(), patch)));
}

void TestAgendaReplies::dayOrWeekReplyKeepsTheReadableRows_data()
{
    QTest::addColumn<QByteArray>("patch");
    // Appointments, days (with their appointments), day types, period types.
    QTest::addColumn<QString>("shape");
    // Counts the rows reported as lost; a row that goes down with the row around it is not counted
    // again.
    QTest::addColumn<int>("dropped");
    QTest::newRow("whole") << QByteArray("{}") << "2 1(1) 2 1" << 0;
    // An object in place of the list reads as an empty list. No row was lost, so the report stays
    // empty.
    QTest::newRow("appointments not a list")
        << QByteArray(R"({"lstRdv": {}})") << "0 1(1) 2 1" << 0;
    // The second appointment lacks its time; the first is kept, giving 1 appointment and 1 loss.
    QTest::newRow("one bad appointment")
        << QByteArray(R"({"lstRdv": [{"id_client": 3, "time": 30}, {"id_client": 3}]})")
        << "1 1(1) 2 1" << 1;
    // The patch replaces the whole list of days. The day stays and loses just its appointment,
    // whose time is a text: 1(0).
    QTest::newRow("bad appointment inside a day")
        << QByteArray(R"({"lstDayTemplate": [{"lstRdv": [{"id_client": 3, "time": "30"}]}]})")
        << "2 1(0) 2 1" << 1;
    // Both the day's id and its appointment are bad, yet one loss is told: the day is dropped with
    // what it contains.
    QTest::newRow("bad day and its appointments")
        << QByteArray(R"({"lstDayTemplate": [{"id": "1", "lstRdv": [{"time": "30"}]}]})")
        << "2 0(0) 2 1" << 1;
    // The participant is a number, not an object. It alone is dropped and its appointment stays;
    // the count is 1 and not 2 because the patched list has a single appointment.
    QTest::newRow("bad participant")
        << QByteArray(R"({"lstRdv": [{"id_client": 3, "time": 30, "lstRdvContacts": [2]}]})")
        << "1 1(1) 2 1" << 1;
    QTest::newRow("bad day type") << QByteArray(
        R"({"lstDayType": [{"period_time": "30"}, {"name": "Bloc"}]})")
                                  << "2 1(1) 1 1" << 1;
    QTest::newRow("bad period type")
        << QByteArray(R"({"lstPeriodType": [{"id_client": 3}]})") << "2 1(1) 2 0" << 1;
}

void TestAgendaReplies::dayOrWeekReplyKeepsTheReadableRows()
{
    QFETCH(QByteArray, patch);
    QFETCH(QString, shape);
    QFETCH(int, dropped);
    // Must stand before the read below, which reports its lost rows while it runs.
    ReadReport report;
    const AgendaRdvsResponse reply = AgendaRdvsResponse::fromJson(patched(dayOrWeekReply(), patch));
    // Sums the appointments over the days that were kept, for the number in brackets.
    qsizetype inDays = 0;
    for (const DayTemplate& day : reply.lstDayTemplate)
        inDays += day.lstRdv.size();
    // One text for the five counts, so a failure shows the whole outcome at once. A bad
    // appointment inside the day gives "2 1(0) 2 1".
    QCOMPARE(QStringLiteral("%1 %2(%3) %4 %5")
                 .arg(reply.lstRdv.size())
                 .arg(reply.lstDayTemplate.size())
                 .arg(inDays)
                 .arg(reply.lstDayType.size())
                 .arg(reply.lstPeriodType.size()),
        shape);
    QCOMPARE(report.dropped().size(), dropped);
}

void TestAgendaReplies::copyWithSharesTheLists()
{
    const AgendaRdvsResponse reply = AgendaRdvsResponse::fromJson(dayOrWeekReply());
    const AgendaRdvsResponse copy = reply.copyWith();
    QCOMPARE(copy.day1, reply.day1);
    // Equal addresses prove that the copy shares the list's storage through Qt's implicit sharing;
    // comparing the elements would pass for a deep copy too. constData() does not detach the list.
    QCOMPARE(copy.lstRdv.constData(), reply.lstRdv.constData());
    QCOMPARE(copy.lstDayTemplate.constData(), reply.lstDayTemplate.constData());
    QCOMPARE(copy.lstDayType.constData(), reply.lstDayType.constData());
    QCOMPARE(copy.lstPeriodType.constData(), reply.lstPeriodType.constData());
}

void TestAgendaReplies::readsAMonthReply()
{
    // One date is bare and the other has a time; the second row also shows that a day with a count
    // of 0 is kept.
    const AgendaMonthResponse reply = AgendaMonthResponse::fromJson(parse(R"({
        "lstDayTemplate": [{"id": 1, "day": "2024-03-05"}],
        "lstCountedRdvs": [{"date_rdv": "2024-03-05", "nb_rdv": 3},
                           {"date_rdv": "2024-03-06T00:00:00", "nb_rdv": 0}]})"));
    QCOMPARE(reply.lstDayTemplate.size(), 1);
    QCOMPARE(reply.lstCountedRdvs.size(), 2);
    // A date without a time reads as midnight, local time.
    QCOMPARE(reply.lstCountedRdvs[0].dateRdv, QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    QCOMPARE(reply.lstCountedRdvs[0].nbRdv, 3);

    // The list of days may be missing. The list of counts may be empty but must be there, as
    // monthReplyFails_data() shows.
    const AgendaMonthResponse empty
        = AgendaMonthResponse::fromJson(parse(R"({"lstCountedRdvs": []})"));
    QVERIFY(empty.lstDayTemplate.isEmpty());
    QVERIFY(empty.lstCountedRdvs.isEmpty());
}

// The counts are stricter than the lists of a day-or-week reply: absent, null or of the wrong
// type, they fail the whole reply instead of reading as empty.
void TestAgendaReplies::monthReplyFails_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("no counts") << QByteArray(R"({"lstDayTemplate": []})");
    QTest::newRow("counts null") << QByteArray(R"({"lstCountedRdvs": null})");
    QTest::newRow("counts not a list") << QByteArray(R"({"lstCountedRdvs": {}})");
}

// Each table row spoils one of the two lists, and the other keeps just its sound row.
void TestAgendaReplies::monthReplyKeepsTheReadableRows_data()
{
    QTest::addColumn<QByteArray>("badCount");
    QTest::addColumn<QByteArray>("badDay");
    QTest::newRow("count with fraction")
        << QByteArray(R"({"date_rdv": "2024-03-05", "nb_rdv": 3.0})") << QByteArray();
    QTest::newRow("count null") << QByteArray(R"({"date_rdv": "2024-03-05", "nb_rdv": null})")
                                << QByteArray();
    QTest::newRow("count without a date") << QByteArray(R"({"nb_rdv": 3})") << QByteArray();
    QTest::newRow("count with an unreadable date")
        << QByteArray(R"({"date_rdv": "5 mars", "nb_rdv": 3})") << QByteArray();
    QTest::newRow("bad day") << QByteArray() << QByteArray(R"({"id": "1"})");
}

void TestAgendaReplies::monthReplyKeepsTheReadableRows()
{
    QFETCH(QByteArray, badCount);
    QFETCH(QByteArray, badDay);
    QByteArray counts = R"({"date_rdv": "2024-03-05", "nb_rdv": 3})";
    QByteArray days = R"({"id": 1, "day": "2024-03-05"})";
    // The bad row goes in front of the sound one, so a reader that stopped at the first failure
    // would keep nothing and fail the size checks below.
    if (!badCount.isEmpty())
        counts = badCount + ", " + counts;
    if (!badDay.isEmpty())
        days = badDay + ", " + days;
    ReadReport report;
    const AgendaMonthResponse reply = AgendaMonthResponse::fromJson(
        parse("{\"lstCountedRdvs\": [" + counts + "], \"lstDayTemplate\": [" + days + "]}"));
    QCOMPARE(reply.lstCountedRdvs.size(), 1);
    QCOMPARE(reply.lstCountedRdvs[0].nbRdv, 3);
    QCOMPARE(reply.lstDayTemplate.size(), 1);
    QCOMPARE(reply.lstDayTemplate[0].id, std::optional<int>(1));
    // Exactly one loss, whichever list it came from.
    QCOMPARE(report.dropped().size(), 1);
}

void TestAgendaReplies::monthReplyFails()
{
    QFETCH(QByteArray, reply);
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, AgendaMonthResponse::fromJson(parse(reply)));
}

AUMIRA_TEST(TestAgendaReplies)
#include "tst_agenda_replies.moc"
