/*
 * Checks how the month calendar turns a month and the server's reply into 42 day cells, and how
 * the appointment report writes a creation date. Templates and replies are parsed from JSON, not
 * built field by field, so the tests also cover the difference between a missing field and an
 * empty one. Three slots set the process-wide TZ variable, each after creating a ZoneVariable. The
 * other slots work on plain dates and do not depend on the zone.
 */
#include "data/models/json.h"
#include "presentation/widgets/agenda/agenda_colours.h"
#include "presentation/widgets/agenda/month_calendar_rules.h"
#include "presentation/widgets/agenda/rdv_report_columns.h"
#include "test_registry.h"
#include "zone_variable.h"

#include <QSet>
#include <QTest>
#include <algorithm>

#include <nlohmann/json.hpp>

namespace {

// Parsing real JSON lets a test leave a key out altogether, which colourText treats differently
// from an empty text.
DayTemplate dayOf(const char* json)
{
    return DayTemplate::fromJson(Json::parse(json));
}

} // namespace

// The month calendar's grid of days and what each day shows: where the grid starts, the slots
// of a day, its colour, its message, the counts by date (a time written with a zone included)
// and the week a right click prints.
class TestMonthCalendar : public QObject
{
    Q_OBJECT

private slots:
    void firstCell_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<QDate>("first");
        // The grid's weeks begin on Sunday. A month starting on Sunday needs no leading days, one
        // starting on Saturday needs six (1 March back to 23 February), and one starting on Monday
        // needs one.
        QTest::newRow("starts on a Sunday") << QDate(2025, 6, 1) << QDate(2025, 6, 1);
        QTest::newRow("starts on a Saturday") << QDate(2025, 3, 1) << QDate(2025, 2, 23);
        QTest::newRow("starts on a Monday") << QDate(2024, 7, 1) << QDate(2024, 6, 30);
    }

    void firstCell()
    {
        QFETCH(QDate, month);
        QFETCH(QDate, first);
        QCOMPARE(MonthCalendarRules::firstCell(month), first);
        QCOMPARE(MonthCalendarRules::days(month).first(), first);
    }

    // October 2025 holds the change from summer time in Europe: still 42 consecutive dates.
    void fortyTwoDaysAcrossAClockChange()
    {
        // Created before TZ is overwritten and alive until the slot ends. With the two lines
        // swapped it would only ever see the test's zone.
        const ZoneVariable restore;
        qputenv("TZ", "Europe/Paris");
        // The grid runs from 28 September to 8 November, so the 25-hour day of 26 October lies
        // inside it. Stepping by 24 hours from midnight would land on that date twice.
        const QList<QDate> days = MonthCalendarRules::days(QDate(2025, 10, 1));
        QCOMPARE(days.size(), 42);
        // A set drops repeats, so a size of 42 proves that no date occurs twice. The loop below
        // then rules out gaps and a wrong order.
        QCOMPARE(QSet<QDate>(days.begin(), days.end()).size(), 42);
        for (qsizetype i = 1; i < days.size(); ++i)
            QCOMPARE(days[i - 1].daysTo(days[i]), 1);
    }

    void slotCount_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("quarters");
        // Slots are whole quarters of an hour: 08:00 to 17:50 is 590 minutes, and 590 / 15 rounds
        // down to 39. The 600 minutes to 18:00 give exactly 40.
        QTest::newRow("08:00 to 17:50") << "08:00"
                                        << "17:50" << 39;
        QTest::newRow("08:00 to 18:00") << "08:00"
                                        << "18:00" << 40;
        // With either bound missing the day has no length, so the count is 0.
        QTest::newRow("no start") << ""
                                  << "18:00" << 0;
        QTest::newRow("no end") << "08:00"
                                << "" << 0;
    }

    void slotCount()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(int, quarters);
        QCOMPARE(MonthCalendarRules::slotCount(key, value), quarters);
    }

    void colourText_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("colour");
        QTest::newRow("its own colour")
            << "{\"id\": 1, \"id_client\": 7, \"day\": \"2025-03-07\", \"color\": \"#FF0000\", "
               "\"dayType\": {\"id\": 2, \"id_client\": 7, \"name\": \"Garde\", \"color\": "
               "\"#00FF00\"}}"
            << "#FF0000";
        // A colour that is present but empty counts as set: it gives white and does not fall
        // through to the day type's green. Only a missing colour does, as the next row shows.
        QTest::newRow("an empty colour stays white")
            << "{\"id\": 1, \"id_client\": 7, \"day\": \"2025-03-07\", \"color\": \"\", "
               "\"dayType\": {\"id\": 2, \"id_client\": 7, \"name\": \"Garde\", \"color\": "
               "\"#00FF00\"}}"
            << "#FFFFFF";
        QTest::newRow("no colour takes the day type's")
            << "{\"id\": 1, \"id_client\": 7, \"day\": \"2025-03-07\", \"dayType\": {\"id\": 2, "
               "\"id_client\": 7, \"name\": \"Garde\", \"color\": \"#00FF00\"}}"
            << "#00FF00";
        QTest::newRow("neither") << "{\"id\": 1, \"id_client\": 7, \"day\": \"2025-03-07\"}"
                                 << "#FFFFFF";
    }

    void colourText()
    {
        QFETCH(QString, json);
        QFETCH(QString, colour);
        // The temporary byte array lives until the end of the full expression, so the pointer
        // stays valid while dayOf parses it.
        QCOMPARE(MonthCalendarRules::colourText(dayOf(json.toUtf8().constData())), colour);
    }

    // The appointment report reads its creation dates as the calendar does: the written day.
    void reportKeepsTheWrittenDay()
    {
        const ZoneVariable restore;
        qputenv("TZ", "Pacific/Auckland");
        // Auckland is 13 hours ahead of UTC in March, so converting 23:30Z to local time would
        // give 12:30 on the 8th.
        const Rdv rdv = Rdv::fromJson(
            Json::parse(R"({"id_client": 7, "time": 30, "create_date": "2025-03-07T23:30:00Z"})"));
        QCOMPARE(RdvReportColumns::value(rdv, QStringLiteral("Date de création")),
            QStringLiteral("2025-03-07"));
        // An appointment without a creation date gives an empty cell text.
        QCOMPARE(
            RdvReportColumns::value(Rdv::fromJson(Json::parse(R"({"id_client": 7, "time": 30})")),
                QStringLiteral("Date de création")),
            QString());
    }

    // "2025-03-07T23:30:00Z" is the 8th in Auckland; the calendar counts it on the 7th, the day
    // the server wrote.
    void countsKeepTheWrittenDay()
    {
        const ZoneVariable restore;
        qputenv("TZ", "Pacific/Auckland");
        const AgendaMonthResponse month = AgendaMonthResponse::fromJson(
            Json::parse("{ \"lstDayTemplate\": [], \"lstCountedRdvs\": [{\"date_rdv\": "
                        "\"2025-03-07T23:30:00Z\", \"nb_rdv\": 4}, {\"date_rdv\": \"2025-03-10\", "
                        "\"nb_rdv\": 2}]}"));
        AgendaColours colours;
        // The dates are, in order, the shown month, the focused day and today, as the isFocused
        // and isToday checks below confirm.
        const QList<MonthDayCell> cells = MonthCalendarRules::cells(
            QDate(2025, 3, 1), QDate(2025, 3, 10), QDate(2025, 3, 12), month, colours);
        // Looks a cell up by date. It is asked only for dates inside this grid, which runs from 23
        // February to 5 April 2025.
        auto cellOf = [&](QDate date) {
            return *std::find_if(cells.begin(), cells.end(),
                [&](const MonthDayCell& cell) { return cell.date == date; });
        };
        QCOMPARE(cellOf(QDate(2025, 3, 7)).count, 4);
        QCOMPARE(cellOf(QDate(2025, 3, 8)).count, 0);
        QCOMPARE(cellOf(QDate(2025, 3, 10)).count, 2);
        QVERIFY(cellOf(QDate(2025, 3, 10)).isFocused);
        QVERIFY(cellOf(QDate(2025, 3, 12)).isToday);
        // The leading February days belong to the grid but are marked as outside the month.
        QVERIFY(!cellOf(QDate(2025, 2, 28)).inMonth);
    }

    void cellOfADay()
    {
        const AgendaMonthResponse month = AgendaMonthResponse::fromJson(Json::parse(
            "{ \"lstDayTemplate\": [ {\"id\": 1, \"id_client\": 7, \"day\": \"2025-03-07\", "
            "\"color\": \"#000000\", \"key\": \"08:00\", \"value\": \"17:50\", \"day_message\": "
            "\"Réunion à 12h\"}, {\"id\": 2, \"id_client\": 7, \"day\": \"2025-03-10\", \"color\": "
            "\"#FFFFFF\", \"key\": \"08:00\", \"value\": \"12:00\", \"day_message\": \"No "
            "message\"}], \"lstCountedRdvs\": []}"));
        AgendaColours colours;
        const QList<MonthDayCell> cells = MonthCalendarRules::cells(
            QDate(2025, 3, 1), QDate(2025, 3, 1), QDate(2025, 1, 1), month, colours);
        const MonthDayCell dark = cells[12]; // 2025-02-23 + 12 days
        QCOMPARE(dark.date, QDate(2025, 3, 7));
        QCOMPARE(dark.quarters, 39);
        // The text colour follows the background: black calls for white text.
        QCOMPARE(dark.background, QColor(Qt::black));
        QCOMPARE(dark.text, QColor(Qt::white));
        QCOMPARE(dark.message, QStringLiteral("Réunion à 12h"));
        // Index 15 is 10 March: 08:00 to 12:00 is 240 minutes, so 16 quarters. Its stored text "No
        // message" is a placeholder and must come out empty.
        QCOMPARE(cells[15].quarters, 16);
        QVERIFY(cells[15].message.isEmpty());
        // Index 13 is 8 March, which has neither a template nor a count, so both numbers are 0.
        QCOMPARE(cells[13].quarters, 0);
        QCOMPARE(cells[13].count, 0);
    }

    void printedWeek_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QDate>("monday");
        QTest::addColumn<QDate>("sunday");
        // The printed week runs from Monday to Sunday, unlike the grid's rows. Sunday 9 March
        // opens a row of the grid but closes the printed week that began on the 3rd.
        QTest::newRow("a Sunday ends its week")
            << QDate(2025, 3, 9) << QDate(2025, 3, 3) << QDate(2025, 3, 9);
        QTest::newRow("a Monday starts it")
            << QDate(2025, 3, 10) << QDate(2025, 3, 10) << QDate(2025, 3, 16);
        QTest::newRow("a Wednesday")
            << QDate(2025, 3, 12) << QDate(2025, 3, 10) << QDate(2025, 3, 16);
    }

    void printedWeek()
    {
        QFETCH(QDate, date);
        QFETCH(QDate, monday);
        QFETCH(QDate, sunday);
        QCOMPARE(MonthCalendarRules::printedWeek(date), std::make_pair(monday, sunday));
    }
};

AUMIRA_TEST(TestMonthCalendar)
#include "tst_month_calendar.moc"
