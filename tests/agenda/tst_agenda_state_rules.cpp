/*
 * Checks the rules applied to a loaded agenda: which dates to request, which template and message
 * belong to a day, what stands in when a day has none, and whether a moved appointment is worth
 * saving. The rules take plain values, so the tests build small replies by hand and need no
 * holders or server. Dates travel as ISO text and times as text with or without seconds, and
 * several rows exist to fix how such texts are compared. A move check answers with an outcome, a
 * message and, for a real move only, the changed appointment.
 */
#include "data/providers/agenda_state_rules.h"
#include "test_registry.h"

#include <QTest>

namespace {
// The length is fixed at 30 whatever the times are, so a check on a resized appointment shows
// whether the length was worked out anew.
Rdv stateRdv(int id, const QString& date, const QString& start, const QString& end)
{
    Rdv made;
    made.id = id;
    made.dateRdv = date;
    made.startTime = start;
    made.endTime = end;
    made.time = 30;
    made.customerName = QStringLiteral("Dupont, Jean");
    return made;
}

DayTemplate dayTemplate(const QString& day, const QString& message)
{
    DayTemplate made;
    made.day = day;
    made.dayMessage = message;
    return made;
}
} // namespace

// Each slot builds its own reply and dates, so the tests can run in any order.
class TestAgendaStateRules : public QObject
{
    Q_OBJECT

private slots:
    void loadRange_data();
    void loadRange();
    void dayHolders_data();
    void dayHolders();
    void defaults();
    void move_data();
    void move();
};

// A week runs from Monday to Friday. The rows fit a count with Sunday as 0: go back by the
// weekday, then forward one day. Saturday the 8th gives 8 - 6 + 1 = 3, while Sunday the 9th gives
// 9 - 0 + 1 = 10, so the two days of one weekend load different weeks.
void TestAgendaStateRules::loadRange_data()
{
    QTest::addColumn<QDate>("selected");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("day") << QDate(2025, 3, 9) << "day"
                         << "2025-03-09"
                         << "2025-03-09";
    QTest::newRow("room") << QDate(2025, 3, 9) << "room"
                          << "2025-03-09"
                          << "2025-03-09";
    QTest::newRow("week from a Sunday: the following week") << QDate(2025, 3, 9) << "week"
                                                            << "2025-03-10"
                                                            << "2025-03-14";
    QTest::newRow("week from a Saturday: the week just before") << QDate(2025, 3, 8) << "week"
                                                                << "2025-03-03"
                                                                << "2025-03-07";
    QTest::newRow("week from a Monday") << QDate(2025, 3, 3) << "week"
                                        << "2025-03-03"
                                        << "2025-03-07";
    // The 31st is a Wednesday, so Monday is the 29th and Friday falls in the next year.
    QTest::newRow("week across the year") << QDate(2025, 12, 31) << "week"
                                          << "2025-12-29"
                                          << "2026-01-02";
    // The comparison is case sensitive, and a mode other than "week" loads the selected day alone.
    // The view mode rule gives its names in lower case, which is what this one expects.
    QTest::newRow("Week is not week") << QDate(2025, 3, 9) << "Week"
                                      << "2025-03-09"
                                      << "2025-03-09";
}

void TestAgendaStateRules::loadRange()
{
    QFETCH(QDate, selected);
    QFETCH(QString, mode);
    QFETCH(QString, first);
    QFETCH(QString, last);
    // The pair holds the first and last day, both included: a single day has the same date twice.
    const auto range = AgendaStateRules::loadRange(QDateTime(selected, QTime(0, 0)), mode);
    QCOMPARE(range.first, first);
    QCOMPARE(range.second, last);
}

void TestAgendaStateRules::dayHolders_data()
{
    QTest::addColumn<QStringList>("days"); // "day=message" per template, in reply order
    QTest::addColumn<QString>("day1");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("message");
    QTest::newRow("no template: defaults")
        << QStringList { "2025-03-11=Autre" } << "2025-03-10" << false << "No Message";
    QTest::newRow("template of the day")
        << QStringList { "2025-03-11=Autre", "2025-03-10=Réunion à 9h" } << "2025-03-10" << true
        << "Réunion à 9h";
    // With two templates for one day the order of the reply decides, and the earlier one wins.
    QTest::newRow("first of two for the day")
        << QStringList { "2025-03-10=Premier", "2025-03-10=Second" } << "2025-03-10" << true
        << "Premier";
}

void TestAgendaStateRules::dayHolders()
{
    QFETCH(QStringList, days);
    QFETCH(QString, day1);
    QFETCH(bool, found);
    QFETCH(QString, message);
    AgendaRdvsResponse reply;
    for (const QString& entry : days) {
        // Splits at each equals sign and keeps two parts, so a message in the rows must not
        // contain one.
        const QStringList parts = entry.split(QLatin1Char('='));
        reply.lstDayTemplate.append(dayTemplate(parts[0], parts[1]));
    }
    // The two rules are chained: an absent template is passed on as it is, and the message rule
    // supplies the fallback text.
    const std::optional<DayTemplate> shown = AgendaStateRules::templateOfDay(reply, day1);
    QCOMPARE(shown.has_value(), found);
    QCOMPARE(AgendaStateRules::messageOfDay(shown), message);
}

void TestAgendaStateRules::defaults()
{
    // The 450 milliseconds are there to be lost: the creation date is expected to stop at whole
    // seconds, 14:05:07.
    const QDateTime now(QDate(2025, 3, 10), QTime(14, 5, 7, 450));
    const DayType day = AgendaStateRules::defaultDay(now);
    QCOMPARE(day.name, QStringLiteral("Normale"));
    QCOMPARE(day.color, QStringLiteral("#999999"));
    // In the default day, key and value hold the opening and closing hour; joining them checks
    // both at once.
    QCOMPARE(day.key + "-" + day.value, QStringLiteral("08:00-18:00"));
    QCOMPARE(day.isDefault, 1);
    QCOMPARE(day.idClient, 1);
    QCOMPARE(day.idScaleDay, 1);
    QCOMPARE(day.createDate, QDateTime(QDate(2025, 3, 10), QTime(14, 5, 7)));
    // These two stay unset instead of being filled with a zero or an empty text.
    QVERIFY(!day.periodTime && !day.idContact);

    // Built from the default day made above, which comes back as its dayType; the date is the day
    // part of now.
    const DayTemplate dayTemplate = AgendaStateRules::defaultDayTemplate(now, day);
    QCOMPARE(dayTemplate.day, QStringLiteral("2025-03-10"));
    QCOMPARE(dayTemplate.color, QStringLiteral("#FFFFFF"));
    QCOMPARE(dayTemplate.author, QStringLiteral("Unknown"));
    QCOMPARE(dayTemplate.dayMessage, QStringLiteral("No message"));
    QCOMPARE(dayTemplate.key + "-" + dayTemplate.value, QStringLiteral("08:00-18:00"));
    QCOMPARE(dayTemplate.dayType->name, QStringLiteral("Normale"));
    QVERIFY(dayTemplate.lstRdv.isEmpty() && dayTemplate.lstPeriod.isEmpty());
}

// Outcomes are stored as int, so the column needs no registered enum type, and move() casts the
// result the same way.
void TestAgendaStateRules::move_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");
    using O = AgendaStateRules::MoveCheck::Outcome;
    QTest::newRow("end before start")
        << "2025-03-10"
        << "10:00:00"
        << "09:30:00" << 1 << int(O::badTimes)
        << "Problème avec l'horaire Début: 10:00:00 à Fin: 09:30:00! Recommencer";
    // An appointment of no length is refused like a reversed one. The message repeats the times
    // exactly as they were given, here without seconds.
    QTest::newRow("end equals start")
        << "2025-03-10"
        << "10:00"
        << "10:00" << 1 << int(O::badTimes)
        << "Problème avec l'horaire Début: 10:00 à Fin: 10:00! Recommencer";
    QTest::newRow("unknown id") << "2025-03-10"
                                << "10:00:00"
                                << "10:30:00" << 99 << int(O::notFound) << "";
    QTest::newRow("same slot") << "2025-03-10"
                               << "09:00:00"
                               << "09:30:00" << 1 << int(O::unmoved)
                               << "Le rendez-vous n'a pas été déplacé!";
    // Only hours and minutes are compared: 09:00:59 and 09:30:01 still match the stored 09:00 and
    // 09:30.
    QTest::newRow("same slot, other seconds")
        << "2025-03-10"
        << "09:00:59"
        << "09:30:01" << 1 << int(O::unmoved) << "Le rendez-vous n'a pas été déplacé!";
    // The date is part of the comparison, so the same hours on the next day count as a move.
    QTest::newRow("same hours on another day") << "2025-03-11"
                                               << "09:00:00"
                                               << "09:30:00" << 1 << int(O::move) << "";
    QTest::newRow("resized") << "2025-03-10"
                             << "09:00:00"
                             << "10:15:00" << 1 << int(O::move) << "";
}

void TestAgendaStateRules::move()
{
    QFETCH(QString, date);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(int, id);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    AgendaRdvsResponse reply;
    // Id 1 comes second, so the appointment has to be found by its id and not by its place.
    reply.lstRdv = { stateRdv(2, "2025-03-10", "11:00", "11:30"),
        stateRdv(1, "2025-03-10", "09:00", "09:30") };
    // The end is passed before the start. Both are texts, so swapping them would compile and turn
    // good times into bad ones.
    const auto check = AgendaStateRules::checkMove(reply, date, end, start, id);
    QCOMPARE(int(check.outcome), outcome);
    QCOMPARE(check.message, message);
    // A changed appointment is present for a move and absent for every other outcome, so a caller
    // can test either.
    QCOMPARE(check.moved.has_value(), outcome == int(AgendaStateRules::MoveCheck::Outcome::move));
    if (check.moved) {
        QCOMPARE(check.moved->id, 1);
        QCOMPARE(check.moved->dateRdv, date);
        QCOMPARE(check.moved->startTime, start);
        QCOMPARE(check.moved->endTime, end);
        // The length must follow the new times: 09:00:00 to 10:15:00 is 4,500,000 milliseconds, or
        // 75 minutes, not the 30 it had. Rows that end in a move need times with seconds, because
        // the format used here rejects shorter ones.
        QCOMPARE(check.moved->time,
            (QTime::fromString(end, "HH:mm:ss").msecsSinceStartOfDay()
                - QTime::fromString(start, "HH:mm:ss").msecsSinceStartOfDay())
                / 60000);
        // Fields that have no part in the move are carried over from the stored appointment.
        QCOMPARE(check.moved->customerName, QStringLiteral("Dupont, Jean"));
    }
}

AUMIRA_TEST(TestAgendaStateRules)
#include "tst_agenda_state_rules.moc"
