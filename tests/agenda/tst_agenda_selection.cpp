/*
 * Checks how the agenda settles on a month, a professional and a view mode. The pure rules are run
 * from tables, where short texts stand for users and lists; then the holders built on those rules
 * are driven through their inputs to see when they recompute, notify and write. Settings are
 * handed in as an AsyncValue, so the loading and error states are covered as well as loaded data.
 * In the holder tests, writes go to a recording list and do not flow back into the settings, so a
 * test must set the settings holder itself to play a saved value coming back. The last test reads
 * the start values from a whole container.
 */
#include "data/models/role.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/agenda_selection_rules.h"
#include "data/providers/calendar_navigator.h"
#include "data/providers/selected_professional_id_notifier.h"
#include "data/providers/view_mode.h"
#include "test_environment.h"
#include "test_registry.h"

#include <QSignalSpy>
#include <QTest>

namespace {
using SettingsHolder = StateNotifier<AsyncValue<SettingsState2>>;

// "7:70:P" is the user 7 with contact 70 and the professional role; "7:-:x:D" a
// selectionUser without contact, without role, deleted; "Tous" the placeholder of everybody.
User selectionUser(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    User made;
    // Handled before any field is read, because this text has no colon and parts[1] would be out
    // of range.
    if (text == QLatin1String("Tous")) {
        made.id = 0;
        made.idContact = 0;
        made.isDeleted = 0;
        made.key = text;
        return made;
    }
    // Every other text needs at least three fields, as parts[1] and parts[2] are read directly.
    // The fourth may be missing: value(3) then gives an empty string and the user counts as not
    // deleted.
    made.id = parts[0].toInt();
    made.isDeleted = parts.value(3) == QLatin1String("D") ? 1 : 0;
    // With "-" the contact keeps its default, which is how the rows describe a user who has none.
    if (parts[1] != QLatin1String("-"))
        made.idContact = parts[1].toInt();
    // Any mark other than "P" gives no role; the rows use "x".
    if (parts[2] == QLatin1String("P")) {
        Role role;
        role.name = QStringLiteral("Professionnel");
        made.lstRoles = QList<Role> { role };
    }
    return made;
}

// Keeps two cases apart: "not loaded" gives no list at all, and an empty text gives a list without
// users. Skipping empty parts matters for the second, since an empty entry would reach
// selectionUser without the fields it reads.
std::optional<QList<User>> users(const QString& text)
{
    if (text == QLatin1String("not loaded"))
        return std::nullopt;
    QList<User> list;
    for (const QString& entry : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        list.append(selectionUser(entry));
    return list;
}

// Wraps the pairs as loaded settings. Keys that are not passed are absent, which the rules treat
// differently from settings still loading.
AsyncValue<SettingsState2> settings(const OrderedTextMap& values)
{
    SettingsState2 state;
    for (const auto& [key, value] : values)
        state.appSettings.rawSettings.insert(key, value);
    return AsyncValue<SettingsState2>::data(state);
}
} // namespace

// Tables cover the rules themselves; the slots without a _data partner each play one sequence of
// changes in which the order of the steps matters.
class TestAgendaSelection : public QObject
{
    Q_OBJECT

private slots:
    void monthSteps_data();
    void monthSteps();
    void professional_data();
    void professional();
    void professionalHolderFollowsItsInputs();
    void viewModeRule_data();
    void viewModeRule();
    void viewModeStoresOnlyAChange();
    void containerStartValues();
};

void TestAgendaSelection::monthSteps_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDate>("next");
    QTest::addColumn<QDate>("previous");
    QTest::newRow("December") << QDateTime(QDate(2025, 12, 1), QTime(0, 0)) << QDate(2026, 1, 1)
                              << QDate(2025, 11, 1);
    // Starting on the 31st at 14:30 shows that both day and time are dropped: each step lands on
    // the first of the month at midnight.
    QTest::newRow("January, mid-month with a time")
        << QDateTime(QDate(2026, 1, 31), QTime(14, 30)) << QDate(2026, 2, 1) << QDate(2025, 12, 1);
}

void TestAgendaSelection::monthSteps()
{
    QFETCH(QDateTime, from);
    QFETCH(QDate, next);
    QFETCH(QDate, previous);
    StateNotifier<QDateTime> shown(from);
    CalendarNavigator navigator(&shown);
    navigator.goToNextMonth();
    QCOMPARE(shown.state(), QDateTime(next, QTime(0, 0)));
    // Puts the start back, so that the step backwards is measured from the same date and not from
    // the month just reached.
    shown.setState(from);
    navigator.goToPreviousMonth();
    QCOMPARE(shown.state(), QDateTime(previous, QTime(0, 0)));
}

// With a users list, the rows show this order: the placeholder gives 0, a held professional gives
// their own contact, then comes a saved id that belongs to a professional, then the first
// professional not deleted, and last 0. Without a list the saved setting is taken as it is, or the
// held user's contact while the settings are not loaded.
void TestAgendaSelection::professional_data()
{
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("expected");
    // "-" for no setting or no held selectionUser.
    QTest::newRow("no setting, held user not a professional: the first professional")
        << true << "-"
        << "1:10:x"
        << "1:10:x,2:20:P,3:30:P" << 20;
    // The held user comes before the setting: contact 20 is chosen although 30 is saved and is a
    // professional too.
    QTest::newRow("held professional sees their own agenda") << true << "30"
                                                             << "2:20:P"
                                                             << "1:10:x,2:20:P,3:30:P" << 20;
    // A held professional without a contact ends the search with 0; the saved 30 is not used
    // instead.
    QTest::newRow("held professional without contact") << true << "30"
                                                       << "2:-:P"
                                                       << "2:-:P" << 0;
    QTest::newRow("Tous: every professional") << true << "0"
                                              << "Tous"
                                              << "1:10:x,2:20:P,3:30:P" << 0;
    QTest::newRow("Tous before the settings: every professional") << false << "-"
                                                                  << "Tous"
                                                                  << "2:20:P" << 0;
    QTest::newRow("saved professional kept") << true << "30"
                                             << "1:10:x"
                                             << "2:20:P,3:30:P" << 30;
    // Contact 10 exists but its user has no professional role, so the saved id is dropped for the
    // first professional, 20.
    QTest::newRow("saved id of no professional") << true << "10"
                                                 << "1:10:x"
                                                 << "1:10:x,2:20:P" << 20;
    QTest::newRow("setting not a number") << true << "abc"
                                          << "-"
                                          << "2:20:P,3:30:P" << 20;
    QTest::newRow("no professional") << true << "20"
                                     << "-"
                                     << "1:10:x" << 0;
    // The saved 20 matches the contact of a deleted user, which does not count as a match.
    QTest::newRow("only deleted professionals") << true << "20"
                                                << "-"
                                                << "2:20:P:D" << 0;
    QTest::newRow("deleted professional skipped") << true << "-"
                                                  << "-"
                                                  << "2:20:P:D,3:30:P" << 30;
    // The first professional is picked before the contact is looked at, so a missing contact gives
    // 0.
    QTest::newRow("first professional without contact") << true << "-"
                                                        << "-"
                                                        << "2:-:P" << 0;
    // Without the list the setting cannot be checked, and it is taken unchecked, even ahead of a
    // held professional with contact 20.
    QTest::newRow("reference data not loaded: the setting") << true << "42"
                                                            << "2:20:P"
                                                            << "not loaded" << 42;
    // An empty list counts like one not loaded: 42 is kept, whereas a list holding only other
    // users gives 0.
    QTest::newRow("empty users list: the setting") << true << "42"
                                                   << "-"
                                                   << "" << 42;
    QTest::newRow("settings not loaded: the held user's contact") << false << "-"
                                                                  << "1:10:x"
                                                                  << "not loaded" << 10;
    QTest::newRow("settings not loaded, no user") << false << "-"
                                                  << "-"
                                                  << "not loaded" << 0;
}

void TestAgendaSelection::professional()
{
    QFETCH(bool, loaded);
    QFETCH(QString, setting);
    QFETCH(QString, held);
    QFETCH(QString, list);
    QFETCH(int, expected);
    AgendaSelectionRules::ProfessionalInputs inputs;
    inputs.settingsLoaded = loaded;
    if (setting != QLatin1String("-"))
        inputs.savedSetting = setting;
    if (held != QLatin1String("-"))
        inputs.heldUser = selectionUser(held);
    // Stays without a value for "not loaded", which is the case the rules tell apart from a list
    // of users.
    inputs.referenceUsers = users(list);
    QCOMPARE(AgendaSelectionRules::selectedProfessionalId(inputs), expected);
}

void TestAgendaSelection::professionalHolderFollowsItsInputs()
{
    SettingsHolder settingsHolder(AsyncValue<SettingsState2>::loading());
    StateNotifier<std::optional<User>> userHolder(selectionUser(QStringLiteral("1:10:x")));
    StateNotifier<QString> referenceData(QStringLiteral("not loaded"));
    QList<OrderedTextMap> writes;
    // The list is read from referenceData at each call, so changing that text and notifying is
    // enough to change the users. The holder is declared after its inputs and the writes list, and
    // is therefore destroyed before the objects it refers to.
    SelectedProfessionalIdNotifier holder(
        &referenceData, [&] { return users(referenceData.state()); }, &userHolder, &settingsHolder,
        [&](const OrderedTextMap& changes) { writes.append(changes); });
    // No users and no settings yet, so the held user's contact is the answer.
    QCOMPARE(holder.state(), 10);

    // Connected after the first value was computed, so the count covers later changes only.
    QSignalSpy spy(&holder, &NotifierBase::changed);
    referenceData.setState(QStringLiteral("1:10:x,2:20:P,3:30:P"));
    // User 1 turns out to be no professional, so the first one, 20, replaces contact 10 while the
    // settings are still loading.
    QCOMPARE(holder.state(), 20);
    settingsHolder.setState(settings({ { QStringLiteral("agenda.mode"), QStringLiteral("day") } }));
    QCOMPARE(spy.count(), 1); // the same id: watchers are not told again

    // The picker's choice lasts only when the rules give it.
    holder.updateId(30);
    // The choice shows at once, before the settings hold it, and is written once as text.
    QCOMPARE(holder.state(), 30);
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].value(QStringLiteral("professionalId")), QStringLiteral("30"));
    // Plays the saved choice coming back. The rules now give 30 by themselves, because the held
    // user is not a professional.
    settingsHolder.setState(
        settings({ { QStringLiteral("professionalId"), QStringLiteral("30") } }));
    QCOMPARE(holder.state(), 30);
    userHolder.setState(selectionUser(QStringLiteral("2:20:P")));
    // A held professional outranks the setting, so the saved 30 gives way to 20.
    QCOMPARE(holder.state(), 20);
}

// Stored names are lowered in case. An absent setting gives week once the settings are loaded,
// whatever is shown; the current mode counts only while they are loading.
void TestAgendaSelection::viewModeRule_data()
{
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("expected");
    QTest::newRow("stored Day shown as day") << true << "Day"
                                             << "week"
                                             << "day";
    QTest::newRow("absent: week") << true << "-"
                                  << "room"
                                  << "week";
    QTest::newRow("loading: the current mode") << false << "-"
                                               << "room"
                                               << "room";
    QTest::newRow("loading, first use: week") << false << "-"
                                              << "-"
                                              << "week";
}

void TestAgendaSelection::viewModeRule()
{
    QFETCH(bool, loaded);
    QFETCH(QString, setting);
    QFETCH(QString, current);
    QFETCH(QString, expected);
    // Turns "-" into no value, so that absent and present texts share one column type.
    auto given = [](const QString& text) {
        return text == QLatin1String("-") ? std::nullopt : std::optional<QString>(text);
    };
    QCOMPARE(AgendaSelectionRules::viewMode(loaded, given(setting), given(current)), expected);
}

void TestAgendaSelection::viewModeStoresOnlyAChange()
{
    SettingsHolder settingsHolder(
        settings({ { QStringLiteral("agenda.mode"), QStringLiteral("Day") } }));
    QList<OrderedTextMap> writes;
    ViewMode mode(&settingsHolder, [&](const OrderedTextMap& changes) { writes.append(changes); });
    QCOMPARE(mode.state(), QStringLiteral("day"));

    // The mode is lowered before it is kept and written, so the second call with "week" finds no
    // change and writes nothing.
    mode.setMode(QStringLiteral("Week"));
    QCOMPARE(mode.state(), QStringLiteral("week"));
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].value(QStringLiteral("agenda.mode")), QStringLiteral("week"));
    mode.setMode(QStringLiteral("week"));
    QCOMPARE(writes.size(), 1);

    // An error carries no settings, so the mode on screen stays instead of falling back to the
    // stored "Day".
    settingsHolder.setState(AsyncValue<SettingsState2>::error(QStringLiteral("boom")));
    QCOMPARE(mode.state(), QStringLiteral("week"));
    // A change from outside is followed, again in lower case.
    settingsHolder.setState(
        settings({ { QStringLiteral("agenda.mode"), QStringLiteral("ROOM") } }));
    QCOMPARE(mode.state(), QStringLiteral("room"));
}

void TestAgendaSelection::containerStartValues()
{
    TestEnvironment environment;
    AppContainer& container = environment.container();
    User signedIn = selectionUser(QStringLiteral("1:10:x"));
    signedIn.key = QStringLiteral("mdupont");
    // The name checked below comes from the key of this user, so the user is set before the agenda
    // is read.
    container.userProvider()->setState(signedIn);
    AgendaProviders* agenda = container.agenda();
    const QDate today = QDate::currentDate();
    QCOMPARE(agenda->selectedDateProvider()->state(), QDateTime(today, QTime(0, 0)));
    QCOMPARE(agenda->calendarViewDateProvider()->state(),
        QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0)));
    QCOMPARE(agenda->professionalNameProvider()->state(), QStringLiteral("mdupont"));
    QCOMPARE(agenda->messageDuJourProvider()->state(), QStringLiteral("Aucun message"));
    QCOMPARE(agenda->dayTemplateProvider()->state().color, QStringLiteral("#FFFFFF"));
    QCOMPARE(agenda->dayTypeProvider()->state().name, QStringLiteral("Normale"));
    QCOMPARE(agenda->dayTemplateProvider()->state().day, today.toString(Qt::ISODate));
    QCOMPARE(agenda->viewModeProvider()->state(), QStringLiteral("week"));
    // The navigator moves the same date that calendarViewDateProvider shows, which ties the two
    // providers together.
    agenda->calendarNavigatorProvider()->goToNextMonth();
    QCOMPARE(agenda->calendarViewDateProvider()->state().date(),
        QDate(today.year(), today.month(), 1).addMonths(1));
}

AUMIRA_TEST(TestAgendaSelection)
#include "tst_agenda_selection.moc"
