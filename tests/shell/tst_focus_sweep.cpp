#include "focus_walk.h"
#include "look_contrast.h"
#include "main_window_fixture.h"
#include "test_registry.h"

#include "config/themes/visual_theme.h"
#include "data/models/bill.h"
#include "data/models/case.h"
#include "data/models/company.h"
#include "data/models/contact.h"
#include "data/models/item.h"
#include "data/models/item_resource.h"
#include "data/models/readable_ink.h"
#include "data/models/reminder.h"
#include "data/providers/app_container.h"
#include "data/providers/bill_editor_source.h"
#include "data/providers/right_sidebar_collapsed.h"
#include "data/providers/sidebar_providers.h"
#include "data/providers/tab_notifier.h"
#include "data/providers/theme_notifier.h"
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
#include "presentation/widgets/agenda/rdv_creation_dialog/rdv_creation_dialog.h"
#include "presentation/widgets/home_app_bar.h"
#include "presentation/widgets/home_drawer.h"
#include "presentation/widgets/left_sidebar/reminder_editor_dialog.h"
#include "presentation/widgets/main_content_area.h"
#include "presentation/widgets/quick_add/quick_entity_add_dialog.h"
#include "presentation/widgets/record_tabs/billing/bill_edit_dialog.h"
#include "presentation/widgets/record_tabs/billing/bill_line_dialog.h"
#include "presentation/widgets/record_tabs/cases/case_history_editor_dialog.h"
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
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {
// What a row of the sweep opens: a module of the drawer, a sub-tab of a record view, a dialog.
enum class Screen { module, record, dialog };
enum class Dialog {
    none,
    reminderEditor,
    noteEditor,
    contactQuickAdd,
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
    userEditor
};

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
    case Dialog::reminderEditor:
        return std::make_unique<ReminderEditorDialog>(container, Reminder(), page);
    case Dialog::noteEditor:
        return std::make_unique<CaseHistoryEditorDialog>(container, CaseHistory(), Case(), page);
    case Dialog::contactQuickAdd:
        return std::make_unique<QuickEntityAddDialog>(container, SearchType::client, page);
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
    }
    return nullptr;
}
} // namespace

// Every screen and dialog, in both looks: every field's text reads at 4.5:1 on its face, every
// label's text as drawn and every icon at 3:1 on what lies under them; and from the keyboard, Tab
// and Shift+Tab go round every control, none keeps the focus, each shows a focus mark that stands
// out from how it looks unfocused, Tab leaves every multi-line field with its text unchanged, Enter
// presses every button that Space presses, and a dialog's Tab round meets the buttons at its foot
// last.
class TestFocusSweep : public QObject
{
    Q_OBJECT

private slots:
    void everyStopShowsItsFocus_data();
    void everyStopShowsItsFocus();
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
    const std::pair<const char*, TabType> records[] = { { "contact", TabType::client },
        { "company", TabType::company }, { "product", TabType::product } };
    const std::pair<const char*, Dialog> dialogs[] = { { "reminder editor",
                                                           Dialog::reminderEditor },
        { "note editor", Dialog::noteEditor }, { "contact quick add", Dialog::contactQuickAdd },
        { "bill editor", Dialog::billEditor }, { "bill line", Dialog::billLine },
        { "appointment", Dialog::appointment }, { "form information", Dialog::formInfo },
        { "category editor", Dialog::categoryEditor }, { "day type editor", Dialog::dayTypeEditor },
        { "room editor", Dialog::roomEditor }, { "type editor", Dialog::namedItemEditor },
        { "period type editor", Dialog::periodTypeEditor }, { "role editor", Dialog::roleEditor },
        { "site editor", Dialog::siteEditor }, { "user editor", Dialog::userEditor } };
    for (const auto& [lookName, look] :
        { std::pair { "dark", AppTheme::dark }, std::pair { "light", AppTheme::light } }) {
        for (const DrawerEntry& entry : entries) {
            if (entry.kind == DrawerEntry::Kind::tab)
                QTest::addRow("%s %s", lookName, qPrintable(entry.text))
                    << look << Screen::module << entry.tab << TabType::home << 0 << Dialog::none;
        }
        for (const auto& [name, type] : records) {
            const QList<RecordSubTabSpec> subTabs = RecordViewSpec::subTabsOf(type);
            for (int index = 0; index < subTabs.size(); ++index)
                QTest::addRow("%s %s %s", lookName, name,
                    qPrintable(recordSubTabLabel(subTabs.at(index).kind)))
                    << look << Screen::record << AppTab() << type << index << Dialog::none;
        }
        for (const auto& [name, dialog] : dialogs)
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
    MainWindowFixture fixture;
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
        Helper::openTab(fixture.container(), recordOf(record));
        QTRY_VERIFY(page.contentArea()->currentView());
        auto* view = qobject_cast<RecordDetailView*>(page.contentArea()->currentView());
        QVERIFY(view);
        QTRY_VERIFY(view->isVisible());
        QTest::keyClick(view->button(subTab), Qt::Key_Return);
        QTRY_COMPARE(view->currentIndex(), subTab);
        QTest::qWait(200);
    }
    BillEditorSource bills(&fixture.container());
    std::unique_ptr<QDialog> dialog = makeDialog(dialogKind, &fixture.container(), &bills, &page);
    QWidget* root = &page;
    QWidget* first = page.appBar()->menuButton();
    if (dialog) {
        dialog->show();
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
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

    QStringList faults = crampedPanes(root);
    faults << LookContrast::faults(root);
    const FocusWalk::Result walked = FocusWalk::walk(root, first);
    faults << walked.faults;
    if (dialog)
        faults << footFaults(dialog.get(), walked.stops);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

AUMIRA_TEST(TestFocusSweep)
#include "tst_focus_sweep.moc"
