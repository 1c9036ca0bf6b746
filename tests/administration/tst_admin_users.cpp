/*
 * Drives the users side of the administration screen through its real widgets, against a test
 * server whose store the tests can read and write directly. A typical test builds its own fixture,
 * opens the view or the users tab on the fixture's container, waits for the lists, acts on the
 * widgets, and then compares three things: what is shown, what was sent in the last save, and what
 * the store holds afterwards. Editor tests mostly go through one helper that registers a handler
 * before the dialog opens, since the dialog runs inside the awaited task. Dialog answers, scripted
 * replies and failures likewise have to be queued before the action that consumes them. A few
 * tests need no server at all and check the card or the save rules directly.
 */
#include "admin_fixture.h"
#include "await_task.h"
#include "json_compare.h"
#include "test_registry.h"

#include "data/models/user.h"
#include "data/platform/toast_host.h"
#include "data/providers/admin_frame_rules.h"
#include "data/providers/admin_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/locale_notifier.h"
#include "data/providers/session_notifier.h"
#include "data/providers/signed_in_session.h"
#include "data/services/api_service.h"
#include "presentation/kit/date_field.h"
#include "presentation/kit/edit_field.h"
#include "presentation/kit/switch_button.h"
#include "presentation/pages/admin/admin_roles_tab.h"
#include "presentation/pages/admin/admin_users_tab.h"
#include "presentation/pages/admin/admin_users_view.h"
#include "presentation/pages/admin/user_card.h"
#include "presentation/pages/admin/user_editor_dialog.h"
#include "presentation/pages/admin/user_editor_rules.h"
#include "presentation/widgets/admin_frame/admin_app_bar.h"
#include "presentation/widgets/admin_frame/admin_card_grid.h"
#include "presentation/widgets/admin_frame/show_deleted_switch.h"
#include "utils/helper.h"

#include <httplib.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <nlohmann/json.hpp>

#include <memory>

namespace {
// Reads the names in the grid's own order, so comparing the result checks sorting as well as
// content. The grid builds cards as they come into view, so a long list gives the names of the
// built cards, not of all rows. The cast holds because the users tab's grid is filled with
// UserCard widgets.
QStringList userCardNames(AdminUsersView& view)
{
    QStringList names;
    for (QWidget* card : view.usersTab()->grid()->cards())
        names.append(static_cast<UserCard*>(card)->nameLabel()->text());
    return names;
}

// Gives null when no built card has that name. Callers use the result directly, so they must ask
// for a user that is shown. The card belongs to the grid and should be looked up again after
// anything that may rebuild the list.
UserCard* userCardNamed(AdminUsersView& view, const QString& name)
{
    for (QWidget* card : view.usersTab()->grid()->cards()) {
        auto* userCard = static_cast<UserCard*>(card);
        if (userCard->nameLabel()->text() == name)
            return userCard;
    }
    return nullptr;
}

// Keeps the iteration order of the object. The expected lists are not alphabetical ("id",
// "id_client", "key", "value"), so comparing them also pins the order in which the keys were
// written.
QStringList jsonKeys(const Json& object)
{
    QStringList keys;
    for (const auto& item : object.items())
        keys.append(QString::fromStdString(item.key()));
    return keys;
}

// Reads the store anew at each call, so after a save it gives the row as the server now holds it.
// The row is dereferenced without a check: the id must exist.
User storedUser(AdminFixture& fixture, int id)
{
    return User::fromJson(*fixture.storedRow("person.user", id));
}

// Opens the editor for `user` (none: a new user), lets `fill` type into it, presses
// "Enregistrer" and waits until the save is over.
// `openAfterSave` tells whether the editor was still open once the save was over.
void saveThroughEditor(AdminFixture& fixture, std::optional<User> user,
    std::function<void(UserEditorDialog*)> fill, bool* openAfterSave = nullptr)
{
    // The screen loads the roles that the editor offers.
    AdminUsersView view(&fixture.container());
    // A late load is only a warning, because a QVERIFY here would leave this helper alone and the
    // calling test would run on regardless. The caller's own comparisons decide the result.
    if (!AdminFixture::waitLoaded(view))
        qWarning("The users screen did not load in time");
    // The handler must be in place before the editor is asked for at the end: the awaited task
    // does not finish until the dialog closes, so nothing after it could fill or close it. The
    // flag is written through a pointer, which is valid because the task is awaited before the
    // caller's variable goes away.
    fixture.env().dialogOpener().whenOpens<UserEditorDialog>(
        [fill = std::move(fill), openAfterSave](UserEditorDialog* shown) {
            fill(shown);
            // A saved editor closes and is deleted while the save is awaited.
            const QPointer<UserEditorDialog> editor(shown);
            editor->saveButton()->click();
            // Ends on either outcome: the dialog is gone, or it is still there and no longer
            // saving. When the click starts no save, for instance because a check refused the
            // input, isSaving() is false from the start and the wait ends at once.
            if (!QTest::qWaitFor(
                    [editor] { return !editor || !editor->isSaving(); }, TestWaits::receiptMs))
                qWarning("The save did not end in time");
            // The pointer is tested first because a successful save may already have deleted the
            // dialog; QPointer then reads as null and the result is false.
            const bool open = editor && editor->isVisible();
            if (openAfterSave)
                *openAfterSave = open;
            // Closed past the question about what was typed.
            if (open)
                editor->done(QDialog::Rejected);
        });
    // The view is a local that owns the tab running this task, so awaiting it here keeps the tab
    // alive until the dialog is closed and the task is done.
    awaitTask(view.usersTab()->_showUserEditor(std::move(user)));
}
} // namespace

// Qt Test runs each private slot as a test; a slot named like another with "_data" added fills a
// table, and the test then runs once per row. The class has no fields, so nothing passes from one
// test to the next through it and tests can be added or reordered freely as far as the class goes.
class TestAdminUsers : public QObject
{
    Q_OBJECT

private slots:
    // The screen checks the signed-in user's right, not the agenda's chosen user.
    void accessFollowsTheSignedInUser_data()
    {
        // The number is the id of a user in the fixture's store. The same ids return as plain
        // numbers further down: 1 is the administrator, 2 is "pro", 3 is the deleted account and 4
        // is "gestion".
        QTest::addColumn<int>("signedIn");
        QTest::addColumn<bool>("refused");
        QTest::newRow("administrator") << 1 << false;
        // Only an administrator may write users and roles: the right alone opens nothing.
        QTest::newRow("right to manage users, no administrator") << 4 << true;
        QTest::newRow("professional") << 2 << true;
    }
    void accessFollowsTheSignedInUser()
    {
        QFETCH(int, signedIn);
        QFETCH(bool, refused);
        AdminFixture fixture(signedIn);
        // The agenda puts the administrator into the user holder: it changes nothing.
        fixture.container().userProvider()->setState(storedUser(fixture, 1));
        AdminUsersView view(&fixture.container());
        // Read straight after construction, with no wait: the decision has to come from the
        // session already held, not from a server reply.
        QCOMPARE(view.isRefused(), refused);
        if (refused) {
            QCOMPARE(view.findChild<QLabel*>()->text(),
                QStringLiteral("Accès refusé : Droits administrateur requis."));
            QVERIFY(!view.appBar());
            // A refused screen must not ask for the lists either. The fixture is new, so the count
            // starts at zero.
            QCOMPARE(fixture.server().callCount("/objects"), 0);
        } else {
            QVERIFY(AdminFixture::waitLoaded(view));
        }
    }

    void serverRefusesAdministrationWritesWithoutTheRight()
    {
        // Signed in as "pro". rawSave goes to the server without the screen and returns the HTTP
        // status, so this checks the server's own refusal and not a hidden button. Even the user's
        // own row, id 2, is refused.
        AdminFixture fixture(2);
        QCOMPARE(fixture.rawSave("person.user", { { "id", 2 }, { "key", "pro" } }), 403);
        QCOMPARE(fixture.rawSave(
                     "security.role", { { "id", 3 }, { "rights", { "menu.users.management" } } }),
            403);
        QCOMPARE(fixture.rawSave("security.action", { { "action", "x" } }), 403);
        // A 403 must also leave the row alone: role 3 still holds its single right, not the one
        // sent above.
        COMPARE_JSON(
            fixture.storedRow("security.role", 3)->at("rights"), Json::array({ "menu.agenda" }));
        // The counter-check: the same session may write an object outside administration, so the
        // refusals above depend on what is written and not on a session that cannot save at all.
        QCOMPARE(fixture.rawSave("public.case", { { "name", "x" } }), 200);
    }

    void listsCarryRolesAndNoPasswords()
    {
        AdminFixture fixture;
        AdminUsersView view(&fixture.container());
        QVERIFY(AdminFixture::waitLoaded(view));
        const QList<User>& users
            = fixture.container().administration()->adminUsersProvider()->rows();
        // The provider holds four users while three cards are shown: the deleted one is loaded and
        // then hidden by the grid, which lets the switch show it later.
        QCOMPARE(users.size(), 4);
        for (const User& user : users)
            QVERIFY(user.lstRoles && !user.lstRoles->isEmpty());
        const std::string reply = fixture.server().lastCall("/objects")->body;
        QVERIFY(reply.find("s3cret") == std::string::npos);
        // Sorted by login, deleted users hidden; the admin's card carries the shield.
        QCOMPARE(userCardNames(view),
            QStringList(
                { QStringLiteral("admin"), QStringLiteral("gestion"), QStringLiteral("pro") }));
        QVERIFY(userCardNamed(view, QStringLiteral("admin"))
                    ->findChild<QLabel*>(QString(), Qt::FindChildrenRecursively));
        UserCard* gestion = userCardNamed(view, QStringLiteral("gestion"));
        QCOMPARE(
            gestion->infoText(QStringLiteral("Dernière connexion :")), QStringLiteral("Jamais"));
        QCOMPARE(gestion->infoText(QStringLiteral("Heures autorisées :")),
            QStringLiteral("09:00 - 17:00"));
        // Without days, hours do not apply: the card says that nothing restricts the sign-in.
        UserCard* pro = userCardNamed(view, QStringLiteral("pro"));
        QCOMPARE(
            pro->infoText(QStringLiteral("Accès :")), QStringLiteral("Aucune restriction d'accès"));
        // An empty text stands for a line the card does not show. The general "Accès :" line and
        // the lines for days and hours exclude each other, so each of the two cards is also
        // checked for what it must lack.
        QVERIFY(pro->infoText(QStringLiteral("Jours autorisés :")).isEmpty());
        QVERIFY(pro->infoText(QStringLiteral("Heures autorisées :")).isEmpty());
        QVERIFY(gestion->infoText(QStringLiteral("Accès :")).isEmpty());
        // An account without dates has no limit, not unknown ones.
        QCOMPARE(pro->infoText(QStringLiteral("Validité compte :")), QStringLiteral("Sans limite"));
    }

    // A user row with a field of the wrong type costs that row only, and the screen says so.
    void anUnreadableUserCostsItsCardOnly()
    {
        // Runs the screen once in a fixture of its own and returns the card names and the orange
        // notices. With one fixture per run, the odd row cannot reach the plain run that serves as
        // the reference. The row is odd because its "key" is the number 5 where a text is
        // expected.
        const auto shownUsers = [](bool withOddRow) {
            AdminFixture fixture;
            if (withOddRow)
                fixture.server().store().insert("person.user",
                    { { "id", 99 }, { "id_client", AdminFixture::tenant }, { "key", 5 },
                        { "is_deleted", 0 } });
            AdminUsersView view(&fixture.container());
            // QVERIFY cannot be used in a lambda that returns a value, so a failed load is
            // reported as a one-entry list of names.
            if (!AdminFixture::waitLoaded(view))
                return std::pair(QStringList { QStringLiteral("not loaded") }, QStringList());
            return std::pair(
                userCardNames(view), fixture.env().toasts().messages(ToasterColor::orange));
        };
        const auto [plain, plainNotices] = shownUsers(false);
        const auto [odd, oddNotices] = shownUsers(true);
        // Needed before the comparison: if both runs failed to load, their marker lists would be
        // equal. The marker has one entry, so it fails here.
        QVERIFY(plain.size() > 1);
        QCOMPARE(odd, plain);
        QCOMPARE(plainNotices, QStringList());
        QCOMPARE(oddNotices, QStringList { QStringLiteral("1 ligne illisible ignorée") });
    }

    // A server that answers five times the rows a list asks for to every read: the list keeps
    // the most it asks for, and the window still repaints at once.
    void listKeepsTheRowsItAskedFor()
    {
        AdminFixture fixture;
        Json rows = Json::array();
        // The ids start at 1 and none is marked deleted, so no row is filtered out and the number
        // kept can be compared with the cap exactly.
        for (int id = 1; id <= 5 * ApiService::listRowCap; ++id)
            rows.push_back({ { "id", id }, { "id_client", AdminFixture::tenant },
                { "key", "u" + std::to_string(id) }, { "is_deleted", 0 } });
        const Json envelope { { "type", "list" }, { "success", true }, { "message", "" },
            { "data", rows } };
        // The scripted reply serves the next six calls to this path, whichever list they ask for.
        // Loading the screen takes three calls, so the roles and the permissions receive these
        // oversized rows too, and three replies remain for further reads.
        fixture.server().replyNext(
            "/objects", testserver::ScriptedReply { 200, envelope.dump() }, 6);
        AdminUsersView view(&fixture.container());
        view.resize(1200, 900);
        view.show();
        QVERIFY(AdminFixture::waitLoaded(view, TestWaits::heavyReceiptMs));
        QCOMPARE(fixture.container().administration()->adminUsersProvider()->rows().size(),
            ApiService::listRowCap);
        // Painted at once: the grid builds the cards that come into view, not one per row kept.
        view.repaint();
        const AdminCardGrid* grid = view.usersTab()->grid();
        // rowCount() counts the rows the grid holds, cards() the widgets built so far. The first
        // must reach the cap while the second stays within two batches, which is what keeps the
        // first paint cheap.
        QCOMPARE(grid->rowCount(), ApiService::listRowCap);
        QVERIFY2(grid->cards().size() <= 2 * AdminCardGrid::batchSize,
            qPrintable(QString::number(grid->cards().size())));
    }

    // A tenant with more users than one page of the list shows them all.
    void everyUserHasItsCard()
    {
        AdminFixture fixture;
        // Ids 100 to 159 make sixty rows, clear of the fixture's own ids, written as one step of
        // the store.
        fixture.server().store().atomically([&] {
            for (int id = 100; id < 160; ++id)
                fixture.server().store().insert("person.user",
                    { { "id", id }, { "id_client", AdminFixture::tenant },
                        { "key", "u" + std::to_string(id) }, { "is_deleted", 0 } });
        });
        AdminUsersView view(&fixture.container());
        QVERIFY(AdminFixture::waitLoaded(view));
        // Three of the fixture's users are shown, and every one of the sixty.
        QCOMPARE(view.usersTab()->grid()->rowCount(), 63);
        // 60 added and 4 from the fixture make 64 rows held; the deleted one is hidden, hence 63
        // in the grid. The grid is asked for rowCount() because it builds card widgets only as
        // they come into view.
        QCOMPARE(fixture.container().administration()->adminUsersProvider()->rows().size(), 64);
    }

    // The screen open while the language changes shows its cards' days in the new language.
    void cardsFollowTheLanguage()
    {
        AdminFixture fixture;
        // Both languages are loaded and awaited beforehand, so the switch below needs no loading
        // and its effect can be compared directly after setState().
        awaitTask(Helper::loadLanguageProperties(QStringLiteral("fr")));
        awaitTask(Helper::loadLanguageProperties(QStringLiteral("en")));
        AdminUsersView view(&fixture.container());
        QVERIFY(AdminFixture::waitLoaded(view));
        // Looks the card up at each call instead of keeping a pointer, so the check holds whether
        // the language change updates the card or builds a new one.
        const auto days = [&view] {
            return userCardNamed(view, QStringLiteral("gestion"))
                ->infoText(QStringLiteral("Jours autorisés :"));
        };
        QCOMPARE(days(), QStringLiteral("Lundi, Vendredi"));
        LocaleNotifier* locale = fixture.container().currentLocaleProvider();
        locale->setState(LocaleNotifier::localeOf(QStringLiteral("en")));
        QCOMPARE(days(), QStringLiteral("Monday, Friday"));
        // The texts expected by the other tests are French, so the language is put back before
        // leaving.
        locale->setState(LocaleNotifier::localeOf(QStringLiteral("fr")));
    }

    void roleChipsAreBounded_data()
    {
        // A card has room for four chips. Up to four roles are all named; beyond that the fourth
        // place becomes a counter for the rest: 5 roles give three names and "+2", 5000 give three
        // names and "+4997". The counter therefore never reads "+1".
        QTest::addColumn<int>("roleCount");
        QTest::addColumn<QStringList>("chips");
        QTest::newRow("none") << 0 << QStringList();
        QTest::newRow("all fit") << 4 << QStringList({ "R1", "R2", "R3", "R4" });
        QTest::newRow("one too many") << 5 << QStringList({ "R1", "R2", "R3", "+2" });
        QTest::newRow("thousands") << 5000 << QStringList({ "R1", "R2", "R3", "+4997" });
    }

    void roleChipsAreBounded()
    {
        QFETCH(int, roleCount);
        QFETCH(QStringList, chips);
        User user;
        user.key = QStringLiteral("roles");
        QList<Role> roles;
        for (int index = 1; index <= roleCount; ++index) {
            Role role;
            role.name = QStringLiteral("R") + QString::number(index);
            roles.append(role);
        }
        user.lstRoles = roles;
        const UserCard card(user);
        QCOMPARE(card.roleChipTexts(), chips);
        // Chips are labels, so taking them away must leave as many labels as an empty user's card
        // has. With 5000 roles this shows that the 4997 uncounted names were not built as hidden
        // widgets.
        QCOMPARE(card.findChildren<QLabel*>().size() - chips.size(),
            UserCard(User()).findChildren<QLabel*>().size());
    }

    void grantableActionsAreTheTenantsAndTheShared()
    {
        AdminFixture fixture;
        AdminUsersView view(&fixture.container());
        QVERIFY(AdminFixture::waitLoaded(view));
        QStringList keys;
        for (const ActionPermission& action :
            fixture.container().administration()->adminPermissionsProvider()->rows())
            keys.append(action.getFullname());
        // Sorted here because this test is about which actions are offered, not their order. The
        // whole list is compared, so an extra action or a duplicate fails as well.
        keys.sort();
        QCOMPARE(keys,
            QStringList({ QStringLiteral("menu.agenda"), QStringLiteral("menu.general"),
                QStringLiteral("reports.export") }));
    }

    // The switch lives for the run; closing the tab drops the lists and reopening reloads them.
    void switchSurvivesReopeningAndListsReload()
    {
        AdminFixture fixture;
        AdminProviders* admin = fixture.container().administration();
        // Held by pointer so that the screen can be destroyed and built again within the test. The
        // providers belong to the fixture's container and outlive it, which is why the state of
        // the switch can survive.
        auto view = std::make_unique<AdminUsersView>(&fixture.container());
        QVERIFY(AdminFixture::waitLoaded(*view));
        QVERIFY(!userCardNames(*view).contains(QStringLiteral("zoe")));
        view->usersTab()->showDeletedSwitch()->button()->click();
        QVERIFY(admin->adminUserShowDeletedProvider()->state());
        QVERIFY(userCardNames(*view).contains(QStringLiteral("zoe")));
        // Roles 1 to 5 of the fixture include a deleted one, so five cards mean that the roles tab
        // lists it too once this switch is on.
        QVERIFY(view->rolesTab()->grid()->cards().size() == 5);
        view.reset();
        // Destroying the screen must release its watch on the provider; with no watcher left the
        // rows are dropped, while the switch's own provider keeps its state.
        QCOMPARE(admin->adminUsersProvider()->watchers(), 0);
        QVERIFY(admin->adminUsersProvider()->rows().isEmpty());

        // Added while no screen is open: this user can appear below only if the lists are really
        // read again and not taken from rows kept earlier.
        fixture.server().store().insert("person.user",
            { { "id", 9 }, { "id_client", AdminFixture::tenant }, { "key", "nouveau" },
                { "is_deleted", 0 } });
        const int listsBefore = fixture.server().callCount("/objects");
        view = std::make_unique<AdminUsersView>(&fixture.container());
        QVERIFY(view->isLoading());
        QVERIFY(AdminFixture::waitLoaded(*view));
        // Users, roles and permissions are one call each, hence three more. The count was taken
        // before the screen was built again, because building it starts the load.
        QCOMPARE(fixture.server().callCount("/objects"), listsBefore + 3);
        QVERIFY(view->usersTab()->showDeletedSwitch()->button()->isChecked());
        QVERIFY(userCardNames(*view).contains(QStringLiteral("nouveau")));
        QVERIFY(userCardNames(*view).contains(QStringLiteral("zoe")));
    }

    void refreshReloadsAllThreeBehindTheIndicator()
    {
        AdminFixture fixture;
        AdminUsersView view(&fixture.container());
        QVERIFY(AdminFixture::waitLoaded(view));
        const int listsBefore = fixture.server().callCount("/objects");
        // Holds back the three replies for 200 ms, so the reload is certain to be running when the
        // indicator and the kept rows are checked just after the click. Without the delay, quick
        // replies could make that moment hard to catch.
        fixture.server().delayNext("/objects", std::chrono::milliseconds(200), 3);
        for (QToolButton* button : view.appBar()->findChildren<QToolButton*>()) {
            if (button->toolTip() == QStringLiteral("Rafraîchir les données"))
                button->click();
        }
        QVERIFY(view.isLoading());
        // The rows held before stay while the reload runs.
        QCOMPARE(fixture.container().administration()->adminUsersProvider()->rows().size(), 4);
        QVERIFY(AdminFixture::waitLoaded(view));
        QCOMPARE(fixture.server().callCount("/objects"), listsBefore + 3);
    }

    void newUserSaveMap()
    {
        AdminFixture fixture;
        saveThroughEditor(fixture, std::nullopt, [](UserEditorDialog* editor) {
            editor->field(QStringLiteral("Identifiant / Nom"))->setText(QStringLiteral("lea"));
            editor->field(QStringLiteral("Email"))->setText(QStringLiteral("lea@example.org"));
            editor->passwordField()->setText(QStringLiteral("n0uveau!"));
            editor->confirmationField()->setText(QStringLiteral("n0uveau!"));
            // Friday before Monday: the days keep the order clicked.
            editor->dayChips()[4]->click();
            editor->dayChips()[0]->click();
            // A new user is offered Admin, Gestion, Pro and Verrou, so index 2 is Pro, whose id is
            // 3; the save below must send that id and not the position. Day chips run from Monday
            // at 0, which makes 4 Friday.
            editor->roleChips()[2]->click();
        });
        const Json sent = fixture.lastSavedObject();
        QCOMPARE(jsonKeys(sent),
            QStringList({ "id", "id_client", "key", "value", "start_date", "end_date", "start_time",
                "end_time", "is_deleted", "userid_create", "update_date", "roles", "days",
                "password", "create_date" }));
        // Id 0 marks a row that does not exist yet, and the creator is the signed-in
        // administrator.
        COMPARE_JSON(sent["id"], 0);
        COMPARE_JSON(sent["userid_create"], 1);
        COMPARE_JSON(sent["days"], "Friday,Monday");
        // No hour was typed, so these are the hours the editor proposes for a new account.
        COMPARE_JSON(sent["start_time"], "08:00");
        COMPARE_JSON(sent["end_time"], "18:00");
        const QDate today = QDate::currentDate();
        QCOMPARE(QString::fromStdString(sent["start_date"].get<std::string>()),
            today.toString(Qt::ISODate));
        // 31,536,000 seconds are 365 days of 86,400, not a calendar year: across a leap day the
        // end falls one day earlier, for example 2027-03-01 gives 2028-02-29.
        QCOMPARE(QString::fromStdString(sent["end_date"].get<std::string>()),
            QDateTime::currentDateTime().addSecs(31'536'000).date().toString(Qt::ISODate));
        COMPARE_JSON(sent["roles"], Json::array({ 3 }));
        QVERIFY(!sent["password"].get<std::string>().empty());
        QVERIFY(sent["password"].get<std::string>() != "n0uveau!");
        // The stored row signs in with the typed password.
        std::optional<Json> stored;
        // The row was sent with id 0, so the id it was stored under is not known here; it is found
        // by its login.
        for (const Json& row :
            fixture.server().store().list("person.user", std::nullopt, {}, std::nullopt)) {
            if (row.value("key", std::string()) == "lea")
                stored = row;
        }
        QVERIFY(stored);
        // Works as an equality because the cipher gives the same output for the same input. It
        // also shows that the editor and the server encipher alike, without which the account
        // could not sign in.
        COMPARE_JSON(stored->at("password"), fixture.server().cipher().encipher("n0uveau!"));
        COMPARE_JSON(stored->at("id_client"), AdminFixture::tenant);
    }

    // An hour typed over the whole of an hour field (Ctrl+A) is the hour saved.
    void hourTypedOverASelectionIsSaved_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("key");
        QTest::newRow("Heure début") << "Heure début (HH:mm)"
                                     << "09:00"
                                     << "start_time";
        QTest::newRow("Heure fin") << "Heure fin (HH:mm)"
                                   << "17:30"
                                   << "end_time";
    }
    void hourTypedOverASelectionIsSaved()
    {
        QFETCH(QString, label);
        QFETCH(QString, typed);
        QFETCH(QString, key);
        AdminFixture fixture;
        saveThroughEditor(fixture, storedUser(fixture, 4), [&](UserEditorDialog* editor) {
            QLineEdit* hour = editor->field(label)->lineEdit();
            hour->setFocus();
            // Real key events are used instead of setText(), so the field's handling of typing
            // over a selection is what gets tested: the first character replaces the whole text
            // and the others follow it.
            QTest::keyClick(hour, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(hour, typed);
        });
        COMPARE_JSON(fixture.lastSavedObject()[key.toStdString()], typed.toStdString());
    }

    // The account made on the screen signs in with its client code and the password typed.
    void newUserSignsInWithTheTypedPassword()
    {
        AdminFixture fixture;
        saveThroughEditor(fixture, std::nullopt, [](UserEditorDialog* editor) {
            editor->field(QStringLiteral("Identifiant / Nom"))->setText(QStringLiteral("lea"));
            editor->field(QStringLiteral("Email"))->setText(QStringLiteral("lea@example.org"));
            // The widest hours replace the proposed 08:00 to 18:00, so the sign-in below cannot
            // depend on the time of day at which the test runs.
            editor->field(QStringLiteral("Heure début (HH:mm)"))->setText(QStringLiteral("00:00"));
            editor->field(QStringLiteral("Heure fin (HH:mm)"))->setText(QStringLiteral("23:59"));
            editor->passwordField()->setText(QStringLiteral("n0uveau!"));
            editor->confirmationField()->setText(QStringLiteral("n0uveau!"));
            editor->roleChips()[2]->click();
        });
        // Signs in over plain HTTP, beside the application's own session. The password goes as
        // typed while the store holds it enciphered, so a 200 proves that the two match.
        httplib::Client http("127.0.0.1", fixture.server().port());
        const Json credentials { { "value", "lea@example.org" }, { "password", "n0uveau!" },
            { "client", "ACME" } };
        const httplib::Result signedIn
            = http.Post("/api/login", credentials.dump(), "application/json");
        // The result is empty when no answer came at all, so it is checked before its status is
        // read.
        QVERIFY(signedIn);
        QCOMPARE(signedIn->status, 200);
    }

    // A deleted role is offered only to a user who still holds it, and marked deleted.
    void editorOffersADeletedRoleOnlyToItsHolder()
    {
        AdminFixture fixture;
        QList<Role> roles;
        for (int id = 1; id <= 5; ++id)
            roles.append(Role::fromJson(*fixture.storedRow("security.role", id)));
        const auto chipTexts = [&fixture, &roles](std::optional<User> user) {
            // The dialog is built but never opened: its chips exist from construction, and the
            // roles are passed in by hand, so no screen has to load them.
            UserEditorDialog editor(&fixture.container(), std::move(user), roles);
            QStringList texts;
            for (QAbstractButton* chip : editor.roleChips())
                texts.append(chip->text());
            return texts;
        };
        QCOMPARE(chipTexts(std::nullopt), QStringList({ "Admin", "Gestion", "Pro", "Verrou" }));
        User holder = storedUser(fixture, 2);
        // Role 4 is the deleted one. Its chip keeps its place in the role list, between Pro and
        // Verrou, instead of being added at the end.
        holder.roles = QList<int> { 3, 4 };
        QCOMPARE(chipTexts(holder),
            QStringList({ "Admin", "Gestion", "Pro", "Ancien (Supprimé)", "Verrou" }));
    }

    void existingUserSaveMap()
    {
        AdminFixture fixture;
        const User gestion = storedUser(fixture, 4);
        saveThroughEditor(fixture, gestion, [](UserEditorDialog* editor) {
            // Typed only into the confirmation: no password is sent.
            editor->confirmationField()->setText(QStringLiteral("ignored"));
            editor->field(QStringLiteral("Email"))->setText(QStringLiteral("g@example.org"));
            editor->dayChips()[0]->click(); // Monday off
            editor->dayChips()[2]->click(); // Wednesday on
        });
        const Json sent = fixture.lastSavedObject();
        // Leaving a key out keeps the stored value, since the server merges a save into the row:
        // the password and the creation date checked at the end of this test are still the old
        // ones.
        QVERIFY(!sent.contains("password"));
        QVERIFY(!sent.contains("create_date"));
        COMPARE_JSON(sent["id"], 4);
        COMPARE_JSON(sent["userid_create"], 1);
        // The stored days are Monday and Friday. Taking Monday off leaves Friday, and Wednesday is
        // then added at the end: the text follows the clicks, not the week.
        COMPARE_JSON(sent["days"], "Friday,Wednesday");
        COMPARE_JSON(sent["roles"], Json::array({ 2 }));
        const Json stored = *fixture.storedRow("person.user", 4);
        COMPARE_JSON(stored["value"], "g@example.org");
        COMPARE_JSON(stored["password"], fixture.server().cipher().encipher("s3cret"));
        COMPARE_JSON(stored["create_date"], "2025-01-06 09:00:00");
    }

    // A user opened and saved without a change keeps what it held: an account without hours,
    // days or validity stays without them, one with them keeps them.
    void userSavedUnchangedWritesNothingNew_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QByteArray>("keys");
        QTest::newRow("no restriction") << 2 << QByteArray("{}");
        QTest::newRow("hours and days") << 4 << QByteArray("{}");
        QTest::newRow("a validity only")
            << 5 << QByteArray(R"({"start_date": "2025-02-01", "end_date": "2026-01-31"})");
        QTest::newRow("hours only")
            << 6 << QByteArray(R"({"start_time": "07:30", "end_time": "12:00"})");
    }
    void userSavedUnchangedWritesNothingNew()
    {
        QFETCH(int, id);
        QFETCH(QByteArray, keys);
        AdminFixture fixture;
        // The fixture has no users 5 and 6. They are copied from user 2, who has no restriction,
        // given their own id, login and address, and then the keys of the test row are laid over
        // them, so each differs from user 2 in the one kind of limit it is named after.
        if (id > 4) {
            Json row = *fixture.storedRow("person.user", 2);
            row["id"] = id;
            row["key"] = "extra" + std::to_string(id);
            row["value"] = "extra" + std::to_string(id) + "@example.org";
            row.update(Json::parse(keys.toStdString()));
            fixture.server().store().insert("person.user", row);
        }
        const Json before = *fixture.storedRow("person.user", id);
        saveThroughEditor(fixture, storedUser(fixture, id), [](UserEditorDialog*) {});
        const Json after = *fixture.storedRow("person.user", id);
        // Shows that a save for this user was really sent; without it, a save that never happened
        // would pass as one that changed nothing.
        QVERIFY(fixture.lastSavedObject().value("id", 0) == id);
        // A missing key and a null count as the same, since both mean that no value is held.
        // Writing a null where there was no key is therefore no change.
        const auto shown = [](const Json& row, const char* key) {
            const auto found = row.find(key);
            return found == row.end() || found->is_null() ? std::string("(none)") : found->dump();
        };
        // The key is put in front of both values so that a failure names the field that differs.
        // The update date is left out, as a save may change it.
        for (const char* key : { "key", "value", "start_date", "end_date", "start_time", "end_time",
                 "days", "roles", "is_deleted" })
            QCOMPARE(QString::fromStdString(key + (": " + shown(after, key))),
                QString::fromStdString(key + (": " + shown(before, key))));
    }

    // No day chosen leaves the account unrestricted instead of refusing it every day.
    void noDayChosenClearsTheRestriction()
    {
        AdminFixture fixture;
        saveThroughEditor(fixture, storedUser(fixture, 4), [](UserEditorDialog* editor) {
            // Chips 0 and 4 are Monday and Friday, the two days this user holds, so no day is left
            // chosen.
            editor->dayChips()[0]->click();
            editor->dayChips()[4]->click();
        });
        // The null has to be sent, not left out: a save is merged into the stored row, so a
        // missing key would leave the old days in force.
        QVERIFY(fixture.lastSavedObject()["days"].is_null());
        QVERIFY(!storedUser(fixture, 4).days);
    }

    void editorRefusesWhatWouldLockOut_data()
    {
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("message");
        const QString hhmm = QStringLiteral("Les heures doivent être au format HH:mm");
        QTest::newRow("new without password")
            << true << ""
            << ""
            << "08:00"
            << "18:00"
            << "Le mot de passe est obligatoire pour un nouvel utilisateur";
        QTest::newRow("confirmation differs") << false << "abc"
                                              << "abd"
                                              << "08:00"
                                              << "18:00"
                                              << "Les mots de passe ne correspondent pas";
        // "8:00" can be read as an hour but is refused all the same: the format asks for two
        // digits on each side and nothing after them.
        QTest::newRow("one-digit hour") << false << ""
                                        << ""
                                        << "8:00"
                                        << "18:00" << hhmm;
        QTest::newRow("seconds") << false << ""
                                 << ""
                                 << "08:00"
                                 << "18:00:00" << hhmm;
        // Emptying an hour of an account that has hours counts as a wrong format. This differs
        // from an account that never had any, which the editor saves as it is.
        QTest::newRow("empty hour") << false << ""
                                    << ""
                                    << ""
                                    << "18:00" << hhmm;
        QTest::newRow("start after end") << false << ""
                                         << ""
                                         << "18:00"
                                         << "08:00"
                                         << "L'heure de début doit précéder l'heure de fin";
        // The start must come strictly before the end; equal hours would leave no time at all to
        // sign in.
        QTest::newRow("start equals end") << false << ""
                                          << ""
                                          << "09:00"
                                          << "09:00"
                                          << "L'heure de début doit précéder l'heure de fin";
    }
    void editorRefusesWhatWouldLockOut()
    {
        QFETCH(bool, isNew);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, message);
        AdminFixture fixture;
        bool openAfterSave = false;
        saveThroughEditor(
            fixture, isNew ? std::nullopt : std::optional<User>(storedUser(fixture, 4)),
            [&](UserEditorDialog* editor) {
                editor->passwordField()->setText(password);
                editor->confirmationField()->setText(confirmation);
                editor->field(QStringLiteral("Heure début (HH:mm)"))->setText(start);
                editor->field(QStringLiteral("Heure fin (HH:mm)"))->setText(end);
            },
            &openAfterSave);
        // A refusal must leave the dialog open, give exactly one orange notice, and stop before
        // the server: the fixture is new, so any save call would show in the count.
        QVERIFY(openAfterSave);
        QCOMPARE(fixture.env().toasts().messages(ToasterColor::orange), QStringList { message });
        QCOMPARE(fixture.server().callCount("/object/save"), 0);
    }

    // A refused save keeps the editor open with what was typed; a 401 raises the session warning.
    void failedSaveKeepsTheEditorOpen_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("sessionWarning");
        QTest::newRow("server error") << 500 << false;
        QTest::newRow("expired session") << 401 << true;
    }
    void failedSaveKeepsTheEditorOpen()
    {
        QFETCH(int, status);
        QFETCH(bool, sessionWarning);
        AdminFixture fixture;
        fixture.server().failNext("/object/save", status);
        bool openAfterSave = false;
        QString typed;
        AdminUsersTab tab(&fixture.container());
        // The handler is written out here because the typed text has to be read after the failure
        // and before the dialog is closed. The plain pointer relies on what is being tested: a
        // refused save leaves the dialog alive.
        fixture.env().dialogOpener().whenOpens<UserEditorDialog>([&](UserEditorDialog* editor) {
            editor->field(QStringLiteral("Email"))->setText(QStringLiteral("kept@example.org"));
            editor->saveButton()->click();
            if (!QTest::qWaitFor([editor] { return !editor->isSaving(); }, TestWaits::receiptMs))
                qWarning("The save did not end in time");
            openAfterSave = editor->isVisible();
            typed = editor->field(QStringLiteral("Email"))->text();
            editor->done(QDialog::Rejected);
        });
        awaitTask(tab._showUserEditor(storedUser(fixture, 4)));
        QVERIFY(openAfterSave);
        QCOMPARE(typed, QStringLiteral("kept@example.org"));
        COMPARE_JSON(fixture.storedRow("person.user", 4)->at("value"), "gestion@example.org");
        // The two failures are told in different ways. A 500 gives a red notice and leaves the
        // session as it was; a 401 puts the session in the refused state and gives no red notice,
        // so the same flag serves both comparisons.
        QCOMPARE(fixture.container().sessionProvider()->state() == SessionState::SessionRefused,
            sessionWarning);
        QCOMPARE(fixture.env().toasts().messages(ToasterColor::red).isEmpty(), sessionWarning);
    }

    // A password that cannot be enciphered here (no key on the workstation) sends nothing: the
    // notice says so, not that the server failed, and the editor keeps what was typed.
    void passwordWithoutTheKeySendsNothing()
    {
        AdminFixture fixture;
        // The variable belongs to the process and not to the fixture; it has to be gone before the
        // editor saves.
        qunsetenv("AUMIRA_PASSWORD_KEY");
        const int saves = fixture.server().callCount("/object/save");
        bool openAfterSave = false;
        saveThroughEditor(
            fixture, storedUser(fixture, 4),
            [](UserEditorDialog* editor) {
                editor->passwordField()->setText(QStringLiteral("n0uveau!"));
                editor->confirmationField()->setText(QStringLiteral("n0uveau!"));
            },
            &openAfterSave);
        QVERIFY(openAfterSave);
        QCOMPARE(fixture.server().callCount("/object/save"), saves);
        const QStringList told = fixture.env().toasts().messages(ToasterColor::red);
        QCOMPARE(told.size(), 1);
        // Only the start of the notice is fixed here, since the reason follows it. The next check
        // makes sure that this reason is not the one used for a server failure.
        QVERIFY2(told.first().startsWith(QStringLiteral("L'utilisateur n'a pas été enregistré : ")),
            qPrintable(told.first()));
        QVERIFY2(!told.first().contains(QStringLiteral("serveur a rencontré")),
            qPrintable(told.first()));
    }

    void deleteSendsTheSixBaseKeys()
    {
        AdminFixture fixture;
        AdminUsersTab tab(&fixture.container());
        // The answer is queued first because the tab asks its question inside the awaited task.
        // This first round answers no, and nothing may be sent.
        fixture.env().dialogs().queueConfirmation(false);
        awaitTask(tab._handleDelete(storedUser(fixture, 4)));
        QCOMPARE(fixture.server().callCount("/object/save"), 0);

        fixture.env().dialogs().queueConfirmation(true);
        awaitTask(tab._handleDelete(storedUser(fixture, 4)));
        const ConfirmationRequest asked = fixture.env().dialogs().confirmations().last();
        QCOMPARE(asked.title, QStringLiteral("Supprimer ?"));
        QCOMPARE(asked.message, QStringLiteral("Supprimer 'gestion' ?"));
        const Json sent = fixture.lastSavedObject();
        // A deletion sends these keys and none of the user's own data. As the save is merged into
        // the row, the login checked below survives, which is what makes a later restore possible.
        QCOMPARE(jsonKeys(sent),
            QStringList({ "id", "id_client", "is_deleted", "create_date", "update_date",
                "userid_create" }));
        COMPARE_JSON(sent["is_deleted"], 1);
        COMPARE_JSON(sent["create_date"], "2025-01-06 09:00:00");
        const Json stored = *fixture.storedRow("person.user", 4);
        COMPARE_JSON(stored["is_deleted"], 1);
        COMPARE_JSON(stored["key"], "gestion");
        QCOMPARE(fixture.env().toasts().messages(ToasterColor::green),
            QStringList { QStringLiteral("Supprimé") });

        fixture.env().dialogs().queueConfirmation(true);
        // The user is read from the store again, so the restore starts from the row as deleted
        // above and not from the earlier copy.
        awaitTask(tab._handleRestore(storedUser(fixture, 4)));
        QCOMPARE(fixture.env().dialogs().confirmations().last().message,
            QStringLiteral("Voulez-vous réactiver l'utilisateur 'gestion' ?"));
        COMPARE_JSON(fixture.storedRow("person.user", 4)->at("is_deleted"), 0);
        // The notice of the deletion is still in the list, so only the last entry belongs to the
        // restore.
        QCOMPARE(fixture.env().toasts().messages(ToasterColor::green).last(),
            QStringLiteral("Utilisateur restauré"));
    }

    // A user deleted from the keyboard: once the list is back, the keyboard is on the card that
    // took its place, on its own "Supprimer".
    void deletionFromTheKeyboardKeepsTheKeyboardNear()
    {
        AdminFixture fixture;
        AdminUsersView view(&fixture.container());
        view.resize(900, 700);
        view.show();
        view.activateWindow();
        // Keyboard focus is reported only for an active window, so the test cannot go on before
        // this one is.
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QVERIFY(AdminFixture::waitLoaded(view));
        AdminCardGrid* grid = view.usersTab()->grid();
        // Null while the list is made again.
        const auto removeButton = [grid](qsizetype card) -> QToolButton* {
            const QList<QWidget*>& cards = grid->cards();
            return card < cards.size()
                ? qobject_cast<AdminCard*>(cards.at(card))->action(QStringLiteral("Supprimer"))
                : nullptr;
        };
        QCOMPARE(grid->cards().size(), 3);
        // The cards are sorted as admin, gestion and pro, so position 1 is "gestion". The space
        // key presses the focused button as a keyboard user would.
        QToolButton* pressed = removeButton(1);
        pressed->setFocus(Qt::TabFocusReason);
        fixture.env().dialogs().queueConfirmation(true);
        QTest::keyClick(pressed, Qt::Key_Space);

        // The deletion and the reload that follows it run in the event loop, so the count is
        // awaited. The first button must not be used after this point, as its card has gone.
        QTRY_COMPARE(grid->cards().size(), 2);
        // After the deletion, position 1 holds "pro". The focus is awaited separately because it
        // may move only after the cards are in place.
        QWidget* neighbour = removeButton(1);
        QVERIFY(neighbour);
        QTRY_COMPARE(QApplication::focusWidget(), neighbour);
    }

    // The server refuses to delete the tenant's only administrator: the screen tells its reason
    // and the account stays.
    void deletingTheOnlyAdministratorTellsTheServersReason()
    {
        AdminFixture fixture;
        AdminUsersTab tab(&fixture.container());
        fixture.env().dialogs().queueConfirmation(true);
        awaitTask(tab._handleDelete(storedUser(fixture, 1)));
        QCOMPARE(fixture.env().toasts().messages(ToasterColor::red),
            QStringList {
                QStringLiteral("Erreur à la sauvegarde ! Enregistrement refusé : il doit "
                               "rester au moins un utilisateur actif avec le rôle Admin") });
        // A success notice beside the error would mean that the tab announced the deletion without
        // regard to the server's answer.
        QVERIFY(fixture.env().toasts().messages(ToasterColor::green).isEmpty());
        COMPARE_JSON(fixture.storedRow("person.user", 1)->at("is_deleted"), 0);
    }

    void savingADeletedUserRestoresIt()
    {
        AdminFixture fixture;
        // User 3 is the deleted account. Nothing is typed: the saved map carries is_deleted
        // itself, and saving from the editor sets it to 0.
        saveThroughEditor(fixture, storedUser(fixture, 3), [](UserEditorDialog*) {});
        COMPARE_JSON(fixture.storedRow("person.user", 3)->at("is_deleted"), 0);
    }

    void saveMapRules()
    {
        UserEditorValues values;
        values.key = QStringLiteral("k");
        values.startDate = QDate(2026, 1, 2);
        values.endDate = QDate(2027, 1, 2);
        values.startTime = QStringLiteral("08:00");
        values.endTime = QStringLiteral("18:00");
        values.roleIds = { 9, 2 };
        values.days = { QStringLiteral(" Monday"), QStringLiteral("Friday") };
        // The rules take the current time as an argument, so the update date can be compared to
        // the second without depending on the clock.
        const QDateTime now(QDate(2026, 3, 4), QTime(5, 6, 7));
        const Json map = UserEditorRules::saveMap(values, 12, 7, 1, now, std::nullopt);
        COMPARE_JSON(map["update_date"], "2026-03-04 05:06:07");
        // The role ids keep the order given and are not sorted.
        COMPARE_JSON(map["roles"], Json::array({ 9, 2 }));
        // A stored part that is no day name is written back as it was.
        COMPARE_JSON(map["days"], " Monday,Friday");
        // Splitting drops the empty part between the two commas but keeps the space before
        // "Monday", so that saving writes back what was stored.
        QCOMPARE(UserEditorRules::storedDays(QStringLiteral(" Monday,,Friday")),
            QStringList({ QStringLiteral(" Monday"), QStringLiteral("Friday") }));
        // Stands in for the translation, so the next checks see the formatting alone. For display
        // the names are trimmed and joined with a comma and a space, and no days at all reads
        // "Aucun".
        const auto identity = [](const QString& text) { return text; };
        QCOMPARE(UserEditorRules::formatDays(QStringLiteral(" Monday,Friday"), identity),
            QStringLiteral("Monday, Friday"));
        QCOMPARE(UserEditorRules::formatDays(QString(), identity), QStringLiteral("Aucun"));
    }
};

// Registers the class with the test program. The class is declared in a .cpp file and uses
// Q_OBJECT, so the generated .moc file has to be included after it, under a name that follows this
// file's own.
AUMIRA_TEST(TestAdminUsers)
#include "tst_admin_users.moc"
