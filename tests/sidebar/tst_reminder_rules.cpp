/*
 * Checks the functions of ReminderRules on plain values, with no server, fixture or widget. The
 * time is passed in as an argument where a rule needs it, so results do not depend on the day the
 * tests run. The listing and date rules are table-driven, each _data() function feeding the test
 * of the same name; the remaining tests compare exact strings.
 */
#include "test_registry.h"

#include "data/models/user.h"
#include "presentation/widgets/left_sidebar/reminder_rules.h"

#include <QTest>

namespace {
// Both flags stay optional because a null from the database is a case of its own in the rows
// below.
Reminder reminderWith(std::optional<int> deleted, std::optional<int> acknowledged)
{
    Reminder reminder;
    reminder.isDeleted = deleted;
    reminder.acknowledgeReminder = acknowledged;
    return reminder;
}

// A null pointer stands for an absent value, which the date rules treat differently from text they
// cannot read.
std::optional<QString> text(const char* value)
{
    return value ? std::optional<QString>(QString::fromUtf8(value)) : std::nullopt;
}
} // namespace

// The panel's plain rules: which reminders it lists, when one is due, how its window is asked for.
class TestReminderRules : public QObject
{
    Q_OBJECT

private slots:
    // Only an acknowledgement of exactly 1 counts as treated; 0, null and 2 all leave the reminder
    // to do. A null deletion flag means not deleted, and a deleted reminder is in neither list.
    void filter_data()
    {
        QTest::addColumn<std::optional<int>>("deleted");
        QTest::addColumn<std::optional<int>>("acknowledged");
        QTest::addColumn<bool>("toDo");
        QTest::addColumn<bool>("treated");
        QTest::newRow("to do") << std::optional<int>(0) << std::optional<int>(0) << true << false;
        QTest::newRow("null acknowledgement")
            << std::optional<int>(0) << std::optional<int>() << true << false;
        QTest::newRow("other value")
            << std::optional<int>() << std::optional<int>(2) << true << false;
        QTest::newRow("treated") << std::optional<int>(0) << std::optional<int>(1) << false << true;
        QTest::newRow("deleted to do")
            << std::optional<int>(1) << std::optional<int>(0) << false << false;
        QTest::newRow("deleted treated")
            << std::optional<int>(1) << std::optional<int>(1) << false << false;
    }

    void filter()
    {
        QFETCH(std::optional<int>, deleted);
        QFETCH(std::optional<int>, acknowledged);
        QFETCH(bool, toDo);
        QFETCH(bool, treated);
        const Reminder reminder = reminderWith(deleted, acknowledged);
        // The second argument picks the list: false for reminders to do, true for treated ones.
        // Asking for both on each row shows that no reminder is in the two at once.
        QCOMPARE(ReminderRules::isListed(reminder, false), toDo);
        QCOMPARE(ReminderRules::isListed(reminder, true), treated);
    }

    // The two marks are separate: a reminder for today at 11:30 is marked as today but is not
    // overdue at 10:00.
    void dateMarks_data()
    {
        QTest::addColumn<std::optional<QString>>("date");
        QTest::addColumn<std::optional<QString>>("time");
        QTest::addColumn<bool>("todayOrPast");
        QTest::addColumn<bool>("overdue");
        // The clock stands at 2030-06-15 10:00.
        QTest::newRow("today later") << text("2030-06-15") << text("11:30") << true << false;
        QTest::newRow("today earlier") << text("2030-06-15") << text("09:15") << true << true;
        QTest::newRow("tomorrow") << text("2030-06-16") << text("08:00") << false << false;
        QTest::newRow("yesterday") << text("2030-06-14") << text("23:00") << true << true;
        // With no time, the day alone decides, and today already counts as overdue.
        QTest::newRow("today without time") << text("2030-06-15") << text(nullptr) << true << true;
        QTest::newRow("tomorrow without time")
            << text("2030-06-16") << text(nullptr) << false << false;
        QTest::newRow("no date") << text(nullptr) << text("09:00") << false << false;
        QTest::newRow("unreadable date") << text("bientôt") << text("09:00") << false << false;
        // An unreadable time is not the same as none: the date still counts as past, yet the
        // reminder is not called overdue.
        QTest::newRow("unreadable time") << text("2030-06-14") << text("midi") << true << false;
    }

    void dateMarks()
    {
        QFETCH(std::optional<QString>, date);
        QFETCH(std::optional<QString>, time);
        QFETCH(bool, todayOrPast);
        QFETCH(bool, overdue);
        const QDateTime now(QDate(2030, 6, 15), QTime(10, 0));
        QCOMPARE(ReminderRules::isTodayOrPast(date, now), todayOrPast);
        QCOMPARE(ReminderRules::isOverdue(date, time, now), overdue);
    }

    // The whole condition is compared as text, so a change of spacing or case fails too. BETWEEN
    // includes both bounds, so reminders on the first and last day are part of the window.
    void windowConditionNamesNoUserNorTenant()
    {
        QCOMPARE(ReminderRules::windowCondition(
                     QStringLiteral("2030-05-16"), QStringLiteral("2030-09-13")),
            QStringLiteral("reminderdate BETWEEN '2030-05-16' and '2030-09-13' and (is_deleted "
                           "= 0 or is_deleted is null) order by reminderDate ASC"));
        // The pair holds days before and after the clock's date: 30 days back from 15 June is 16
        // May, and 90 days on is 13 September.
        const auto [first, last]
            = ReminderRules::windowBounds(QDateTime(QDate(2030, 6, 15), QTime(10, 0)), { 30, 90 });
        QCOMPARE(first, QStringLiteral("2030-05-16"));
        QCOMPARE(last, QStringLiteral("2030-09-13"));
    }

    // The creator is looked up by id in the given users, and the date is written with its seconds,
    // 5 becoming "05".
    void creatorTooltip()
    {
        User claire;
        claire.id = 4;
        claire.key = QStringLiteral("claire");
        Reminder reminder;
        reminder.useridCreate = 4;
        reminder.createDate = QDateTime(QDate(2030, 6, 1), QTime(8, 30, 5));
        QCOMPARE(ReminderRules::creatorTooltip(reminder, { claire }),
            QStringLiteral("Créé par claire le 2030-06-01 08:30:05"));
        // User 9 is not in the list and the date is emptied, so each part falls back on its own
        // text, "Inconnu" and "N/A".
        reminder.useridCreate = 9;
        reminder.createDate.reset();
        QCOMPARE(ReminderRules::creatorTooltip(reminder, { claire }),
            QStringLiteral("Créé par Inconnu le N/A"));
    }

    // English has its own name; Spanish has none here and gets "Appel", as French does. A type
    // with no names gives an empty string.
    void typeNameFollowsTheLanguage()
    {
        Type type;
        type.nameFr = QStringLiteral("Appel");
        type.name = type.nameFr;
        type.nameEn = QStringLiteral("Call");
        QCOMPARE(ReminderRules::typeName(type, QStringLiteral("en")), QStringLiteral("Call"));
        QCOMPARE(ReminderRules::typeName(type, QStringLiteral("es")), QStringLiteral("Appel"));
        QCOMPARE(ReminderRules::typeName(type, QStringLiteral("fr")), QStringLiteral("Appel"));
        QCOMPARE(ReminderRules::typeName(Type(), QStringLiteral("fr")), QString());
    }
};

AUMIRA_TEST(TestReminderRules)
#include "tst_reminder_rules.moc"
