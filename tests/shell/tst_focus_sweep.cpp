#include "focus_walk.h"
#include "generous_waits.h"
#include "look_contrast.h"
#include "main_window_fixture.h"
#include "scripted_dialog_opener.h"
#include "scripted_dialog_presenter.h"
#include "test_registry.h"

#include "config/themes/visual_theme.h"
#include "data/models/bill.h"
#include "data/models/case.h"
#include "data/models/company.h"
#include "data/models/contact.h"
#include "data/models/item.h"
#include "data/models/item_resource.h"
#include "data/models/period.h"
#include "data/models/readable_ink.h"
#include "data/models/reminder.h"
#include "data/providers/app_container.h"
#include "data/providers/bill_editor_source.h"
#include "data/providers/record_providers.h"
#include "data/providers/right_sidebar_collapsed.h"
#include "data/providers/sidebar_providers.h"
#include "data/providers/tab_notifier.h"
#include "data/providers/theme_notifier.h"
#include "data/services/entity_api_service.h"
#include "presentation/kit/editor_keys.h"
#include "presentation/kit/focus_mark.h"
#include "presentation/kit/keyboard_rules.h"
#include "presentation/pages/admin/category_editor_dialog.h"
#include "presentation/pages/admin/day_type_editor_dialog.h"
#include "presentation/pages/admin/local_editor_dialog.h"
#include "presentation/pages/admin/named_item_editor_dialog.h"
#include "presentation/pages/admin/period_type_editor_dialog.h"
#include "presentation/pages/admin/role_editor_dialog.h"
#include "presentation/pages/admin/site_editor_dialog.h"
#include "presentation/pages/admin/user_editor_dialog.h"
#include "presentation/pages/record/record_detail_view.h"
#include "presentation/pages/record/record_view_spec.h"
#include "presentation/pages/settings/setting_value_dialog.h"
#include "presentation/widgets/agenda/period_settings_dialog.h"
#include "presentation/widgets/agenda/rdv_creation_dialog/quick_contact_edit_dialog.h"
#include "presentation/widgets/agenda/rdv_creation_dialog/rdv_creation_dialog.h"
#include "presentation/widgets/home_app_bar.h"
#include "presentation/widgets/home_drawer.h"
#include "presentation/widgets/left_sidebar/date_range_dialog.h"
#include "presentation/widgets/left_sidebar/reminder_editor_dialog.h"
#include "presentation/widgets/main_content_area.h"
#include "presentation/widgets/quick_add/product_picker_dialog.h"
#include "presentation/widgets/quick_add/quick_entity_add_dialog.h"
#include "presentation/widgets/quick_add/quick_extra_info_dialog.h"
#include "presentation/widgets/record/section_list_card.h"
#include "presentation/widgets/record_tabs/billing/bill_edit_dialog.h"
#include "presentation/widgets/record_tabs/billing/bill_line_dialog.h"
#include "presentation/widgets/record_tabs/cases/case_history_editor_dialog.h"
#include "presentation/widgets/record_tabs/cases/template_name_dialog.h"
#include "presentation/widgets/shared/form_info_dialog.h"
#include "presentation/widgets/tab_button.h"
#include "utils/helper.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QDateTime>
#include <QDialog>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {
// What a row of the sweep opens: a module of the drawer, a sub-tab of a record view, a dialog.
enum class Screen { module, record, dialog };
enum class Dialog {
    none,
    reminderEditor,
    noteEditor,
    contactQuickAdd,
    companyQuickAdd,
    productQuickAdd,
    quickExtraInfo,
    productPicker,
    billEditor,
    billLine,
    appointment,
    formInfo,
    categoryEditor,
    dayTypeEditor,
    roomEditor,
    namedItemEditor,
    periodTypeEditor,
    roleEditor,
    siteEditor,
    userEditor,
    quickContactEditor,
    settingValue,
    periodSettings,
    reminderDays,
    noteTemplateName
};

// What the pickers' searches type: every kind of record that a picker lists has one whose name
// holds it (seedRowsOfEveryKind).
const QString searchedText = QStringLiteral("abcd");

// Three notes and three documents of the contact, so that its lists have rows to focus and to
// lay out.
void seedContactRows(testserver::TestServer& server, int contactId)
{
    const std::string moment = QDateTime::currentDateTime()
                                   .addDays(-2)
                                   .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                   .toStdString();
    for (int id = 1; id <= 3; ++id) {
        const testserver::Json owned { { "id_client", MainWindowFixture::tenant },
            { "is_deleted", 0 }, { "create_date", moment }, { "update_date", moment },
            { "userid_create", MainWindowFixture::userId }, { "resource", "person" },
            { "id_resource", contactId } };
        testserver::Json note = owned;
        note.update({ { "id", id }, { "name", "Suivi " + std::to_string(id) },
            { "description", "Suivi du genou" }, { "state", "open" }, { "priority", "normal" } });
        server.store().insert("public.case", note);
        testserver::Json document = owned;
        document.update({ { "id", id }, { "name", "Ordonnance " + std::to_string(id) },
            { "path", "ordonnance.txt" } });
        server.store().insert("public.document", document);
    }
}

// Rows in every table that the screens list and the pickers search: the records opened by the
// sweep, a person, a company, a product and an account whose names hold searchedText, and
// reference rows of every table of the administration (types, statuses, categories, sites,
// rooms).
void seedRowsOfEveryKind(testserver::TestServer& server)
{
    testserver::RowStore& store = server.store();
    const auto row = [](int id, testserver::Json keys) {
        keys.update(
            { { "id", id }, { "id_client", MainWindowFixture::tenant }, { "is_deleted", 0 } });
        return keys;
    };
    store.insert("person.contact", row(12, { { "lastname", "Martin" } }));
    store.insert(
        "person.contact", row(21, { { "firstname", "Lise" }, { "lastname", "Abcdaire" } }));
    store.insert("person.company", row(14, { { "name", "Atelier Lumière" } }));
    store.insert("person.company", row(22, { { "name", "Abcd Conseil" } }));
    store.insert("product.item", row(16, { { "name", "Massage" }, { "price_unit_sell", 60 } }));
    store.insert("product.item", row(23, { { "name", "abcdef" }, { "price_unit_sell", 40 } }));
    store.insert("account.account",
        row(2, { { "account", "7020" }, { "description_fr", "Produits abcd" } }));
    for (const char* table : { "public.type", "public.status" }) {
        store.insert(table,
            row(1, { { "resource", "person" }, { "name_fr", "Client" }, { "color", "#123456" } }));
        store.insert(table,
            row(2, { { "resource", "person" }, { "name_fr", "Ancien" }, { "color", "#654321" } }));
    }
    store.insert("public.type",
        row(3, { { "resource", "reminder" }, { "name_fr", "Rappel" }, { "color", "#123456" } }));
    store.insert("public.category",
        row(1, { { "resource", "person" }, { "name", "Racine" }, { "id_parent", 0 } }));
    store.insert("public.category",
        row(2, { { "resource", "person" }, { "name", "Enfant" }, { "id_parent", 1 } }));
    store.insert("location.site", row(1, { { "name", "Principal" }, { "is_default", 1 } }));
    store.insert("location.local", row(1, { { "name", "Salle A" }, { "id_site", 1 } }));
}

// The panes of `root` that are too cramped at the window's size: a list of three rows or more
// that shows fewer, a box that scrolls fewer than about three lines of text.
QStringList crampedPanes(QWidget* root)
{
    QStringList cramped;
    for (QAbstractScrollArea* area : root->findChildren<QAbstractScrollArea*>()) {
        if (!area->isVisible() || FocusWalk::shownRect(area).isEmpty())
            continue;
        const int shownHeight = area->viewport()->height();
        const auto* list = qobject_cast<QAbstractItemView*>(area);
        if (list && list->model() && list->model()->rowCount(list->rootIndex()) >= 3) {
            const int rows = 3 * std::max(1, list->sizeHintForRow(0));
            if (shownHeight < rows)
                cramped << FocusWalk::stopName(area)
                        + QStringLiteral(": %1 px for three rows of %2").arg(shownHeight).arg(rows);
        } else if (!list && area->verticalScrollBar()->isVisible()
            && area->verticalScrollBar()->maximum() > 0
            && shownHeight < 3 * 2 * area->fontMetrics().height()) {
            cramped << FocusWalk::stopName(area)
                    + QStringLiteral(": scrolls in %1 px").arg(shownHeight);
        }
    }
    return cramped;
}

bool insideScrolledPane(const QWidget* widget)
{
    for (const QWidget* each = widget->parentWidget(); each && !each->isWindow();
         each = each->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(each))
            return true;
    }
    return false;
}

// A dialog's Tab round follows its layout down to the buttons at its foot (the lowest buttons
// outside every scrolled pane): they are met one after the other, left to right, after everything
// above them.
QStringList footFaults(QWidget* dialog, const QList<QWidget*>& stops)
{
    const auto topOf
        = [dialog](const QWidget* widget) { return widget->mapTo(dialog, QPoint(0, 0)).y(); };
    QList<QWidget*> foot;
    for (QWidget* stop : stops) {
        if (insideScrolledPane(stop))
            continue;
        if (!foot.isEmpty() && topOf(stop) > topOf(foot.first()) + foot.first()->height() / 2)
            foot.clear();
        if (foot.isEmpty() || std::abs(topOf(stop) - topOf(foot.first())) <= stop->height() / 2)
            foot << stop;
    }
    const bool buttons = std::all_of(foot.cbegin(), foot.cend(),
        [](const QWidget* stop) { return qobject_cast<const QAbstractButton*>(stop); });
    QStringList faults;
    if (foot.isEmpty() || !buttons)
        return faults;
    // The round as it goes on from the foot: it may have begun on one of its buttons.
    QList<QWidget*> round = stops;
    for (qsizetype index = 0; index < stops.size(); ++index) {
        const qsizetype before = (index + stops.size() - 1) % stops.size();
        if (!foot.contains(stops.at(index)) && foot.contains(stops.at(before))) {
            round = stops.mid(index) + stops.mid(0, index);
            break;
        }
    }
    bool reached = false;
    QWidget* left = nullptr;
    for (QWidget* stop : round) {
        reached = reached || foot.contains(stop);
        if (reached && !foot.contains(stop))
            faults << FocusWalk::stopName(stop)
                    + QStringLiteral(": reached by Tab after the buttons at the foot");
        if (!foot.contains(stop))
            continue;
        // The foot is met from left to right, as it reads.
        if (left && stop->mapTo(dialog, QPoint(0, 0)).x() < left->mapTo(dialog, QPoint(0, 0)).x())
            faults << FocusWalk::stopName(stop) + QStringLiteral(": reached by Tab after ")
                    + FocusWalk::stopName(left) + QStringLiteral(", on its right");
        left = stop;
    }
    return faults;
}

std::shared_ptr<const Entity> recordOf(TabType type)
{
    if (type == TabType::company) {
        auto company = std::make_shared<Company>();
        company->id = 14;
        company->name = QStringLiteral("Atelier Lumière");
        return company;
    }
    if (type == TabType::product) {
        auto product = std::make_shared<Item>();
        product->id = 16;
        product->name = QStringLiteral("Massage");
        return product;
    }
    auto contact = std::make_shared<Contact>();
    contact->id = 12;
    contact->lastname = QStringLiteral("Martin");
    return contact;
}

// A new bill of contact 12 with one line, so that its lines table has cells to walk.
BillEditorInput billWithALine()
{
    auto contact = std::make_shared<Contact>();
    contact->id = 12;
    contact->lastname = QStringLiteral("Martin");
    Bill bill;
    bill.id = 0;
    bill.name = QStringLiteral("Séances");
    ItemResource line;
    line.itemName = QStringLiteral("Massage");
    line.description = QStringLiteral("Une heure");
    line.quantity = 2;
    line.price = 60.0;
    line.taxe = 1;
    bill.lstItemResource = QList<ItemResource> { line };
    return BillEditorInput { contact, bill, 0, false, QStringLiteral("0") };
}

// The dialog `kind`, made as its screen makes it, over `page`.
std::unique_ptr<QDialog> makeDialog(
    Dialog kind, AppContainer* container, BillEditorSource* bills, QWidget* page)
{
    switch (kind) {
    case Dialog::none:
        return nullptr;
    case Dialog::reminderEditor: {
        Reminder reminder;
        reminder.resourceConcernedType = QStringLiteral("person");
        reminder.resourceLinkedType = QStringLiteral("company");
        return std::make_unique<ReminderEditorDialog>(container, reminder, page);
    }
    case Dialog::noteEditor:
        return std::make_unique<CaseHistoryEditorDialog>(container, CaseHistory(), Case(), page);
    case Dialog::contactQuickAdd:
        return std::make_unique<QuickEntityAddDialog>(container, SearchType::client, page);
    case Dialog::companyQuickAdd:
        return std::make_unique<QuickEntityAddDialog>(container, SearchType::company, page);
    case Dialog::productQuickAdd:
        return std::make_unique<QuickEntityAddDialog>(container, SearchType::product, page);
    case Dialog::quickExtraInfo:
        return std::make_unique<QuickExtraInfoDialog>(
            QList<std::pair<QString, QString>> { { QStringLiteral("tel"), QStringLiteral("Tél") } },
            QStringLiteral("ex_person"), MainWindowFixture::tenant, MainWindowFixture::userId,
            page);
    case Dialog::productPicker: {
        EntityApiService* entities = container->records()->entityApiServiceProvider();
        return std::make_unique<ProductPickerDialog>(
            [entities](QString text) {
                return entities->searchEntity(std::move(text), QStringLiteral("product"));
            },
            page);
    }
    case Dialog::billEditor:
        return std::make_unique<BillEditDialog>(container, bills, billWithALine(), page);
    case Dialog::billLine:
        return std::make_unique<BillLineDialog>(bills, page);
    case Dialog::appointment:
        return std::make_unique<RdvCreationDialog>(
            container, RdvDialogInputs { QDateTime::currentDateTime(), {}, {}, {}, 15, {} }, page);
    case Dialog::formInfo:
        return std::make_unique<FormInfoDialog>(
            FormInfo { QStringLiteral("Bilan"), QString(), QString(), true }, page);
    case Dialog::categoryEditor:
        return std::make_unique<CategoryEditorDialog>(
            container, std::nullopt, QStringLiteral("form"), QList<Category>(), page);
    case Dialog::dayTypeEditor:
        return std::make_unique<DayTypeEditorDialog>(container, std::nullopt, QList<User>(), page);
    case Dialog::roomEditor:
        return std::make_unique<LocalEditorDialog>(container, std::nullopt, 1, QList<Type>(), page);
    case Dialog::namedItemEditor:
        return std::make_unique<NamedItemEditorDialog>(
            container, std::nullopt, QStringLiteral("public.type"), page);
    case Dialog::periodTypeEditor:
        return std::make_unique<PeriodTypeEditorDialog>(container, std::nullopt, page);
    case Dialog::roleEditor:
        return std::make_unique<RoleEditorDialog>(
            container, std::nullopt, QList<ActionPermission>(), page);
    case Dialog::siteEditor:
        return std::make_unique<SiteEditorDialog>(
            container, std::nullopt, QList<Site>(), QList<Type>(), page);
    case Dialog::userEditor:
        return std::make_unique<UserEditorDialog>(container, std::nullopt, QList<Role>(), page);
    case Dialog::quickContactEditor: {
        Contact contact;
        contact.id = 12;
        contact.lastname = QStringLiteral("Martin");
        return std::make_unique<QuickContactEditDialog>(container, contact, page);
    }
    case Dialog::settingValue:
        return std::make_unique<SettingValueDialog>(
            QStringLiteral("30"), QStringLiteral("Jours"), page);
    case Dialog::periodSettings:
        return std::make_unique<PeriodSettingsDialog>(
            15, QStringLiteral("Pause"), Period(), QDateTime::currentDateTime(), container, page);
    case Dialog::reminderDays:
        return std::make_unique<DateRangeDialog>(QStringLiteral("30"), QStringLiteral("90"), page);
    case Dialog::noteTemplateName:
        return std::make_unique<TemplateNameDialog>(page);
    }
    return nullptr;
}
// The dialogs of the sweep, named, as their screens make them.
QList<std::pair<const char*, Dialog>> sweptDialogs()
{
    return { { "reminder editor", Dialog::reminderEditor }, { "note editor", Dialog::noteEditor },
        { "contact quick add", Dialog::contactQuickAdd },
        { "company quick add", Dialog::companyQuickAdd },
        { "product quick add", Dialog::productQuickAdd },
        { "quick add information", Dialog::quickExtraInfo },
        { "quick add product picker", Dialog::productPicker },
        { "bill editor", Dialog::billEditor }, { "bill line", Dialog::billLine },
        { "appointment", Dialog::appointment }, { "form information", Dialog::formInfo },
        { "category editor", Dialog::categoryEditor }, { "day type editor", Dialog::dayTypeEditor },
        { "room editor", Dialog::roomEditor }, { "type editor", Dialog::namedItemEditor },
        { "period type editor", Dialog::periodTypeEditor }, { "role editor", Dialog::roleEditor },
        { "site editor", Dialog::siteEditor }, { "user editor", Dialog::userEditor },
        { "appointment's contact editor", Dialog::quickContactEditor },
        { "setting value", Dialog::settingValue }, { "period settings", Dialog::periodSettings },
        { "reminder days", Dialog::reminderDays },
        { "note template name", Dialog::noteTemplateName } };
}

const std::pair<const char*, TabType> sweptRecords[] = { { "contact", TabType::client },
    { "company", TabType::company }, { "product", TabType::product } };

// The record view of `record`'s kind, opened on sub-tab `subTab`; null when it does not show.
RecordDetailView* openRecord(MainWindowFixture& fixture, TabType record, int subTab)
{
    HomePage& page = fixture.page();
    Helper::openTab(fixture.container(), recordOf(record));
    if (!QTest::qWaitFor(
            [&page] { return page.contentArea()->currentView(); }, TestWaits::receiptMs))
        return nullptr;
    auto* view = qobject_cast<RecordDetailView*>(page.contentArea()->currentView());
    if (!view || !QTest::qWaitFor([view] { return view->isVisible(); }, TestWaits::receiptMs))
        return nullptr;
    QTest::keyClick(view->button(subTab), Qt::Key_Return);
    if (!QTest::qWaitFor(
            [view, subTab] { return view->currentIndex() == subTab; }, TestWaits::receiptMs))
        return nullptr;
    return view;
}

// Shows `dialog` as the active window, the keyboard in it; false when it does not become active.
bool showActive(QDialog* dialog)
{
    dialog->show();
    dialog->activateWindow();
    return QTest::qWaitForWindowActive(dialog)
        && QTest::qWaitFor([dialog] { return dialog->isAncestorOf(QApplication::focusWidget()); },
            TestWaits::receiptMs);
}

// The keys of the pickers and of the editor in the dialog that `open` opens (null when it does
// not): an editor opened afresh with nothing typed (openingFaults), then opened again for its
// pickers and its typed work; a dialog that is no editor for its pickers alone.
QStringList keyFaults(const std::function<QDialog*()>& open, ScriptedDialogPresenter& questions,
    const std::function<int()>& writes)
{
    QDialog* dialog = open();
    if (!dialog)
        return { QStringLiteral("does not open") };
    if (!dialog->findChild<EditorKeys*>())
        return FocusWalk::pickerFaults(dialog, searchedText, writes);
    QStringList faults = FocusWalk::openingFaults(dialog, questions);
    dialog = open();
    if (!dialog)
        return faults << QStringLiteral("does not open again");
    faults << FocusWalk::pickerFaults(dialog, searchedText, writes);
    if (dialog->isVisible())
        faults << FocusWalk::typedWorkFaults(dialog, questions, writes);
    return faults;
}
} // namespace

// Every screen and dialog, in both looks, with rows in every table: every field's text reads at
// 4.5:1 on its face, every label's text as drawn and every icon at 3:1 on what lies under them;
// and from the keyboard, Tab and Shift+Tab go round every control, none keeps the focus (a table
// is left by Tab, its cells' buttons reached), each shows a focus mark that stands out from how it
// looks unfocused, Tab leaves every multi-line field with its text unchanged, Enter presses every
// button that Space presses, and a dialog's Tab round meets the buttons at its foot last. A screen
// with tabs is walked on each of them.
//
// Every picker and every editor of those dialogs, and every editor that a record's sections
// open: a choice made by Down and Enter in each picker keeps the dialog open and saves nothing;
// each editor opens on its first field, takes Ctrl+S, closes at once on Escape while nothing is
// typed, and with typed work asks before "Annuler" or Escape drops it.
class TestFocusSweep : public QObject
{
    Q_OBJECT

private slots:
    void everyStopShowsItsFocus_data();
    void everyStopShowsItsFocus();
    void everyPickerAndEditorTakesItsKeys_data();
    void everyPickerAndEditorTakesItsKeys();
};

void TestFocusSweep::everyStopShowsItsFocus_data()
{
    QTest::addColumn<AppTheme>("look");
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<AppTab>("module");
    QTest::addColumn<TabType>("record");
    QTest::addColumn<int>("subTab");
    QTest::addColumn<Dialog>("dialogKind");
    const QList<DrawerEntry> entries = HomeDrawer::entriesFor([](const QString&) { return true; });
    for (const auto& [lookName, look] :
        { std::pair { "dark", AppTheme::dark }, std::pair { "light", AppTheme::light } }) {
        for (const DrawerEntry& entry : entries) {
            if (entry.kind == DrawerEntry::Kind::tab)
                QTest::addRow("%s %s", lookName, qPrintable(entry.text))
                    << look << Screen::module << entry.tab << TabType::home << 0 << Dialog::none;
        }
        for (const auto& [name, type] : sweptRecords) {
            const QList<RecordSubTabSpec> subTabs = RecordViewSpec::subTabsOf(type);
            for (int index = 0; index < subTabs.size(); ++index)
                QTest::addRow("%s %s %s", lookName, name,
                    qPrintable(recordSubTabLabel(subTabs.at(index).kind)))
                    << look << Screen::record << AppTab() << type << index << Dialog::none;
        }
        for (const auto& [name, dialog] : sweptDialogs())
            QTest::addRow("%s %s", lookName, name)
                << look << Screen::dialog << AppTab() << TabType::home << 0 << dialog;
    }
}

void TestFocusSweep::everyStopShowsItsFocus()
{
    QFETCH(AppTheme, look);
    QFETCH(Screen, screen);
    QFETCH(AppTab, module);
    QFETCH(TabType, record);
    QFETCH(int, subTab);
    QFETCH(Dialog, dialogKind);
    const FocusWalk::ProgramLook programLook(look);
    MainWindowFixture fixture(
        MainWindowFixture::allRights, TabViewFactory::standard(), seedRowsOfEveryKind);
    fixture.container().appThemeProvider()->setState(look);
    fixture.container().sidebars()->rightSidebarCollapsedProvider()->setState(false);
    HomePage& page = fixture.page();
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));

    if (screen == Screen::module) {
        fixture.container().tabProvider()->addTab(module);
        QTest::qWait(200);
    } else if (screen == Screen::record) {
        seedContactRows(fixture.server(), 12);
        QVERIFY(openRecord(fixture, record, subTab));
        QTest::qWait(200);
    }
    BillEditorSource bills(&fixture.container());
    std::unique_ptr<QDialog> dialog = makeDialog(dialogKind, &fixture.container(), &bills, &page);
    QWidget* root = &page;
    QWidget* first = page.appBar()->menuButton();
    if (dialog) {
        QVERIFY(showActive(dialog.get()));
        root = dialog.get();
        first = dialog->focusWidget();
        const QList<QWidget*> reachable = FocusWalk::reachableControls(dialog.get());
        for (QWidget* next = dialog->nextInFocusChain(); !first && next != dialog.get();
             next = next->nextInFocusChain()) {
            if (reachable.contains(next))
                first = next;
        }
        QVERIFY(first);
    }
    QTest::qWait(50);

    // A screen with tabs, each of them in turn.
    QTabWidget* tabs = screen == Screen::module
        ? page.contentArea()->currentView()->findChild<QTabWidget*>()
        : nullptr;
    QStringList faults;
    for (int index = 0; index < (tabs ? tabs->count() : 1); ++index) {
        const QString where = tabs ? tabs->tabText(index) + QStringLiteral(": ") : QString();
        if (tabs) {
            tabs->setCurrentIndex(index);
            QTRY_VERIFY(tabs->widget(index)->isVisible());
            QTest::qWait(50);
        }
        QStringList met = crampedPanes(root);
        met << LookContrast::faults(root);
        const FocusWalk::Result walked = FocusWalk::walk(root, first);
        met << walked.faults;
        if (dialog)
            met << footFaults(dialog.get(), walked.stops);
        for (const QString& fault : std::as_const(met))
            faults << where + fault;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestFocusSweep::everyPickerAndEditorTakesItsKeys_data()
{
    QTest::addColumn<Dialog>("dialogKind");
    QTest::addColumn<TabType>("record");
    for (const auto& [name, dialog] : sweptDialogs())
        QTest::addRow("%s", name) << dialog << TabType::home;
    for (const auto& [name, type] : sweptRecords)
        QTest::addRow("%s sections", name) << Dialog::none << type;
}

void TestFocusSweep::everyPickerAndEditorTakesItsKeys()
{
    QFETCH(Dialog, dialogKind);
    QFETCH(TabType, record);
    const FocusWalk::ProgramLook programLook(AppTheme::light);
    MainWindowFixture fixture(
        MainWindowFixture::allRights, TabViewFactory::standard(), seedRowsOfEveryKind);
    HomePage& page = fixture.page();
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    testserver::TestServer& server = fixture.server();
    // The saves that reached the server, but the activity rows that the screens log as they
    // open (one case sends far fewer saves than the server keeps calls).
    const auto writes = [&server] {
        int saves = 0;
        for (const char* path : { "/object/save", "/objects/save" }) {
            for (const testserver::SeenCall& call : server.recentCalls(path))
                saves += call.body.find("\"public.log\"") == std::string::npos ? 1 : 0;
        }
        return saves;
    };
    ScriptedDialogPresenter& questions = fixture.env().dialogs();
    BillEditorSource bills(&fixture.container());

    QStringList faults;
    if (dialogKind != Dialog::none) {
        std::vector<std::unique_ptr<QDialog>> made;
        faults = keyFaults(
            [&]() -> QDialog* {
                made.push_back(makeDialog(dialogKind, &fixture.container(), &bills, &page));
                return showActive(made.back().get()) ? made.back().get() : nullptr;
            },
            questions, writes);
    } else {
        // The record's general tab: the editor of each of its sections, opened by its "+".
        RecordDetailView* view = openRecord(fixture, record, 0);
        QVERIFY(view);
        QList<SectionListCard*> sections;
        QTRY_VERIFY((sections = view->findChildren<SectionListCard*>()).size() > 0
            && sections.first()->isVisible());
        for (SectionListCard* section : std::as_const(sections)) {
            QPushButton* add = section->addButton();
            if (!add->isVisible() || !add->isEnabled())
                continue;
            const auto open = [&fixture, add]() -> QDialog* {
                QPointer<QDialog> shown;
                fixture.env().dialogOpener().whenOpens<QDialog>(
                    [&shown](QDialog* dialog) { shown = dialog; });
                add->click();
                if (!QTest::qWaitFor([&shown] { return shown; }, TestWaits::receiptMs))
                    return nullptr;
                return showActive(shown) ? shown.data() : nullptr;
            };
            for (const QString& fault : keyFaults(open, questions, writes))
                faults << section->objectName() + add->toolTip() + QStringLiteral(": ") + fault;
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

AUMIRA_TEST(TestFocusSweep)
#include "tst_focus_sweep.moc"
