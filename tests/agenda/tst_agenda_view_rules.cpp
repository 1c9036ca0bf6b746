/*
 * Checks the rules behind the agenda's views by passing hand-made users, day templates, rooms and
 * periods to AgendaViewRules and comparing what comes back. The builders in the unnamed namespace
 * fill a few fields and leave the others at their defaults, so a test sets what its rule turns on.
 * A slot with a _data twin runs once per row, while the others walk through several cases in
 * sequence and stop at the first mismatch. No state passes from one slot to another, so their
 * order does not matter.
 */
#include "presentation/widgets/agenda/agenda_view_rules.h"
#include "test_registry.h"

#include <QTest>

namespace {

// The single role separates professionals from other users in these tests, and deleted is a 0 or 1
// flag. The login is stored in key, which headerChoice's results are compared by.
User user(int contact, const char* login, const char* role, int deleted = 0)
{
    User made;
    made.idContact = contact;
    made.key = QString::fromUtf8(login);
    made.isDeleted = deleted;
    Role held;
    held.name = QString::fromUtf8(role);
    made.lstRoles = QList<Role> { held };
    return made;
}

// Contact 0 stands for every professional at once. The entry has no role, so the rules receive it
// as a separate argument instead of finding it among the users.
User tous()
{
    User made;
    made.idContact = 0;
    made.key = QStringLiteral("Tous");
    return made;
}

DayTemplate day(int id, const char* date, const char* message = "", const char* author = "")
{
    DayTemplate made;
    made.id = id;
    made.day = QString::fromUtf8(date);
    made.dayMessage = QString::fromUtf8(message);
    made.author = QString::fromUtf8(author);
    return made;
}

AgendaRdvsResponse reply(const QList<DayTemplate>& days)
{
    AgendaRdvsResponse made;
    made.lstDayTemplate = days;
    return made;
}

// Reduces users to contact numbers so that one comparison covers both content and order. A user
// without a contact would show as -1, which no expected list contains.
QList<int> contacts(const QList<User>& users)
{
    QList<int> out;
    for (const User& one : users)
        out.append(one.idContact.value_or(-1));
    return out;
}

} // namespace

// The rules of the agenda's views: the widths of the columns, which day template each part of
// the header shows, what a day save stores, the professionals offered and the bookable rooms.
class TestAgendaViewRules : public QObject
{
    Q_OBJECT

private slots:
    void columnWidths_data()
    {
        QTest::addColumn<bool>("week");
        QTest::addColumn<bool>("collapsed");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("width");
        // With the sidebar open the columns share 875, that is 1600 - 325 - 350 less a further 50,
        // so five get 175 each. Collapsed, the 350 is not taken and they share 1215, so five get
        // 243 and three get 405.
        QTest::newRow("week, right sidebar open") << true << false << 5 << 175.0;
        QTest::newRow("week, right sidebar collapsed") << true << true << 5 << 243.0;
        QTest::newRow("day, three columns") << false << false << 3 << 875.0 / 3;
        QTest::newRow("day, collapsed") << false << true << 3 << 405.0;
        // Zero columns must not divide by zero: the count is taken as one and the whole 1215 is
        // returned.
        QTest::newRow("no column counts one") << true << true << 0 << 1215.0;
    }

    void columnWidths()
    {
        QFETCH(bool, week);
        QFETCH(bool, collapsed);
        QFETCH(int, columns);
        QFETCH(double, width);
        const double made = week
            ? AgendaViewRules::weekColumnWidth(1600, 325, collapsed, 350, columns)
            : AgendaViewRules::dayColumnWidth(1600, 325, collapsed, 350, columns);
        // 875.0 / 3 has no exact binary value, so the widths are compared within a small
        // tolerance, and the computed width is printed on failure.
        QVERIFY2(qAbs(made - width) < 1e-9, qPrintable(QString::number(made)));
    }

    // The header takes the held template when it is the focused day's, else the reply's day;
    // the message field takes a reply's only template whatever its day.
    void focusedTemplates()
    {
        const AgendaRdvsResponse week = reply({ day(1, "2025-03-03"), day(3, "2025-03-05") });
        // The held template is for the 3rd and the focus is on the 5th, so the reply's template of
        // the 5th is picked, id 3.
        QCOMPARE(AgendaViewRules::headerTemplate("2025-03-05", day(1, "2025-03-03"), week)
                     .id.value_or(-1),
            3);
        // Both the held template and the reply match the 5th here. The held one wins, which gives
        // id 9 and not 3.
        QCOMPARE(AgendaViewRules::headerTemplate("2025-03-05", day(9, "2025-03-05"), week)
                     .id.value_or(-1),
            9);
        // Neither side has the 8th, so the held template stays although its day differs.
        QCOMPARE(AgendaViewRules::headerTemplate("2025-03-08", day(1, "2025-03-03"), week)
                     .id.value_or(-1),
            1);
        QCOMPARE(AgendaViewRules::headerTemplate("2025-03-05", day(1, "2025-03-03"), std::nullopt)
                     .id.value_or(-1),
            1);
        const AgendaRdvsResponse one = reply({ day(4, "2025-03-03") });
        // The only template of the reply is for the 3rd, yet the message field takes it for the
        // 5th. The header, given the same arguments below, refuses it and keeps the held id 1.
        QCOMPARE(AgendaViewRules::messageTemplate("2025-03-05", day(1, "2025-03-01"), one)
                     .id.value_or(-1),
            4);
        QCOMPARE(AgendaViewRules::headerTemplate("2025-03-05", day(1, "2025-03-01"), one)
                     .id.value_or(-1),
            1);
    }

    void messageLabel_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("author");
        QTest::addColumn<bool>("dayView");
        QTest::addColumn<QString>("label");
        // The week view needs both an author and a message to show the signed label. The day view
        // needs the author alone, so an empty message still gives the signed label there.
        QTest::newRow("week, author and message")
            << "Fermé à 16h"
            << "claire" << false << "Message du Jour (auteur: claire)";
        QTest::newRow("week, no message") << ""
                                          << "claire" << false << "Aucun message pour la journée";
        QTest::newRow("day view, no message")
            << ""
            << "claire" << true << "Message du Jour (auteur: claire)";
        QTest::newRow("no author") << "Fermé"
                                   << "" << true << "Aucun message pour la journée";
    }

    void messageLabel()
    {
        QFETCH(QString, message);
        QFETCH(QString, author);
        QFETCH(bool, dayView);
        QFETCH(QString, label);
        DayTemplate shown = day(1, "2025-03-03");
        shown.dayMessage = message;
        shown.author = author;
        QCOMPARE(AgendaViewRules::messageLabel(shown, dayView), label);
    }

    // A first save dates and signs the day; a day of tenant 0 is filed under the signed-in tenant;
    // a stored day keeps its creation date and its tenant.
    void savedDay()
    {
        const QDateTime now(QDate(2025, 3, 7), QTime(10, 15, 30));
        // The stamp's values are, in order, the user id, the author, the contact, the tenant and
        // the time of saving. The numbers all differ, so a swapped field makes a comparison below
        // fail.
        const AgendaViewRules::DayStamp stamp { 5, QStringLiteral("claire"), 12, 7, now };
        // Day, message and tenant start with values that the save has to replace: the 1st becomes
        // the 7th, "ancien" becomes the new text and tenant 0 becomes 7.
        DayTemplate fresh = day(0, "2025-03-01", "ancien");
        fresh.idClient = 0;
        const DayTemplate saved
            = AgendaViewRules::savedDay(fresh, QStringLiteral("2025-03-07"), "Fermé à 16h", stamp);
        QCOMPARE(saved.createDate.value_or(QDateTime()), now);
        QCOMPARE(saved.updateDate.value_or(QDateTime()), now);
        QCOMPARE(saved.idClient, 7);
        QCOMPARE(saved.useridCreate.value_or(-1), 5);
        QCOMPARE(saved.author, QStringLiteral("claire"));
        QCOMPARE(saved.idContact, 12);
        QCOMPARE(saved.day, QStringLiteral("2025-03-07"));
        QCOMPARE(saved.dayMessage, QStringLiteral("Fermé à 16h"));

        // No contact is set on this template, so the save gives it the stamp's 12, while tenant 3
        // is kept over the stamp's 7.
        DayTemplate stored = day(4, "2025-03-07");
        stored.idClient = 3;
        stored.createDate = QDateTime(QDate(2024, 1, 1), QTime(8, 0));
        const DayTemplate again = AgendaViewRules::savedDay(stored, "2025-03-07", "", stamp);
        QVERIFY(again.createDate == stored.createDate);
        QCOMPARE(again.idClient, 3);
        QCOMPARE(again.idContact, 12);

        // A professional's stored day saved while every professional is shown stays theirs.
        stored.idContact = 9;
        // The stamp's contact is 0 here, and writing it over the 9 would turn one professional's
        // day into a day of everybody.
        const AgendaViewRules::DayStamp everybody { 5, QStringLiteral("claire"), 0, 7, now };
        QCOMPARE(AgendaViewRules::savedDay(stored, "2025-03-07", "", everybody).idContact, 9);
    }

    void retypedDay()
    {
        DayType type;
        type.id = 6;
        type.name = QStringLiteral("Garde");
        type.color = QStringLiteral("#FF9800");
        type.key = QStringLiteral("07:00");
        type.value = QStringLiteral("19:00");
        // The current time will do because no date of the result is compared.
        const AgendaViewRules::DayStamp stamp { 5, "claire", 12, 7, QDateTime::currentDateTime() };
        // The type supplies the id, name, colour and both hours, while the day keeps its own date.
        const DayTemplate retyped
            = AgendaViewRules::retypedDay(day(4, "2025-03-07", "garde"), type, "garde", stamp);
        QCOMPARE(retyped.idDay, 6);
        QCOMPARE(retyped.dayType->name, QStringLiteral("Garde"));
        QCOMPARE(retyped.color, QStringLiteral("#FF9800"));
        QCOMPARE(retyped.key + "-" + retyped.value, QStringLiteral("07:00-19:00"));
        QCOMPARE(retyped.day, QStringLiteral("2025-03-07"));
        QCOMPARE(retyped.dayMessage, QStringLiteral("garde"));
    }

    void professionals()
    {
        // The list mixes the cases that matter: an admin, a deleted professional and both
        // spellings of the role, "Professionnel" and "Professional".
        const QList<User> users { user(2, "claire", "Professionnel"), user(1, "admin", "Admin"),
            user(3, "marc", "Professional", 1), user(4, "julie", "Professionnel") };
        // The header keeps the deleted contact 3, drops the admin and puts the "Tous" entry last.
        // The active list below leaves contact 3 out as well.
        QCOMPARE(contacts(AgendaViewRules::headerProfessionals(users, tous())),
            (QList<int> { 2, 3, 4, 0 }));
        QCOMPARE(contacts(AgendaViewRules::activeProfessionals(users)), (QList<int> { 2, 4 }));
        // A deleted professional can still be the current choice, in line with the header's list.
        QCOMPARE(
            AgendaViewRules::headerChoice(users, 3, "marc", tous())->key, QStringLiteral("marc"));
        QCOMPARE(
            AgendaViewRules::headerChoice(users, 0, "Tous", tous())->key, QStringLiteral("Tous"));
        // Every professional shown ("Salle" left the signed-in login as the name): "Tous".
        QCOMPARE(
            AgendaViewRules::headerChoice(users, 0, "claire", tous())->key, QStringLiteral("Tous"));
        // Contact 9 and name "x" match nobody, so the first professional of the list is chosen.
        QCOMPARE(
            AgendaViewRules::headerChoice(users, 9, "x", tous())->key, QStringLiteral("claire"));
        // Without users there is nothing to choose: the result is empty even though a "Tous" entry
        // was passed.
        QVERIFY(!AgendaViewRules::headerChoice({}, 9, "x", tous()));
    }

    void bookableRooms()
    {
        auto room = [](const char* name, int rdv, int deleted) {
            Local made;
            made.name = QString::fromUtf8(name);
            made.isRdv = rdv;
            made.isDeleted = deleted;
            return made;
        };
        // "Stock" is not bookable and "Salle 2" is deleted, so the first and last rooms remain, in
        // their given order.
        const QList<Local> rooms = AgendaViewRules::bookableRooms({ room("Salle 1", 1, 0),
            room("Stock", 0, 0), room("Salle 2", 1, 1), room("Salle 3", 1, 0) });
        QCOMPARE(rooms.size(), 2);
        QCOMPARE(rooms[1].name, QStringLiteral("Salle 3"));
    }

    // A period of nobody shows in every professional's column, another's period does not.
    void columnPeriods()
    {
        DayTemplate shown = day(1, "2025-03-07");
        auto period = [](int owner, int deleted) {
            Period made;
            made.idUser = owner;
            made.isDeleted = deleted;
            return made;
        };
        // For contact 12 the periods of owners 0 and 12 are kept in order. Owner 7 is someone
        // else, and the last period is dropped as deleted although its owner matches.
        shown.lstPeriod = { period(0, 0), period(12, 0), period(7, 0), period(12, 1) };
        const QList<Period> kept = AgendaViewRules::columnPeriods(shown, 12);
        QCOMPARE(kept.size(), 2);
        QCOMPARE(kept[0].idUser, 0);
        QCOMPARE(kept[1].idUser, 12);
    }
};

// The Q_OBJECT class is defined in a .cpp, so the generated .moc has to be included after the
// class definition.
AUMIRA_TEST(TestAgendaViewRules)
#include "tst_agenda_view_rules.moc"
