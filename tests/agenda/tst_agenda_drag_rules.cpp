/*
 * Checks the arithmetic behind dragging and resizing with tables of worked cases. Each _data
 * function fills rows that Qt Test feeds one at a time to the slot of the same name, where QFETCH
 * reads a column by the name of the variable and QTEST compares a result with a named column.
 * Positions are in pixels and times in minutes since midnight, tied by one scale of 85 pixels to
 * 15 minutes; results go back to text so that a failing row reads as a time. No state is shared
 * between the slots.
 */
#include "presentation/widgets/agenda/agenda_drag_rules.h"
#include "presentation/widgets/agenda/agenda_window.h"
#include "test_registry.h"
#include "utils/helper.h"

#include <QTest>

namespace {

// Derives the end from start and length, so the two cannot disagree: "09:00" with 60 minutes ends
// at "10:00".
Rdv rdv(int id, const QString& start, int minutes)
{
    Rdv made;
    made.id = id;
    made.isDeleted = 0;
    made.startTime = start;
    made.time = minutes;
    made.endTime = Helper::minutesToTime(Helper::timeToMinutes(start) + minutes);
    return made;
}

} // namespace

// The rules of dragging and resizing appointments: the start under the pointer, a slot taking or
// refusing a dragged appointment, where a dragged appointment is found, and the end of a resize.
class TestAgendaDragRules : public QObject
{
    Q_OBJECT

private slots:
    void pressLength() { QCOMPARE(AgendaDragRules::longPressMilliseconds, 2000); }

    // Window from 08:00 in 15-minute slots of 85 pixels; the grid is 850 pixels high.
    void wholeGridRounding_data()
    {
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("start");
        QTest::newRow("300 pixels: 53 minutes, 09:00") << 300.0 << "09:00";
        QTest::newRow("top edge") << 0.0 << "08:00";
        QTest::newRow("above the grid is kept at the top") << -40.0 << "08:00";
        // The position is held to the 850 pixels of the grid first: 850 / 85 is 10 slots, or 150
        // minutes after 08:00.
        QTest::newRow("below the grid is kept at the bottom") << 2000.0 << "10:30";
        QTest::newRow("7 minutes rounds down") << 7 * 85.0 / 15 << "08:00";
        // Rounding happens twice, to whole minutes and then to slots: 42.5 pixels are 7.5 minutes,
        // which become 8, and 8 / 15 is over half a slot. In the row above, 7 / 15 is under half.
        QTest::newRow("7.5 minutes rounds up to 8, then to 08:15") << 7.5 * 85.0 / 15 << "08:15";
        QTest::newRow("half a slot rounds away from zero") << 85.0 / 2 << "08:15";
    }

    void wholeGridRounding()
    {
        QFETCH(double, y);
        const AgendaWindow window { 8 * 60, 18 * 60, 15, 85.0 };
        QTEST(Helper::minutesToTime(window.startAtY(y, 850)), "start");
    }

    void slotAcceptance_data()
    {
        QTest::addColumn<QString>("slotStart");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("accepts");
        // The grid shows 09:00+60 (id 1, the one dragged) and 11:00+30 (id 2).
        QTest::newRow("its own old place does not count") << "09:30" << 60 << true;
        // Touching is no overlap: 10:00 to 11:00 only meets the appointment that starts at 11:00.
        QTest::newRow("ending as the other starts") << "10:00" << 60 << true;
        QTest::newRow("overlapping the other") << "10:45" << 60 << false;
        QTest::newRow("on the other") << "11:00" << 60 << false;
        QTest::newRow("ending at midnight") << "23:00" << 60 << true;
        QTest::newRow("ending past midnight") << "23:30" << 60 << false;
    }

    void slotAcceptance()
    {
        QFETCH(QString, slotStart);
        QFETCH(int, minutes);
        // The dragged appointment is in the list too, under id 1, as it is on a real grid. The
        // first row passes only if it is left out of the comparison, since 09:30 to 10:30 crosses
        // its old 09:00 to 10:00.
        const QList<Rdv> shown { rdv(1, QStringLiteral("09:00"), minutes),
            rdv(2, QStringLiteral("11:00"), 30) };
        QTEST(AgendaDragRules::slotAccepts(slotStart, shown[0], shown), "accepts");
    }

    void findDragged()
    {
        const QList<Rdv> state { rdv(1, QStringLiteral("09:00"), 30) };
        QList<Rdv> day { rdv(1, QStringLiteral("10:00"), 30), rdv(3, QStringLiteral("11:00"), 30) };
        // Id 1 is in both lists with different starts; 09:00 shows that the state is looked at
        // before the day. Id 3 is only in the day, so the search falls through to it.
        QCOMPARE(AgendaDragRules::findDragged(1, state, day)->startTime, QStringLiteral("09:00"));
        QCOMPARE(AgendaDragRules::findDragged(3, state, day)->startTime, QStringLiteral("11:00"));
        QVERIFY(!AgendaDragRules::findDragged(4, state, day));
        QVERIFY(!AgendaDragRules::findDragged(1, {}, {}));
    }

    void moveTo_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("times");
        QTest::newRow("keeps its length") << 540 << 45 << "09:00:00-09:45:00";
        QTest::newRow("ends at midnight") << 1410 << 30 << "23:30:00-24:00:00";
        // 1410 + 60 is 1470, beyond the 1440 minutes of a day, so no appointment comes back.
        // Exactly 1440 is allowed and written as 24:00:00.
        QTest::newRow("past midnight is refused") << 1410 << 60 << "";
    }

    void moveTo()
    {
        QFETCH(int, start);
        QFETCH(int, minutes);
        // The 08:00 start is only a filler; the new times come from the start passed in and the
        // length of the appointment.
        const auto move = AgendaDragRules::moveTo(rdv(1, QStringLiteral("08:00"), minutes), start);
        QTEST(move ? move->startTime + QLatin1Char('-') + move->endTime : QString(), "times");
    }

    // The end of a resize at 85-pixel slots of 15 minutes, from the end 09:45 unless told.
    void resizeEnd_data()
    {
        QTest::addColumn<int>("end");
        QTest::addColumn<double>("delta");
        QTest::addColumn<QString>("newEnd");
        QTest::newRow("one slot down") << 585 << 85.0 << "10:00";
        QTest::newRow("7 minutes stays") << 585 << 40.0 << "09:45";
        // 45 pixels are 7.9 minutes, so the end is near 593, closer to 600 than to 585. The 40
        // pixels above give about 592, which falls back to 585.
        QTest::newRow("8 minutes rounds up") << 585 << 45.0 << "10:00";
        QTest::newRow("one slot up") << 585 << -85.0 << "09:30";
        QTest::newRow("far above the day stops at 00:00") << 60 << -2000.0 << "00:00";
        QTest::newRow("down to midnight") << 1425 << 85.0 << "24:00";
        // The two limits differ: an end above the day is stopped at 00:00, while 1425 + 30 = 1455
        // is refused instead of being cut to 1440.
        QTest::newRow("past midnight is refused") << 1425 << 170.0 << "";
    }

    void resizeEnd()
    {
        QFETCH(int, end);
        QFETCH(double, delta);
        const std::optional<int> minutes
            = AgendaDragRules::calculateNewMinutes(end, delta, 85.0 / 15);
        QTEST(minutes ? Helper::minutesToTime(*minutes) : QString(), "newEnd");
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// here, after the definition.
AUMIRA_TEST(TestAgendaDragRules)
#include "tst_agenda_drag_rules.moc"
