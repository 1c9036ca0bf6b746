/*
 * Exercises the reference data part of the administration screen: types, statuses, categories,
 * sites and rooms, from the pure rules in AdminDataRules up to dialogs that save through a test
 * server. A case that needs stored rows seeds them into the server's row store, invalidates the
 * reference notifier and waits for its bundle, and only then builds the view, which reads that
 * bundle. Edits run through saveDataEditor, which fills and saves a dialog as it opens; the
 * results are then read back from the store, the toasts or the reloaded bundle. Pure rule cases
 * skip the server and pass hand-built models to AdminDataRules.
 */
#include "admin_fixture.h"
#include "await_task.h"
#include "json_compare.h"
#include "test_registry.h"

#include "data/models/category.h"
#include "data/models/site.h"
#include "data/models/type.h"
#include "data/platform/toast_host.h"
#include "data/providers/admin_data_rules.h"
#include "data/providers/admin_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/unsaved_work_list.h"
#include "presentation/kit/choice_box.h"
#include "presentation/kit/edit_field.h"
#include "presentation/kit/switch_button.h"
#include "presentation/pages/admin/admin_data_view.h"
#include "presentation/pages/admin/category_editor_dialog.h"
#include "presentation/pages/admin/local_card.h"
#include "presentation/pages/admin/local_editor_dialog.h"
#include "presentation/pages/admin/named_item_editor_dialog.h"
#include "presentation/pages/admin/reference_tab_frame.h"
#include "presentation/pages/admin/site_editor_dialog.h"
#include "presentation/widgets/admin_frame/admin_card.h"
#include "presentation/widgets/admin_frame/admin_card_grid.h"
#include "presentation/widgets/admin_frame/color_field.h"
#include "presentation/widgets/record/contact_choices.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <nlohmann/json.hpp>

#include <functional>

namespace {
// Builds a live row from the three base columns, then lays the given keys over it. Since the keys
// are written last they win: passing is_deleted 1 replaces the 0 set here, which is how the
// deleted rows are seeded.
Json referenceFixtureRow(int id, int tenant, Json keys)
{
    Json row { { "id", id }, { "id_client", tenant }, { "is_deleted", 0 } };
    for (auto& [key, value] : keys.items())
        row[key] = value;
    return row;
}

// Tenant 7's reference rows: person types 1 "Client" and 2 "Ancien" (deleted, alias "old"),
// shared type 3 "Partagé", tenant 8's type 4, site type 5 "Cabinet", room type 6 "Salle";
// person categories 1 "Racine" > 2 "Enfant" (with a picture) > 3 "Petit-enfant", 4 "Autre"
// and deleted 5; sites 1 "Principal" (default, with room 1 and shared room 2) and 2 "Annexe".
void seedReferenceRows(AdminFixture& fixture)
{
    testserver::RowStore& store = fixture.server().store();
    const int own = AdminFixture::tenant;
    // Resource, name and colour are set after the optional keys arrive, so these three cannot be
    // overridden through keys, whereas is_deleted can. Tenant 0 marks a row as shared.
    const auto type = [&store](int id, int tenant, const char* resource, const char* name,
                          Json keys = Json::object()) {
        keys["resource"] = resource;
        keys["name_fr"] = name;
        keys["color"] = "#123456";
        store.insert("public.type", referenceFixtureRow(id, tenant, std::move(keys)));
    };
    type(1, own, "person", "Client");
    // The only seeded type with an alias, and also a deleted one, so it serves both the alias lock
    // and the "Supprimés" switch.
    type(2, own, "person", "Ancien", { { "is_deleted", 1 }, { "alias", "old" } });
    type(3, 0, "person", "Partagé");
    type(4, 8, "person", "Autre client");
    type(5, own, "site", "Cabinet");
    type(6, own, "local", "Salle");
    // Categories here always belong to tenant 7 and to the "person" resource; a parent of 0 makes
    // a root.
    const auto category
        = [&store](int id, const char* name, int parent, Json keys = Json::object()) {
              keys["resource"] = "person";
              keys["name"] = name;
              keys["id_parent"] = parent;
              store.insert("public.category", referenceFixtureRow(id, AdminFixture::tenant, keys));
          };
    category(1, "Racine", 0);
    category(2, "Enfant", 1, { { "byte_photos", QByteArray("png!").toBase64().toStdString() } });
    category(3, "Petit-enfant", 2);
    category(4, "Autre", 0);
    category(5, "Supprimée", 0, { { "is_deleted", 1 } });
    // With this site as the default, the default switch of any other site's editor, a new one
    // included, is locked.
    store.insert("location.site",
        referenceFixtureRow(
            1, own, { { "name", "Principal" }, { "is_default", 1 }, { "is_rdv", 1 } }));
    store.insert("location.site", referenceFixtureRow(2, own, { { "name", "Annexe" } }));
    // The capacity of 0 is deliberate: the card of this room must then show an empty capacity
    // text.
    store.insert("location.local",
        referenceFixtureRow(
            1, own, { { "name", "Salle A" }, { "id_site", 1 }, { "max_quantity", 0 } }));
    store.insert("location.local",
        referenceFixtureRow(2, 0, { { "name", "Salle commune" }, { "id_site", 1 } }));
}

// Loads the reference data again, so that it holds what the case seeded.
bool reloadReference(AdminFixture& fixture)
{
    ReferenceDataNotifier* reference
        = fixture.container().records()->referenceDataNotifierProvider();
    // Rows put straight into the store do not reach a bundle that is already loaded, so every case
    // that seeds rows for the view has to come through here before building it.
    reference->invalidate();
    // Both conditions count: a load that ended without a bundle keeps the wait going until it
    // times out. The result is false then, which callers turn into a failure with QVERIFY.
    return QTest::qWaitFor(
        [reference] { return !reference->state().isLoading && reference->state().bundle; },
        TestWaits::receiptMs);
}

// Runs one edit from opening to closing. The handler is registered before open() is called,
// because a task that lasts as long as its dialog would otherwise never return. Inside the handler
// the fields are filled, the save button is clicked and the end of the save is awaited. If open()
// only triggers the dialog and returns at once, the caller must wait for the stored row itself.
template<typename Editor>
void saveDataEditor(
    AdminFixture& fixture, std::function<QCoro::Task<>()> open, std::function<void(Editor*)> fill)
{
    fixture.env().dialogOpener().whenOpens<Editor>([fill = std::move(fill)](Editor* shown) {
        fill(shown);
        // A successful save may close and destroy the dialog while the event loop runs, so it is
        // followed through a QPointer; a null pointer counts as a finished save.
        const QPointer<Editor> editor(shown);
        editor->saveButton()->click();
        // A timeout is only logged. The dialog is still closed below so that the case can go on,
        // and the caller's own checks on the stored row decide the outcome.
        if (!QTest::qWaitFor(
                [editor] { return !editor || !editor->isSaving(); }, TestWaits::receiptMs))
            qWarning("The save did not end in time");
        // Closed past the question about what was typed.
        if (editor && editor->isVisible())
            editor->done(QDialog::Rejected);
    });
    awaitTask(open());
}

// Scans the table and returns the first row whose column equals the name, or a null Json when none
// does, so callers can test is_null(). A row without the column compares as an empty string; a
// column that is present must hold a string, since value() throws on another type.
Json referenceRowNamed(AdminFixture& fixture, const std::string& table, const std::string& key,
    const std::string& name)
{
    for (const Json& row : fixture.server().store().list(table, std::nullopt, {}, std::nullopt)) {
        if (row.value(key, std::string()) == name)
            return row;
    }
    return Json();
}

// An empty optional leaves the deleted flag unset, which the listing rule treats differently from
// an explicit 0.
Type typeOf(int id, int tenant, std::optional<int> deleted)
{
    Type type;
    type.id = id;
    type.idClient = tenant;
    type.isDeleted = deleted;
    return type;
}
} // namespace

// Qt Test runs each private slot as a case and feeds it the rows of the slot with the same name
// plus _data. Cases build their own fixture and rows, so they do not depend on the order in which
// they run.
class TestAdminData : public QObject
{
    Q_OBJECT

private slots:
    // The viewer is tenant 7. A row is listed if it is the viewer's own, or a tenant 0 row while
    // generics are on; on top of that it must be live, or the deleted switch must be on. The two
    // conditions are independent, so a deleted system row needs both switches, and tenant 8's row
    // stays out whatever they say.
    void rowsFollowTheSwitches_data()
    {
        QTest::addColumn<int>("tenant");
        QTest::addColumn<int>("deleted"); // -1: no flag
        QTest::addColumn<bool>("global");
        QTest::addColumn<bool>("showDeleted");
        QTest::addColumn<bool>("listed");
        QTest::newRow("own row") << 7 << 0 << false << false << true;
        QTest::newRow("own deleted row, switch off") << 7 << 1 << false << false << false;
        QTest::newRow("own deleted row, switch on") << 7 << 1 << false << true << true;
        // A missing flag is not read as "live": the row behaves exactly like one with is_deleted
        // 1.
        QTest::newRow("row without flag counts deleted") << 7 << -1 << false << false << false;
        QTest::newRow("row without flag, switch on") << 7 << -1 << false << true << true;
        QTest::newRow("system row, generics off") << 0 << 0 << false << false << false;
        QTest::newRow("system row, generics on") << 0 << 0 << true << false << true;
        QTest::newRow("deleted system row, both on") << 0 << 1 << true << true << true;
        QTest::newRow("deleted system row, generics only") << 0 << 1 << true << false << false;
        QTest::newRow("another tenant, both on") << 8 << 0 << true << true << false;
    }

    void rowsFollowTheSwitches()
    {
        QFETCH(int, tenant);
        QFETCH(int, deleted);
        QFETCH(bool, global);
        QFETCH(bool, showDeleted);
        QFETCH(bool, listed);
        // Test columns hold plain ints, so -1 stands in for the absent flag and becomes an empty
        // optional here.
        const Type row
            = typeOf(1, tenant, deleted < 0 ? std::nullopt : std::optional<int>(deleted));
        QCOMPARE(AdminDataRules::isListed(row, 7, global, showDeleted), listed);
    }

    // The heading is the title, " : " and the resource code in capitals. The code is not
    // translated or split, so "ex_person" keeps its underscore and gives "EX_PERSON".
    void headingNamesTheResource_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("heading");
        QTest::newRow("types") << "TYPES"
                               << "person"
                               << "TYPES : PERSON";
        QTest::newRow("extra information") << "STATUTS"
                                           << "ex_person"
                                           << "STATUTS : EX_PERSON";
        QTest::newRow("categories") << "CATÉGORIES"
                                    << "local"
                                    << "CATÉGORIES : LOCAL";
    }

    void headingNamesTheResource()
    {
        QFETCH(QString, title);
        QFETCH(QString, code);
        QFETCH(QString, heading);
        QCOMPARE(AdminDataRules::heading(title, code), heading);
    }

    // Follows the types table through the two switches and the resource selector, all three held
    // in providers that the view listens to rather than in the view itself.
    void typesTabListsTheSelectedResource()
    {
        AdminFixture fixture;
        seedReferenceRows(fixture);
        QVERIFY(reloadReference(fixture));
        AdminDataView view(&fixture.container());
        QCOMPARE(view.page(), AdminDataView::Page::screen);
        ReferenceTabFrame* types = view.frame(AdminDataView::typesTab);
        QCOMPARE(types->heading()->text(), QStringLiteral("TYPES : PERSON"));
        auto* table = qobject_cast<QTableWidget*>(types->body());
        QVERIFY(table);
        // Of the six seeded types only number 1 is left: 2 is deleted, 3 is shared, 4 belongs to
        // tenant 8, and 5 and 6 are for other resources.
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("Client"));
        AdminProviders* admin = fixture.container().administration();
        admin->adminShowGlobalDataProvider()->setState(true);
        admin->adminShowDeletedDataProvider()->setState(true);
        // The body is asked for again after the switches change, so the check holds whether the
        // frame refills its table or replaces it. Nothing waits in between: the view must have
        // followed the providers by the time body() returns.
        table = qobject_cast<QTableWidget*>(types->body());
        QStringList names;
        for (int row = 0; row < table->rowCount(); ++row)
            names.append(table->item(row, 0)->text());
        // The shared row joins; tenant 8's row is never listed.
        QVERIFY(names.contains(QStringLiteral("Partagé")));
        QVERIFY(names.contains(QStringLiteral("Client")));
        QVERIFY(!names.contains(QStringLiteral("Autre client")));
        // The resource is one selection for the whole screen: changing it must move the heading of
        // the categories tab and the selector of the statuses tab alike, though neither is the tab
        // being looked at.
        admin->adminSelectedResourceProvider()->setState(QStringLiteral("local"));
        QCOMPARE(view.frame(AdminDataView::categoriesTab)->heading()->text(),
            QStringLiteral("CATÉGORIES : LOCAL"));
        QCOMPARE(view.frame(AdminDataView::statusesTab)->resourceSelector()->currentData(),
            QVariant(QStringLiteral("local")));
        // Puts the switches and the resource back to the values the case started from.
        admin->adminShowGlobalDataProvider()->setState(false);
        admin->adminShowDeletedDataProvider()->setState(false);
        admin->adminSelectedResourceProvider()->setState(QStringLiteral("person"));
    }

    // The alias can be typed while the row has none, whether the row is new or already stored, and
    // is locked once one is saved. The trailing space in "Modifier TYPE " is part of the expected
    // title: a live row has nothing where a deleted one shows "(Supprimé)".
    void aliasIsTypedOnce_data()
    {
        QTest::addColumn<int>("typeId"); // 0: a new type
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("title");
        QTest::newRow("new type") << 0 << true << "Nouveau TYPE";
        QTest::newRow("type without alias") << 1 << true << "Modifier TYPE ";
        QTest::newRow("deleted type with alias") << 2 << false << "Modifier TYPE (Supprimé)";
    }

    void aliasIsTypedOnce()
    {
        QFETCH(int, typeId);
        QFETCH(bool, enabled);
        QFETCH(QString, title);
        AdminFixture fixture;
        seedReferenceRows(fixture);
        // Left empty for typeId 0, which is what makes the editor open as a new type.
        std::optional<AdminDataRules::NamedRow> row;
        if (typeId)
            row = Type::fromJson(*fixture.storedRow("public.type", typeId));
        // The row is handed to the editor directly, so this case needs no reload of the reference
        // bundle.
        NamedItemEditorDialog editor(&fixture.container(), row, QStringLiteral("public.type"));
        QCOMPARE(editor.aliasField()->lineEdit()->isEnabled(), enabled);
        QCOMPARE(editor.windowTitle(), title);
    }

    // An editor is unsaved work once a field is changed, until it closes.
    void anEditorIsUnsavedOnceAFieldChanges()
    {
        AdminFixture fixture;
        NamedItemEditorDialog editor(
            &fixture.container(), std::nullopt, QStringLiteral("public.type"));
        editor.show();
        UnsavedWorkList* work = fixture.container().unsavedWork();
        // Opening the editor alone must not register it; the entry appears only with the text
        // change that follows.
        QVERIFY(work->unsavedNames().isEmpty());
        editor.nameFrField()->setText(QStringLiteral("Cabine"));
        QCOMPARE(work->unsavedNames(),
            QStringList { QStringLiteral("la fenêtre « ") + editor.windowTitle() + " »" });
        // The answer has to be queued before reject(), because closing with a changed field asks
        // for confirmation first.
        fixture.env().dialogs().queueConfirmation(true);
        editor.reject();
        // The question is answered asynchronously, so the dialog may still be visible when
        // reject() returns.
        QTRY_VERIFY(!editor.isVisible());
        QVERIFY(work->unsavedNames().isEmpty());
    }

    // Takes a new type all the way round: from the dialog to the stored row, then back through the
    // reloaded bundle that other editors draw their choices from.
    void typeSaveReachesTheBundle()
    {
        AdminFixture fixture;
        seedReferenceRows(fixture);
        QVERIFY(reloadReference(fixture));
        AdminDataView view(&fixture.container());
        // Set before the dialog opens, since the new type takes its resource from the screen's
        // selection; the stored row is expected to say "local" although the dialog is never told
        // so.
        fixture.container().administration()->adminSelectedResourceProvider()->setState(
            QStringLiteral("local"));
        saveDataEditor<NamedItemEditorDialog>(
            fixture, [&view] { return view._showEditorDialog(std::nullopt, "public.type"); },
            [](NamedItemEditorDialog* editor) {
                editor->nameFrField()->setText(QStringLiteral("Cabine"));
                editor->colorField()->setPicked(QColor(0x00, 0xBC, 0xD4));
            });
        const Json stored = referenceRowNamed(fixture, "public.type", "name_fr", "Cabine");
        COMPARE_JSON(stored.at("resource"), "local");
        // The colour is stored as a hash and six capital hex digits: 0x00, 0xBC, 0xD4 becomes
        // "#00BCD4". The English name, never touched, is stored as an empty string and not as
        // null.
        COMPARE_JSON(stored.at("color"), "#00BCD4");
        COMPARE_JSON(stored.at("is_deleted"), 0);
        COMPARE_JSON(stored.at("name_en"), "");
        QCOMPARE(fixture.env().toasts().messages(ToasterColor::green),
            QStringList { QStringLiteral("TYPE enregistré") });
        // The bundle reloads: the room editor offers the new type.
        ReferenceDataNotifier* reference
            = fixture.container().records()->referenceDataNotifierProvider();
        // The reload ends some time after the save, so the bundle is polled. It is tested for
        // presence first, because the state can be without one while loading.
        QVERIFY(QTest::qWaitFor(
            [reference] {
                const auto& bundle = reference->state().bundle;
                return bundle
                    && std::any_of(bundle->lstTypes.cbegin(), bundle->lstTypes.cend(),
                        [](const Type& type) { return type.nameFr == QStringLiteral("Cabine"); });
            },
            TestWaits::receiptMs));
        fixture.container().administration()->adminSelectedResourceProvider()->setState(
            QStringLiteral("person"));
    }

    // Deleting is a save: a reduced row with the deleted flag set goes out, and the stored row
    // stays in its table.
    void deletionSendsTheReferenceForm()
    {
        AdminFixture fixture;
        seedReferenceRows(fixture);
        QVERIFY(reloadReference(fixture));
        AdminDataView view(&fixture.container());
        // Queued ahead of the call, as _handleDelete asks before it sends anything.
        fixture.env().dialogs().queueConfirmation(true);
        const Type client = Type::fromJson(*fixture.storedRow("public.type", 1));
        awaitTask(view._handleDelete(client.toJson(), QStringLiteral("public.type")));
        QCOMPARE(fixture.env().dialogs().confirmations().last().message,
            QStringLiteral(
                "Voulez-vous supprimer ce TYPE ? Cela peut affecter les données liées."));
        const Json sent = fixture.lastSavedObject();
        QStringList keys;
        for (const auto& item : sent.items())
            keys.append(QString::fromStdString(item.key()));
        // The comparison covers order as well as content, so it also relies on Json keeping keys
        // in insertion order; a sorted object would start with "color". Columns outside this form,
        // such as the resource, are not sent.
        QCOMPARE(
            keys, QStringList({ "id", "id_client", "name", "color", "is_deleted", "update_date" }));
        COMPARE_JSON(fixture.storedRow("public.type", 1)->at("is_deleted"), 1);
        QCOMPARE(fixture.env().toasts().messages(ToasterColor::green),
            QStringList { QStringLiteral("TYPE supprimé") });
    }

    // Offering a category itself or one of its descendants as its parent would let the tree close
    // into a loop. The data is the chain 1 > 2 > 3 > 7 with 4 standing alone, plus 5, which is
    // deleted, and 6, which belongs to another resource; those two are never offered.
    void parentsLeaveOutDescendants()
    {
        QList<Category> all;
        // Naming std::tuple on the first entry fixes the element type of the list; the other
        // entries are plain braces converted to it.
        for (const auto& [id, parent, resource, deleted] : { std::tuple { 1, 0, "person", 0 },
                 { 2, 1, "person", 0 }, { 3, 2, "person", 0 }, { 4, 0, "person", 0 },
                 { 5, 0, "person", 1 }, { 6, 0, "form", 0 }, { 7, 3, "person", 0 } }) {
            Category category;
            category.id = id;
            category.idParent = parent;
            category.resource = QString::fromLatin1(resource);
            category.isDeleted = deleted;
            all.append(category);
        }
        const auto ids = [&all](std::optional<int> edited) {
            QList<int> found;
            for (const Category& category :
                AdminDataRules::parentCandidates(all, QStringLiteral("person"), edited))
                found.append(*category.id);
            return found;
        };
        QCOMPARE(ids(std::nullopt), QList<int>({ 1, 2, 3, 4, 7 }));
        // Editing 2 removes 2, its child 3 and its grandchild 7, which leaves 1 and 4. The walk
        // must therefore go deeper than direct children.
        QCOMPARE(ids(2), QList<int>({ 1, 4 }));
        QCOMPARE(ids(1), QList<int>({ 4 }));
        // A leaf loses only itself; its ancestors, its present parent 3 among them, stay
        // available.
        QCOMPARE(ids(7), QList<int>({ 1, 2, 3, 4 }));
    }

    // Two values the dialog must treat in opposite ways: a parent it cannot display is kept on
    // save, while a picture the user removes is really cleared.
    void categoryEditorKeepsAnUnknownParentAndDropsARemovedPicture()
    {
        AdminFixture fixture;
        seedReferenceRows(fixture);
        testserver::RowStore& store = fixture.server().store();
        // A category under a deleted parent, which the list does not offer.
        store.insert("public.category",
            referenceFixtureRow(6, AdminFixture::tenant,
                { { "name", "Orpheline" }, { "resource", "person" }, { "id_parent", 5 },
                    { "byte_photos", QByteArray("img").toBase64().toStdString() } }));
        QVERIFY(reloadReference(fixture));
        AdminDataView view(&fixture.container());
        const Category orphan = Category::fromJson(*fixture.storedRow("public.category", 6));
        saveDataEditor<CategoryEditorDialog>(
            fixture, [&view, orphan] { return view._showEditorDialogForCategory(orphan); },
            [](CategoryEditorDialog* editor) {
                // Parent 5 is deleted and so missing from the choices, which leaves the box
                // without a selection. A failing QVERIFY in this lambda leaves only the lambda, so
                // the save still runs afterwards.
                QVERIFY(!editor->parentBox()->selectedValue().isValid());
                // The button shows only because the row carries a picture. isVisibleTo asks about
                // the button relative to the dialog, whatever the dialog's own visibility.
                QVERIFY(editor->removeButton()->isVisibleTo(editor));
                editor->removeButton()->click();
            });
        const Json stored = *fixture.storedRow("public.category", 6);
        // The empty parent box must not be saved as "no parent", which would move the category to
        // the root.
        COMPARE_JSON(stored.at("id_parent"), 5);
        QVERIFY(stored.at("byte_photos").is_null());
        COMPARE_JSON(stored.at("resource"), "person");
        QCOMPARE(fixture.env().toasts().messages(ToasterColor::green),
            QStringList { QStringLiteral("Catégorie enregistrée") });
    }

    // At most one site should be the default, so the switch is free only for the site that already
    // is the default, or when no site is. A deleted default still blocks the others, since
    // restoring it would otherwise give two.
    void defaultSiteSwitch_data()
    {
        QTest::addColumn<int>("editedSite"); // 0: a new site
        QTest::addColumn<int>("defaultSite"); // 0: none
        QTest::addColumn<bool>("defaultDeleted");
        QTest::addColumn<bool>("free");
        QTest::newRow("another site is the default") << 2 << 1 << false << false;
        QTest::newRow("a new site, one default") << 0 << 1 << false << false;
        QTest::newRow("the default site itself") << 1 << 1 << false << true;
        QTest::newRow("no default at all") << 2 << 0 << false << true;
        QTest::newRow("a new site, no default") << 0 << 0 << false << true;
        QTest::newRow("a deleted default still counts") << 2 << 1 << true << false;
    }

    void defaultSiteSwitch()
    {
        QFETCH(int, editedSite);
        QFETCH(int, defaultSite);
        QFETCH(bool, defaultDeleted);
        QFETCH(bool, free);
        QList<Site> sites;
        // Always builds sites 1 and 2. A defaultSite of 0 matches neither id, so no site gets the
        // flag.
        for (int id : { 1, 2 }) {
            Site site;
            site.id = id;
            site.isDeleted = id == defaultSite && defaultDeleted ? 1 : 0;
            site.isDefault = id == defaultSite ? 1 : 0;
            sites.append(site);
        }
        // Ids start at 1 and list positions at 0, hence the shift: editedSite 2 takes sites[1].
        // Zero gives an empty optional, meaning a new site.
        const std::optional<Site> edited
            = editedSite ? std::optional<Site>(sites[editedSite - 1]) : std::nullopt;
        QCOMPARE(AdminDataRules::defaultSwitchFree(sites, edited), free);
    }

    // Only the name is typed, so everything else in the stored row shows what a new site receives
    // by default.
    void newSiteOpensWithItsDefaultsAndSavesToTheStore()
    {
        AdminFixture fixture;
        seedReferenceRows(fixture);
        QVERIFY(reloadReference(fixture));
        AdminDataView view(&fixture.container());
        saveDataEditor<SiteEditorDialog>(
            fixture, [&view] { return view._showEditorDialogForSite(std::nullopt); },
            [](SiteEditorDialog* editor) {
                QCOMPARE(editor->windowTitle(), QStringLiteral("Nouveau Site"));
                QCOMPARE(editor->field(QStringLiteral("Pays"))->text(), QStringLiteral("Canada"));
                QVERIFY(editor->rdvBox()->isChecked());
                QVERIFY(!editor->defaultSwitch()->isChecked());
                // Locked because the seeded site "Principal" already is the default, which is also
                // why is_default is stored as 0 below.
                QVERIFY(!editor->defaultSwitch()->isEnabled());
                // Only the site types are offered.
                QCOMPARE(editor->typeBox()->comboBox()->count(), 1);
                editor->field(QStringLiteral("Nom du Site"))->setText(QStringLiteral("Gare"));
            });
        const Json stored = referenceRowNamed(fixture, "location.site", "name", "Gare");
        COMPARE_JSON(stored.at("country"), "Canada");
        COMPARE_JSON(stored.at("is_rdv"), 1);
        COMPARE_JSON(stored.at("is_default"), 0);
        // A type is offered but none is preselected, so an untouched box is stored as null.
        QVERIFY(stored.at("id_type").is_null());
        COMPARE_JSON(stored.at("color"), "#FFFFFF");
    }

    // Deleted rows come back from the server: listed while "Supprimés" is on, restored by saving
    // their editor, and never offered elsewhere.
    void deletedRowsAreListedRestoredAndNotOffered()
    {
        AdminFixture fixture;
        seedReferenceRows(fixture);
        testserver::RowStore& store = fixture.server().store();
        const int own = AdminFixture::tenant;
        // Added before the reload, so that the server has deleted rows to send along with the live
        // ones.
        store.insert("location.site",
            referenceFixtureRow(3, own, { { "name", "Fermé" }, { "is_deleted", 1 } }));
        store.insert("location.local",
            referenceFixtureRow(
                3, own, { { "name", "Salle C" }, { "id_site", 1 }, { "is_deleted", 1 } }));
        QVERIFY(reloadReference(fixture));
        ReferenceDataNotifier* reference
            = fixture.container().records()->referenceDataNotifierProvider();
        const auto siteNames = [](const QList<ChoiceBox::Item>& items) {
            QStringList names;
            for (const ChoiceBox::Item& item : items)
                names.append(item.text);
            return names;
        };
        // Compared as a whole list, so the order and the absence of "Fermé" are both checked.
        QCOMPARE(
            siteNames(ContactChoices::sites(reference)), QStringList({ "Principal", "Annexe" }));
        QVERIFY(!siteNames(ContactChoices::locals(reference)).contains(QStringLiteral("Salle C")));
        // The bundle in general use must already be free of deleted types, although "Ancien" was
        // seeded; the administration screen is what shows them.
        const ReferenceData& inUse = *reference->state().bundle;
        QVERIFY(std::none_of(inUse.lstTypes.cbegin(), inUse.lstTypes.cend(),
            [](const Type& type) { return type.isDeleted.value_or(0) != 0; }));

        AdminDataView view(&fixture.container());
        AdminProviders* admin = fixture.container().administration();
        admin->adminShowDeletedDataProvider()->setState(true);
        // Gives the names on the cards of one tab, or an empty list when its body is not a card
        // grid. It reads the frame anew at each call, so it can be used after the switches change.
        const auto cardNames = [&view](AdminDataView::Tab tab) {
            QStringList names;
            auto* grid = qobject_cast<AdminCardGrid*>(view.frame(tab)->body());
            for (QWidget* card : grid ? grid->cards() : QList<QWidget*>())
                names.append(static_cast<AdminCard*>(card)->nameLabel()->text());
            return names;
        };
        QVERIFY(cardNames(AdminDataView::sitesTab).contains(QStringLiteral("Fermé")));
        QVERIFY(cardNames(AdminDataView::roomsTab).contains(QStringLiteral("Salle C")));
        auto* types = qobject_cast<QTableWidget*>(view.frame(AdminDataView::typesTab)->body());
        QStringList typeNames;
        for (int row = 0; row < types->rowCount(); ++row)
            typeNames.append(types->item(row, 0)->text());
        QVERIFY(typeNames.contains(QStringLiteral("Ancien")));

        const Site closed = Site::fromJson(*fixture.storedRow("location.site", 3));
        // The editor's fields are left as they are: saving a deleted site is by itself enough to
        // bring it back with is_deleted 0.
        saveDataEditor<SiteEditorDialog>(
            fixture, [&view, closed] { return view._showEditorDialogForSite(closed); },
            [](SiteEditorDialog* editor) {
                QCOMPARE(editor->windowTitle(), QStringLiteral("Modifier Site (Supprimé)"));
            });
        COMPARE_JSON(fixture.storedRow("location.site", 3)->at("is_deleted"), 0);
        // The restored site is offered again only once the bundle has reloaded, which happens
        // after the save has ended.
        QVERIFY(QTest::qWaitFor(
            [reference, &siteNames] {
                return siteNames(ContactChoices::sites(reference))
                    .contains(QStringLiteral("Fermé"));
            },
            TestWaits::receiptMs));
        admin->adminShowDeletedDataProvider()->setState(false);
    }

    // Text that is not a number falls back to 1 for the capacity and 0 for the alert threshold,
    // and an empty field does the same. A typed "0" is a real value and is kept, so the fallback
    // must depend on whether the text can be read and not on the result being zero.
    void roomCapacityIsReadAsAWholeNumber_data()
    {
        QTest::addColumn<QString>("capacity");
        QTest::addColumn<QString>("threshold");
        QTest::addColumn<int>("maxQuantity");
        QTest::addColumn<int>("alertQuantity");
        QTest::newRow("as typed") << "12"
                                  << "3" << 12 << 3;
        QTest::newRow("empty fields") << ""
                                      << "" << 1 << 0;
        QTest::newRow("not numbers") << "beaucoup"
                                     << "?" << 1 << 0;
        QTest::newRow("zero kept") << "0"
                                   << "0" << 0 << 0;
    }

    void roomCapacityIsReadAsAWholeNumber()
    {
        QFETCH(QString, capacity);
        QFETCH(QString, threshold);
        QFETCH(int, maxQuantity);
        QFETCH(int, alertQuantity);
        AdminDataRules::LocalFields room;
        room.capacity = capacity;
        room.alertThreshold = threshold;
        // No existing room is passed, so the map describes a new one. The 2 is the site, which
        // comes back as id_site, and the type left unset in the fields comes back as null.
        const Json map = AdminDataRules::localSaveMap(
            std::nullopt, 2, room, 7, 1, QDateTime::currentDateTime());
        COMPARE_JSON(map.at("max_quantity"), maxQuantity);
        COMPARE_JSON(map.at("alert_quantity"), alertQuantity);
        COMPARE_JSON(map.at("id_site"), 2);
        QVERIFY(map.at("id_type").is_null());
    }

    // The room's site is never chosen in the dialog: it comes from the site selector of the tab,
    // which starts on the first site.
    void newRoomGoesToTheFirstSite()
    {
        AdminFixture fixture;
        seedReferenceRows(fixture);
        QVERIFY(reloadReference(fixture));
        AdminDataView view(&fixture.container());
        ReferenceTabFrame* rooms = view.frame(AdminDataView::roomsTab);
        // The shared room of the first site is never listed; a capacity of 0 is not shown.
        auto* grid = qobject_cast<AdminCardGrid*>(rooms->body());
        QVERIFY(grid);
        QCOMPARE(grid->cards().size(), 1);
        QCOMPARE(static_cast<LocalCard*>(grid->cards().first())->capacityText(), QString());
        QCOMPARE(view.siteSelector()->currentText(), QStringLiteral("Principal"));
        saveDataEditor<LocalEditorDialog>(
            fixture,
            [rooms]() -> QCoro::Task<> {
                // The editor opens on its own; the case waits for its save below.
                rooms->addButton()->click();
                // The task ends right after the click, so saveDataEditor can return before the
                // dialog has been filled and saved. That is why the stored row is polled
                // afterwards.
                co_return;
            },
            [](LocalEditorDialog* editor) {
                QCOMPARE(editor->capacityField()->text(), QStringLiteral("1"));
                QCOMPARE(editor->alertField()->text(), QStringLiteral("0"));
                QCOMPARE(editor->colorField()->text(), QStringLiteral("#00BCD4"));
                QVERIFY(editor->rdvSwitch()->isChecked());
                editor->nameField()->setText(QStringLiteral("Salle B"));
                // Clearing the capacity must store 1, the fallback for an empty field, and not 0
                // or null.
                editor->capacityField()->setText(QString());
            });
        QVERIFY(QTest::qWaitFor(
            [&fixture] {
                return !referenceRowNamed(fixture, "location.local", "name", "Salle B").is_null();
            },
            TestWaits::receiptMs));
        const Json stored = referenceRowNamed(fixture, "location.local", "name", "Salle B");
        COMPARE_JSON(stored.at("id_site"), 1);
        COMPARE_JSON(stored.at("max_quantity"), 1);
        COMPARE_JSON(stored.at("is_rdv"), 1);
    }

    // Cards are built in batches as they are needed. The case goes through the three moments that
    // matter: the first display, growth by scrolling and by keyboard focus, and the use of a card
    // that did not exist at first.
    void sitesGridBuildsItsCardsAsItIsScrolledAndStillSaves()
    {
        AdminFixture fixture;
        testserver::RowStore& store = fixture.server().store();
        // As many as the server's reference bundle carries.
        constexpr int siteCount = 1000;
        for (int id = 1; id <= siteCount; ++id) {
            store.insert("location.site",
                referenceFixtureRow(
                    id, AdminFixture::tenant, { { "name", "Site " + std::to_string(id) } }));
        }
        QVERIFY(reloadReference(fixture));
        AdminDataView view(&fixture.container());
        view.resize(1200, 900);
        // The tab is chosen before the window is shown and given a fixed size, because the number
        // of cards built depends on what is visible.
        view.tabs()->setCurrentIndex(AdminDataView::sitesTab);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* grid = qobject_cast<AdminCardGrid*>(view.frame(AdminDataView::sitesTab)->body());
        QVERIFY(grid);
        QTest::qWait(50);
        // Kept as the baseline for growth. The grid must still know all 1000 rows through
        // rowCount() while having built no more than one batch of cards.
        const qsizetype first = grid->cards().size();
        QVERIFY(first > 0);
        QVERIFY(first <= AdminCardGrid::batchSize);
        QCOMPARE(grid->rowCount(), siteCount);

        // This maximum reflects only the cards built so far, so going to the end asks for more
        // cards but not for all of them.
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        QTRY_VERIFY(grid->cards().size() > first);
        const qsizetype scrolled = grid->cards().size();
        // Rows must be left over here, or the keyboard step below would have no next batch to
        // reach.
        QVERIFY(scrolled < siteCount);
        // Tab from the last card built walks on into the next batch.
        view.activateWindow();
        // Focus moves between widgets only in the active window, so the keyboard part waits for
        // activation.
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QWidget* last = grid->cards().last();
        QToolButton* lastEdit = static_cast<AdminCard*>(last)->action(QStringLiteral("Modifier"));
        QVERIFY(lastEdit);
        // Giving focus to a button on the last card is enough to have the next batch built, before
        // any key is pressed; without it Tab would have nowhere to go.
        lastEdit->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(grid->cards().size() > scrolled);
        // The new cards show once the events are handled.
        QTest::qWait(50);
        // The focused card may hold further controls after "Modifier", so Tab is pressed until
        // focus leaves it, three times at most.
        for (int press = 0; press < 3 && last->isAncestorOf(QApplication::focusWidget()); ++press)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The old count is the index of the first new card: with 40 cards built before, they hold
        // positions 0 to 39 and the new batch starts at 40. Focus must land exactly there and skip
        // none.
        QVERIFY(grid->cards().at(scrolled)->isAncestorOf(QApplication::focusWidget()));

        // A card of a later batch still opens its site's editor and saves it.
        auto* later = static_cast<AdminCard*>(grid->cards().last());
        // Copied before the save, since the reload that follows may replace the card it is read
        // from.
        const QString name = later->nameLabel()->text();
        saveDataEditor<SiteEditorDialog>(
            fixture,
            [later]() -> QCoro::Task<> {
                // The signal is emitted directly, so this step does not depend on the card being
                // scrolled into view.
                emit later->editRequested();
                co_return;
            },
            [](SiteEditorDialog* editor) {
                editor->field(QStringLiteral("Nom du Site"))->setText(QStringLiteral("Renommé"));
            });
        QVERIFY(QTest::qWaitFor(
            [&fixture] {
                return !referenceRowNamed(fixture, "location.site", "name", "Renommé").is_null();
            },
            TestWaits::receiptMs));
        // The old name must be gone as well, which shows that the row was updated and not saved as
        // a second site.
        QVERIFY(referenceRowNamed(fixture, "location.site", "name", name.toStdString()).is_null());
    }

    // Nothing is seeded, so the bundle loads without sites. A room needs a site, and the tab
    // therefore hides its header and offers a button leading to the sites tab.
    void roomsTabWithoutSitesPointsToTheSites()
    {
        AdminFixture fixture;
        QVERIFY(reloadReference(fixture));
        AdminDataView view(&fixture.container());
        ReferenceTabFrame* rooms = view.frame(AdminDataView::roomsTab);
        // The view is never shown here, so isVisible() would be false for any widget; isVisibleTo
        // reports whether the header itself was hidden.
        QVERIFY(!rooms->header()->isVisibleTo(rooms));
        QPushButton* go = nullptr;
        for (QPushButton* button : rooms->body()->findChildren<QPushButton*>()) {
            if (button->text() == QLatin1String("Aller aux Sites"))
                go = button;
        }
        QVERIFY(go);
        go->click();
        QCOMPARE(view.tabs()->currentIndex(), int(AdminDataView::sitesTab));
        // Switching tabs from code is not remembered as a tap.
        QCOMPARE(fixture.container().administration()->adminActiveTabIndexProvider()->state(), 0);
    }

    // One row for each table edited on the screen, so the right is checked on every one of them
    // separately.
    void screenAndWritesNeedTheAdministrationRight_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("types") << "public.type";
        QTest::newRow("statuses") << "public.status";
        QTest::newRow("categories") << "public.category";
        QTest::newRow("sites") << "location.site";
        QTest::newRow("rooms") << "location.local";
    }

    void screenAndWritesNeedTheAdministrationRight()
    {
        QFETCH(QString, table);
        {
            // Role 2 is refused twice over: the view shows its refusal, and the server answers 403
            // to a save that goes round the view. The inner block ends this fixture before the
            // administrator's is built.
            AdminFixture professional(2);
            AdminDataView refused(&professional.container());
            QVERIFY(refused.isRefused());
            QCOMPARE(
                professional.rawSave(table.toStdString(), { { "id", 0 }, { "name", "x" } }), 403);
            // No rows were seeded, so an empty table proves that the refused save left nothing
            // behind.
            QVERIFY(professional.server()
                        .store()
                        .list(table.toStdString(), std::nullopt, {}, std::nullopt)
                        .empty());
        }
        AdminFixture administrator;
        // The very same request succeeds for the default fixture, so the 403 above comes from the
        // role and not from the content sent.
        QCOMPARE(administrator.rawSave(table.toStdString(), { { "id", 0 }, { "name", "x" } }), 200);
    }
};

// The class with Q_OBJECT is declared in a source file, so the moc output has to be included here,
// after its definition.
AUMIRA_TEST(TestAdminData)
#include "tst_admin_data.moc"
