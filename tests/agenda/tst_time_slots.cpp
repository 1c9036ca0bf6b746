/*
 * Checks the two steps that turn day templates into the slots of an agenda day.
 * Helper::calculateTimeSettings() finds the window and slot length that fit all templates, and
 * AgendaLogic::generateTimePeriods() fills such a window with open slots, closed slots and planned
 * periods. Both sides of a test are text: slotDay() and planned() build the input from it and
 * text() writes the generated list back, so a whole day is compared at once. The slot rows pass
 * their own window, so they do not depend on the first step.
 */
#include "data/models/read_errors.h"
#include "test_registry.h"
#include "utils/agenda_logic.h"
#include "utils/helper.h"

#include <QTest>

#include <limits>

#include <nlohmann/json.hpp>

using std::chrono::minutes;

namespace {
// "09:00-17:00" gives a template of those working hours; "/30" adds a slotDay type of 30-minute
// periods; each "+20" an appointment of that many minutes.
DayTemplate slotDay(const QString& text)
{
    DayTemplate made;
    made.day = QStringLiteral("2025-03-07");
    QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The working hours have to be the first word, since takeFirst() needs a non-empty list and
    // both halves are read unchecked. They are stored as written, without parsing, so malformed
    // hours reach the code under test.
    const QStringList hours = parts.takeFirst().split(QLatin1Char('-'));
    made.key = hours[0];
    made.value = hours[1];
    for (const QString& part : parts) {
        if (part.startsWith(QLatin1Char('/'))) {
            DayType type;
            // "/-" leaves the period time unset, which is a different input from "/0", where it is
            // set to 0.
            if (part != QLatin1String("/-"))
                type.periodTime = part.mid(1).toInt();
            made.dayType = type;
        } else {
            // Only the length is filled in: slot length is worked out from how long appointments
            // are, not from when they start.
            Rdv rdv;
            rdv.time = part.mid(1).toInt();
            made.lstRdv.append(rdv);
        }
    }
    return made;
}

// "09:10-10:00 Pause" gives a planned period of that name; its duration follows its times.
Period planned(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(' '));
    const QStringList times = parts[0].split(QLatin1Char('-'));
    Period period;
    // Any id other than 0 would do; it is what tells a planned period from a generated slot in
    // text().
    period.id = 500;
    period.startTime = times[0];
    period.endTime = times[1];
    // "09:10-10:00" gives 600 - 550 = 50. Reversed times give a negative duration, which the row
    // with a period ending before it starts relies on.
    period.duration = Helper::timeToMinutes(times[1]) - Helper::timeToMinutes(times[0]);
    // value(1) gives an empty name when the text holds only times, where an index would be out of
    // range.
    period.name = parts.value(1);
    period.color = QStringLiteral("#FF0000");
    period.value = QStringLiteral("1");
    return period;
}

// Each slot as "08:00-08:15 open 15", "closed" with its colour, or the planned period's name.
QStringList text(const QList<Period>& generated)
{
    QStringList lines;
    for (const Period& slot : generated) {
        QString kind;
        // The id is tested first because a planned period also has the value "1" and could
        // otherwise be taken for a closed slot. A generated slot must match name and value
        // together; any other mix prints "?" and fails the comparison.
        if (slot.id.value_or(0) != 0)
            kind = slot.name;
        else if (slot.value == QLatin1String("0") && slot.name == QLatin1String("Normale"))
            kind = QStringLiteral("open ") + slot.color;
        else if (slot.value == QLatin1String("1") && slot.name.isEmpty())
            kind = QStringLiteral("closed ") + slot.color;
        else
            kind = QStringLiteral("?");
        lines << slot.startTime + "-" + slot.endTime + " " + kind + " "
                + QString::number(slot.duration);
    }
    return lines;
}

// Both ends are minutes since midnight, so window(480, 720, 15) is 08:00 to 12:00 in quarters.
TimeSettings window(int from, int to, int granularity)
{
    return TimeSettings { minutes(from), minutes(to), granularity };
}

TypePeriod openType()
{
    TypePeriod type;
    type.color = QStringLiteral("#00AA00");
    return type;
}
} // namespace

// QtTest runs each private slot as a test and calls the slot of the same name ending in _data
// first to get its rows. A renamed test therefore needs its _data slot renamed too.
class TestTimeSlots : public QObject
{
    Q_OBJECT

private slots:
    void timeSettings_data();
    void timeSettings();
    void malformedTemplateTimeFails_data();
    void malformedTemplateTimeFails();
    void slotsOfADay_data();
    void slotsOfADay();
    void generatedSlotFields();
};

void TestTimeSlots::timeSettings_data()
{
    QTest::addColumn<QStringList>("templates"); // {"none"} for no list
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("granularity");
    // The start lies after the end, so a window made without a list has no room for a slot.
    QTest::newRow("no list: empty window") << QStringList { "none" } << "22:00"
                                           << "06:00" << 15;
    // An empty list is not the same as no list: the start stays at 22:00 and the end becomes one
    // hour later.
    QTest::newRow("empty list: one hour from 22:00") << QStringList() << "22:00"
                                                     << "23:00" << 15;
    QTest::newRow("one template") << QStringList { "08:00-18:00" } << "08:00"
                                  << "18:00" << 15;
    // The earliest start and the latest end are taken separately and may come from different
    // templates, here 07:30 from the second and 17:00 from the first.
    QTest::newRow("templates widen the window")
        << QStringList { "09:00-17:00", "07:30-12:00" } << "07:30"
        << "17:00" << 15;
    QTest::newRow("seconds ignored") << QStringList { "08:00:30-18:00:00" } << "08:00"
                                     << "18:00" << 15;
    // Midnight as an end is kept as 24:00, minute 1440, and not turned into 00:00, which would put
    // the end at the start.
    QTest::newRow("a day up to midnight") << QStringList { "00:00-24:00" } << "00:00"
                                          << "24:00" << 15;
    QTest::newRow("start equals end: one hour") << QStringList { "10:00-10:00" } << "10:00"
                                                << "11:00" << 15;
    // A type other than 15 settles the slot length at once: the 20-minute appointment of the later
    // template would otherwise bring it down to 5.
    QTest::newRow("first type of 30 decides over a later 20-minute appointment")
        << QStringList { "08:00-18:00 /30", "08:00-18:00 +20" } << "08:00"
        << "18:00" << 30;
    // A type of 15 does not settle it. 20 is no multiple of 15, so the length drops to 5, which
    // divides both.
    QTest::newRow("type of 15 and a 20-minute appointment: 5")
        << QStringList { "08:00-18:00 /15 +20" } << "08:00"
        << "18:00" << 5;
    QTest::newRow("no type and a 20-minute appointment: 5")
        << QStringList { "08:00-18:00 +30 +20" } << "08:00"
        << "18:00" << 5;
    // The 0 is read as 15, so the search goes on and the 20 of the second template is used.
    QTest::newRow("period time below 1 counts as 15, later template decides")
        << QStringList { "08:00-18:00 /0", "08:00-18:00 /20" } << "08:00"
        << "18:00" << 20;
    QTest::newRow("day type without period time") << QStringList { "08:00-18:00 /-" } << "08:00"
                                                  << "18:00" << 15;
    // 45 and 0 are both multiples of 15, so neither forces the shorter slot.
    QTest::newRow("appointments of whole quarters keep 15")
        << QStringList { "08:00-18:00 +45 +0" } << "08:00"
        << "18:00" << 15;
}

void TestTimeSlots::timeSettings()
{
    QFETCH(QStringList, templates);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(int, granularity);
    // Stays unset for "none", so that the tests can tell a missing list from an empty one.
    std::optional<QList<DayTemplate>> list;
    if (templates != QStringList { "none" }) {
        list = QList<DayTemplate>();
        for (const QString& t : templates)
            list->append(slotDay(t));
    }
    const TimeSettings settings = Helper::calculateTimeSettings(list);
    QCOMPARE(Helper::minutesToTime(static_cast<int>(settings.earliestStart.count())), start);
    QCOMPARE(Helper::minutesToTime(static_cast<int>(settings.latestEnd.count())), end);
    QCOMPARE(settings.granularity, granularity);
}

// No template can widen the window past one day: a time that is not "HH:mm" up to 24:00 fails.
void TestTimeSlots::malformedTemplateTimeFails_data()
{
    QTest::addColumn<QString>("workingDay");
    QTest::newRow("not numbers") << "8h-18:00";
    QTest::newRow("hours without end") << "08:00-999999:00";
    QTest::newRow("one minute past midnight") << "08:00-24:01";
    // Seconds are ignored in the result but still checked: 24:00:01 is past the end of the day and
    // fails, while 08:00:30 is accepted as 08:00.
    QTest::newRow("seconds past midnight") << "08:00-24:00:01";
    QTest::newRow("sixty minutes") << "08:60-18:00";
    QTest::newRow("text after the minutes") << "08:00-18:00h";
    // Template hours need two digits. Planned periods are read less strictly: "9:00" is accepted
    // there and written as "09:00".
    QTest::newRow("one-digit hour") << "8:00-18:00";
}

void TestTimeSlots::malformedTemplateTimeFails()
{
    QFETCH(QString, workingDay);
    QVERIFY_THROWS_EXCEPTION(
        FormatError, Helper::calculateTimeSettings(QList<DayTemplate> { slotDay(workingDay) }));
}

void TestTimeSlots::slotsOfADay_data()
{
    QTest::addColumn<QString>("workingDay");
    QTest::addColumn<QStringList>("periods");
    QTest::addColumn<TimeSettings>("settings");
    QTest::addColumn<QStringList>("expected");
    const QString g = QStringLiteral("open #00AA00");

    // The slot from 09:00 is cut at 09:10, where the planned period starts, and lasts 10 minutes.
    // The slots after it count from the period's end, 10:00, and not from the start of the day.
    QTest::newRow("the worked example")
        << "08:00-12:00" << QStringList { "09:10-10:00 Pause" } << window(480, 720, 15)
        << QStringList { "08:00-08:15 " + g + " 15", "08:15-08:30 " + g + " 15",
               "08:30-08:45 " + g + " 15", "08:45-09:00 " + g + " 15", "09:00-09:10 " + g + " 10",
               "09:10-10:00 Pause 50", "10:00-10:15 " + g + " 15", "10:15-10:30 " + g + " 15",
               "10:30-10:45 " + g + " 15", "10:45-11:00 " + g + " 15", "11:00-11:15 " + g + " 15",
               "11:15-11:30 " + g + " 15", "11:30-11:45 " + g + " 15", "11:45-12:00 " + g + " 15" };
    QTest::newRow("no list: no slot")
        << "08:00-12:00" << QStringList() << TimeSettings {} << QStringList();
    // The window is wider than this day's hours, as happens when another template widens it; slots
    // outside 09:00 to 10:00 get value "1", no name and black.
    QTest::newRow("outside the working day: closed and black")
        << "09:00-10:00" << QStringList() << window(480, 660, 30)
        << QStringList { "08:00-08:30 closed #000000 30", "08:30-09:00 closed #000000 30",
               "09:00-09:30 " + g + " 30", "09:30-10:00 " + g + " 30",
               "10:00-10:30 closed #000000 30", "10:30-11:00 closed #000000 30" };
    // Minute 530 is 08:50, so the second slot lasts 20 minutes and its duration follows the cut.
    QTest::newRow("last slot cut at the window's end")
        << "08:00-09:00" << QStringList() << window(480, 530, 30)
        << QStringList { "08:00-08:30 " + g + " 30", "08:30-08:50 " + g + " 20" };
    QTest::newRow("closed before the start while a period lies ahead")
        << "09:00-10:00" << QStringList { "09:00-09:30 Pause" } << window(480, 600, 30)
        << QStringList { "08:00-08:30 closed #000000 30", "08:30-09:00 closed #000000 30",
               "09:00-09:30 Pause 30", "09:30-10:00 " + g + " 30" };
    // B starts while A still runs and is dropped, but the position moves on to its end: the next
    // slot starts at 09:30, and 09:00 to 09:30 has no entry.
    QTest::newRow("period starting in covered time left out")
        << "08:00-10:00" << QStringList { "08:00-09:00 A", "08:30-09:30 B" } << window(480, 600, 30)
        << QStringList { "08:00-09:00 A 60", "09:30-10:00 " + g + " 30" };
    // A period inside one already covered never takes the position back (no slot twice).
    QTest::newRow("period ending inside covered time")
        << "08:00-10:00" << QStringList { "08:00-09:30 A", "08:30-09:00 B" } << window(480, 600, 30)
        << QStringList { "08:00-09:30 A 90", "09:30-10:00 " + g + " 30" };
    // The reversed period gives no entry and must not move the position back to 07:00; the hour is
    // filled as if it were absent.
    QTest::newRow("period ending before it starts")
        << "08:00-09:00" << QStringList { "08:00-07:00 A" } << window(480, 540, 30)
        << QStringList { "08:00-08:30 " + g + " 30", "08:30-09:00 " + g + " 30" };
    // A period of no length does not split the time around it either: both slots keep their 30
    // minutes.
    QTest::newRow("zero-length period skipped")
        << "08:00-09:00" << QStringList { "08:30-08:30 A" } << window(480, 540, 30)
        << QStringList { "08:00-08:30 " + g + " 30", "08:30-09:00 " + g + " 30" };
    // B comes first in the list but A starts earlier, so the result shows the sorting as well as
    // the times rewritten as "HH:mm".
    QTest::newRow("seconds cut, order by start, short times written anew")
        << "08:00-10:00" << QStringList { "9:00-9:30 B", "08:00:00-08:30:00 A" }
        << window(480, 600, 30)
        << QStringList { "08:00-08:30 A 30", "08:30-09:00 " + g + " 30", "09:00-09:30 B 30",
               "09:30-10:00 " + g + " 30" };
    // Adding this length to minute 480 would overflow an int, so the slot has to be limited by the
    // 60 minutes left without forming that sum.
    QTest::newRow("slot length near the largest int: one slot cut at the window's end")
        << "08:00-09:00" << QStringList() << window(480, 540, std::numeric_limits<int>::max())
        << QStringList { "08:00-09:00 " + g + " 60" };
    // The period starts at minute 540, exactly where the window ends, and the end is exclusive.
    QTest::newRow("period after the window not shown")
        << "08:00-09:00" << QStringList { "09:00-09:30 A" } << window(480, 540, 30)
        << QStringList { "08:00-08:30 " + g + " 30", "08:30-09:00 " + g + " 30" };
}

void TestTimeSlots::slotsOfADay()
{
    QFETCH(QString, workingDay);
    QFETCH(QStringList, periods);
    QFETCH(TimeSettings, settings);
    QFETCH(QStringList, expected);
    // This list hides the function of the same name, which is why the loop below calls it as
    // ::planned.
    QList<Period> planned;
    for (const QString& p : periods)
        planned.append(::planned(p));
    QCOMPARE(
        text(AgendaLogic::generateTimePeriods(slotDay(workingDay), planned, openType(), settings)),
        expected);
}

void TestTimeSlots::generatedSlotFields()
{
    const QList<Period> generated = AgendaLogic::generateTimePeriods(
        slotDay(QStringLiteral("08:00-09:00")), {}, openType(), window(480, 495, 15));
    // The window of 15 minutes holds one slot of 15. The size is checked first because
    // generated[0] is read next.
    QCOMPARE(generated.size(), 1);
    const Json json = generated[0].toJson();
    QCOMPARE(json.value("key", ""), std::string("Normale"));
    QCOMPARE(json.value("value", ""), std::string("0"));
    QCOMPARE(json.value("date", ""), std::string("2025-03-07"));
    // The fallback -1 separates a missing key from a real 0: each of these keys has to be written
    // to the JSON, with the value 0.
    for (const char* key : { "id", "id_client", "id_day", "id_list", "id_template",
             "id_type_periode", "id_user", "is_deleted", "is_public" })
        QCOMPARE(json.value(key, -1), 0);
    // The fallback "?" does the same for texts: the key must be present and empty, not left out.
    QCOMPARE(json.value("note", "?"), std::string());
    QCOMPARE(json.value("prof_name", "?"), std::string());
}

AUMIRA_TEST(TestTimeSlots)
#include "tst_time_slots.moc"
