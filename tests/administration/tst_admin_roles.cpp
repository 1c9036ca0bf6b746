/*
 * Works the role cards, the role editor and the delete and restore actions against the test
 * server, then checks the object last sent, the row stored or the messages shown. Most editor
 * tests go through saveRoleThroughEditor, which registers what to do with the dialog, opens it
 * from the loaded view and waits for the task to end. storedRole, roleMapKeys and tickFor turn
 * stored rows, sent objects and tick boxes into values that are easy to compare. Each test that
 * needs the server makes its own fixture, so the role ids always refer to fresh rows.
 */
#include "admin_fixture.h"
#include "await_task.h"
#include "json_compare.h"
#include "test_registry.h"

#include "data/models/role.h"
#include "data/platform/toast_host.h"
#include "data/providers/admin_providers.h"
#include "presentation/kit/edit_field.h"
#include "presentation/pages/admin/admin_roles_tab.h"
#include "presentation/pages/admin/admin_users_view.h"
#include "presentation/pages/admin/role_card.h"
#include "presentation/pages/admin/role_editor_dialog.h"
#include "presentation/pages/admin/role_editor_rules.h"
#include "presentation/widgets/admin_frame/admin_card_grid.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <nlohmann/json.hpp>

namespace {
// The row must exist, as the result of the lookup is dereferenced at once.
Role storedRole(AdminFixture& fixture, int id)
{
    return Role::fromJson(*fixture.storedRow("security.role", id));
}

// The keys come in the order in which the object yields them, so a comparison with this list
// checks their order as well as their presence.
QStringList roleMapKeys(const Json& object)
{
    QStringList keys;
    for (const auto& item : object.items())
        keys.append(QString::fromStdString(item.key()));
    return keys;
}

// Looks for the action's key, which each box carries as its object name; the visible text depends
// on the language. Returns null if the action is not offered.
QCheckBox* tickFor(RoleEditorDialog* editor, const QString& key)
{
    for (QCheckBox* tick : editor->ticks()) {
        if (tick->objectName() == key)
            return tick;
    }
    return nullptr;
}

// Opens the role editor for `role` over the loaded grantable actions, lets `fill` work in it,
// presses "Enregistrer" and waits until the save is over.
void saveRoleThroughEditor(
    AdminFixture& fixture, std::optional<Role> role, std::function<void(RoleEditorDialog*)> fill)
{
    // The view is loaded first because the editor takes its list of actions from it. A failing
    // QVERIFY leaves only this helper, and the calling slot goes on.
    AdminUsersView view(&fixture.container());
    QVERIFY(AdminFixture::waitLoaded(view));
    // Has to be registered before the editor is opened, as the function runs on the dialog while
    // the task at the end is awaited.
    fixture.env().dialogOpener().whenOpens<RoleEditorDialog>(
        [fill = std::move(fill)](RoleEditorDialog* shown) {
            fill(shown);
            // A saved editor closes and is deleted while the save is awaited.
            const QPointer<RoleEditorDialog> editor(shown);
            editor->saveButton()->click();
            // There are two ways out: the editor is gone after a successful save, or it is still
            // open and no longer saving, as when the name was refused.
            if (!QTest::qWaitFor(
                    [editor] { return !editor || !editor->isSaving(); }, TestWaits::receiptMs))
                qWarning("The save did not end in time");
            // Closed past the question about what was typed.
            if (editor && editor->isVisible())
                editor->done(QDialog::Rejected);
        });
    awaitTask(view.rolesTab()->_showRoleEditor(std::move(role)));
}
} // namespace

class TestAdminRoles : public QObject
{
    Q_OBJECT

private slots:
    void cardsFollowTheUsersSwitch()
    {
        AdminFixture fixture;
        AdminUsersView view(&fixture.container());
        QVERIFY(AdminFixture::waitLoaded(view));
        const auto names = [&view] {
            QStringList shown;
            for (QWidget* card : view.rolesTab()->grid()->cards())
                shown.append(static_cast<RoleCard*>(card)->nameLabel()->text());
            return shown;
        };
        QCOMPARE(names(), QStringList({ "Admin", "Gestion", "Pro", "Verrou" }));
        // The switch is the one of the users' list, and the roles follow it. The names are read
        // again with no wait in between, so the grid has to be up to date as soon as the state is
        // set.
        fixture.container().administration()->adminUserShowDeletedProvider()->setState(true);
        QCOMPARE(names(), QStringList({ "Admin", "Ancien", "Gestion", "Pro", "Verrou" }));
        // The indexes hold only while deleted roles are shown: 1 is "Ancien", the deleted one, and
        // 4 is "Verrou".
        const auto card = [&view](int index) {
            return static_cast<RoleCard*>(view.rolesTab()->grid()->cards()[index]);
        };
        // A role that may not be deleted can still be edited; a deleted one only restored.
        QVERIFY(card(4)->action(QStringLiteral("Modifier")));
        QVERIFY(!card(4)->action(QStringLiteral("Supprimer")));
        QVERIFY(card(1)->action(QStringLiteral("Restaurer")));
        QVERIFY(!card(1)->action(QStringLiteral("Modifier")));
    }

    // The role editor is 600 wide and 500 high, its title and buttons included.
    void roleEditorOpensAt600By500()
    {
        AdminFixture fixture;
        RoleEditorDialog editor(&fixture.container(), std::nullopt, {});
        editor.show();
        QCOMPARE(editor.size(), QSize(600, 500));
    }

    // Ticks are saved in the order ticked, after the rights that the role held.
    void roleSaveMapAndTickOrder()
    {
        AdminFixture fixture;
        saveRoleThroughEditor(fixture, storedRole(fixture, 2), [](RoleEditorDialog* editor) {
            // The right that the role already holds is not among these three boxes, yet it must
            // still be there after the save.
            QCOMPARE(editor->ticks().size(), 3);
            // Ticked against the alphabetical order, so a save that sorted the rights would give
            // another list than the one expected.
            tickFor(editor, QStringLiteral("reports.export"))->click();
            tickFor(editor, QStringLiteral("menu.agenda"))->click();
            editor->descriptionField()->setText(QStringLiteral("Accès complet"));
        });
        const Json sent = fixture.lastSavedObject();
        // An existing role is sent whole, with its `update_date` and without a `create_date`.
        QCOMPARE(roleMapKeys(sent),
            QStringList({ "id", "id_client", "name", "description", "rights", "is_deleted",
                "userid_create", "update_date" }));
        COMPARE_JSON(sent["rights"],
            Json::array({ "menu.users.management", "reports.export", "menu.agenda" }));
        COMPARE_JSON(sent["userid_create"], 1);
        const Json stored = *fixture.storedRow("security.role", 2);
        COMPARE_JSON(stored["rights"], sent["rights"]);
        COMPARE_JSON(stored["description"], "Accès complet");
    }

    void tickAllAndUntickAll_data()
    {
        QTest::addColumn<bool>("all");
        QTest::addColumn<QByteArray>("rights");
        // The role's own "menu.users.management" is no listed action: ticking all drops it.
        QTest::newRow("tout cocher")
            << true << QByteArray(R"(["menu.agenda","menu.general","reports.export"])");
        // The role starts with a right that has no box; unticking all removes that one too and
        // leaves an empty list.
        QTest::newRow("tout décocher") << false << QByteArray("[]");
    }
    void tickAllAndUntickAll()
    {
        QFETCH(bool, all);
        QFETCH(QByteArray, rights);
        AdminFixture fixture;
        saveRoleThroughEditor(fixture, storedRole(fixture, 2),
            [all](RoleEditorDialog* editor) { all ? editor->tickAll() : editor->untickAll(); });
        // "Tout cocher" keeps the order of the list, which follows the language: compared sorted.
        std::vector<std::string> stored
            = fixture.storedRow("security.role", 2)->at("rights").get<std::vector<std::string>>();
        // The expected lists are written in alphabetical order, so only the stored one needs
        // sorting.
        std::sort(stored.begin(), stored.end());
        COMPARE_JSON(Json(stored), Json::parse(rights.toStdString()));
    }

    void newRoleAndEmptyName()
    {
        AdminFixture fixture;
        // Nothing is typed, so the empty name is refused with a message, and the count below shows
        // that no save was sent.
        saveRoleThroughEditor(fixture, std::nullopt, [](RoleEditorDialog*) {});
        QCOMPARE(fixture.env().toasts().messages(ToasterColor::orange),
            QStringList { QStringLiteral("Le nom est obligatoire") });
        QCOMPARE(fixture.server().callCount("/object/save"), 0);

        // A single space is enough to pass: only a name without any character is refused.
        saveRoleThroughEditor(fixture, std::nullopt,
            [](RoleEditorDialog* editor) { editor->nameField()->setText(QStringLiteral(" ")); });
        const Json sent = fixture.lastSavedObject();
        // A new role goes out with the id 0 and, unlike a changed one, with a `create_date`. Its
        // rights are an empty array, not null.
        COMPARE_JSON(sent["id"], 0);
        QVERIFY(sent.contains("create_date"));
        COMPARE_JSON(sent["rights"], Json::array());
    }

    void deleteAsksAndRestoreDoesNot()
    {
        AdminFixture fixture;
        AdminRolesTab tab(&fixture.container());
        // The answer is queued before the delete is started, because the question comes up while
        // the task is awaited.
        fixture.env().dialogs().queueConfirmation(true);
        awaitTask(tab._handleDeleteRole(storedRole(fixture, 3)));
        QCOMPARE(fixture.env().dialogs().confirmations().last().message,
            QStringLiteral("Supprimer le rôle 'Pro' ?"));
        const Json sent = fixture.lastSavedObject();
        COMPARE_JSON(sent["is_deleted"], 1);
        // Deleting sends the role with its rights intact, so restoring it brings them back.
        COMPARE_JSON(sent["rights"], Json::array({ "menu.agenda" }));
        COMPARE_JSON(fixture.storedRow("security.role", 3)->at("is_deleted"), 1);
        // The role is read from the store again, so the restore starts from the row marked as
        // deleted.
        awaitTask(tab._handleRestoreRole(storedRole(fixture, 3)));
        // Still the one question of the delete: the restore asked nothing, and no second answer
        // was queued for it.
        QCOMPARE(fixture.env().dialogs().confirmations().size(), 1);
        COMPARE_JSON(fixture.storedRow("security.role", 3)->at("is_deleted"), 0);
        QCOMPARE(fixture.env().toasts().messages(ToasterColor::green),
            QStringList({ QStringLiteral("Rôle supprimé"), QStringLiteral("Rôle restauré") }));
    }

    void actionsSortByTranslatedKey()
    {
        const auto action = [](const char* key) {
            ActionPermission permission;
            permission.action = QString::fromLatin1(key);
            return permission;
        };
        // Stands for the translation and gives only "b" another text, "Z", so that sorting by key
        // and sorting by text lead to different orders.
        const auto upper = [](const QString& text) {
            return text == QLatin1String("b") ? QStringLiteral("Z") : text;
        };
        QStringList order;
        for (const ActionPermission& sorted :
            RoleEditorRules::sortedActions({ action("c"), action("b"), action("a") }, upper))
            order.append(*sorted.action);
        // Sorting by key would give a, b, c. Sorting the texts by character code would put "Z"
        // (90) before "a" (97) and so b first. Only an order of the translated texts that does not
        // set capitals ahead gives a, c, b.
        QCOMPARE(order, QStringList({ "a", "c", "b" }));
    }
};

AUMIRA_TEST(TestAdminRoles)
#include "tst_admin_roles.moc"
