/*
 * Checks the record detail views through a live tab state. A test opens a tab on a seeded or built
 * record, creates the view for that tab, then changes one side, state or widgets, and reads the
 * result on the other. The fixture owns the ground they share, and every view is given the address
 * of its container, so a view has to be destroyed before the fixture is. Holding views in locals
 * of the test body ensures that, as cleanup runs after the body returns.
 */
#include "record_fixture.h"
#include "test_registry.h"

#include "data/models/company.h"
#include "data/models/item.h"
#include "data/providers/tab_notifier.h"
#include "presentation/kit/section_grid_layout.h"
#include "presentation/pages/record/client_detail_view.h"
#include "presentation/pages/record/record_detail_view.h"
#include "presentation/pages/record/sub_tab_bar.h"
#include "presentation/widgets/record/editable_section_card.h"
#include "presentation/widgets/record/general_tab_client.h"
#include "presentation/widgets/record/record_header.h"
#include "presentation/widgets/record/section_list_card.h"
#include "presentation/widgets/record/sub_record_row.h"
#include "presentation/widgets/tab_button.h"

#include <QApplication>
#include <QLabel>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {
// Anything that is not a company becomes an Item, a client type included, so contacts must not be
// built here; openView seeds them through the fixture instead.
std::shared_ptr<const Entity> recordOf(TabType type, int id)
{
    if (type == TabType::company) {
        auto company = std::make_shared<Company>();
        company->id = id;
        company->idClient = RecordFixture::tenant;
        return company;
    }
    auto item = std::make_shared<Item>();
    item->id = id;
    item->idClient = RecordFixture::tenant;
    return item;
}

// Button order is kept, so comparing the list checks the order and the number of sub-tabs as well
// as their wording.
QStringList labelsOf(const RecordDetailView& view)
{
    QStringList labels;
    for (int i = 0; i < view.subTabCount(); ++i)
        labels << view.button(i)->label();
    return labels;
}

// The string is as long as the view has buttons, so a comparison also catches a missing or extra
// one. "s-ss" reads as four sub-tabs, with the second unmarked.
QString marksOf(const RecordDetailView& view)
{
    // One letter a button: "s" saved, "d" dirty, "-" none.
    QString marks;
    for (int i = 0; i < view.subTabCount(); ++i) {
        const TabButton::Mark mark = view.button(i)->mark();
        marks += mark == TabButton::Mark::saved ? u's'
            : mark == TabButton::Mark::dirty    ? u'd'
                                                : u'-';
    }
    return marks;
}
} // namespace

// Data columns and QFETCH carry their values through QMetaType, and the declaration has to stand
// at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(AppTabChanges)

// The record views: their sub-tabs and marks per kind, following their own tab in the tab state.
class TestRecordViews : public QObject
{
    Q_OBJECT

private:
    // Qt Test runs init and cleanup around each data row too, so the fixture is rebuilt for every
    // row, not just for every test function.
    std::unique_ptr<RecordFixture> m_fixture;

    TabNotifier& tabs() { return *m_fixture->container().tabProvider(); }

    // The tab is opened before the view is created, so the view's tab id can be looked up in the
    // state afterwards. The caller owns the returned view.
    std::unique_ptr<RecordDetailView> openView(TabType type, int id)
    {
        std::shared_ptr<const Entity> record
            = type == TabType::client ? m_fixture->seedContact(id) : recordOf(type, id);
        const AppTab tab = m_fixture->openTab(record, type);
        return std::unique_ptr<RecordDetailView>(
            RecordDetailView::create(&m_fixture->container(), tab));
    }

private slots:
    void init() { m_fixture = std::make_unique<RecordFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // Crosses three kinds with five flag sets, giving fifteen rows. The kind's index k also picks
    // its expected marks, so a new kind needs a string added at the same position in every flag
    // set.
    void buttonsAndMarksPerKind_data()
    {
        QTest::addColumn<TabType>("type");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<AppTabChanges>("flags");
        QTest::addColumn<QString>("marks");
        const QList<std::tuple<const char*, TabType, int>> kinds {
            { "contact", TabType::client, 6 },
            { "company", TabType::company, 6 },
            { "product", TabType::product, 4 },
        };
        // Each list follows the order of the kinds above: contact, company, product. When both
        // general flags are set the marks equal those of saved alone, so saved wins over dirty.
        // The dirty flags mark contacts only.
        const QList<std::tuple<const char*, AppTabChanges, QStringList>> flags {
            { "general dirty", { .generalDirty = true }, { "d-----", "------", "----" } },
            { "general saved", { .generalJustSaved = true }, { "s-----", "ssss--", "s-ss" } },
            { "general dirty and saved", { .generalDirty = true, .generalJustSaved = true },
                { "s-----", "ssss--", "s-ss" } },
            { "form dirty", { .formDirty = true }, { "-d----", "------", "----" } },
            { "form saved", { .formJustSaved = true }, { "-s----", "------", "-s--" } },
        };
        for (qsizetype k = 0; k < kinds.size(); ++k) {
            const auto& [kindName, type, buttons] = kinds[k];
            for (const auto& [flagName, changes, marks] : flags)
                QTest::addRow("%s, %s", kindName, flagName)
                    << type << buttons << changes << marks[k];
        }
    }

    void buttonsAndMarksPerKind()
    {
        QFETCH(TabType, type);
        QFETCH(int, buttons);
        QFETCH(AppTabChanges, flags);
        QFETCH(QString, marks);
        const std::unique_ptr<RecordDetailView> view = openView(type, 5);
        QVERIFY(view);
        QCOMPARE(view->subTabCount(), buttons);
        // The kinds share one ordering and differ in where it stops: a product's 4 buttons give
        // mid(0, 4), which ends at DOCUMENTS.
        const QStringList all { "GÉNÉRALE", "FORMULAIRES", "NOTES", "DOCUMENTS", "FACTURATION",
            "HISTORIQUE" };
        QCOMPARE(labelsOf(*view), all.mid(0, buttons));
        // A newly opened tab must start unmarked, here "------" for 6 buttons; otherwise the marks
        // read after the change could have been there already.
        QCOMPARE(marksOf(*view), QString(buttons, u'-'));
        // The flags are set on the tab as the holders would set them.
        TabState state = tabs().state();
        // The state is edited as a local copy, and the view learns of it through setState. The tab
        // is found by its id, so the test doesn't depend on its position.
        const int index = state.indexOf(view->tabId());
        state.openedTabs[index] = state.openedTabs[index].copyWith(flags);
        tabs().setState(state);
        // Nothing waits between setState and this line, so the view has to update its marks within
        // that call.
        QCOMPARE(marksOf(*view), marks);
    }

    // All three kinds use id 5 on purpose: the keys must still differ, as "case_con_5",
    // "case_comp_con_5" and "case_prod_con_5" do.
    void pageStorageKeysPerKind_data()
    {
        QTest::addColumn<TabType>("type");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("contact") << TabType::client
                                 << QStringList { "form_webview_con_5", "case_con_5",
                                        "document_con_5", "billing_con_5", "history_con_5" };
        QTest::newRow("company") << TabType::company
                                 << QStringList { "form_webview_comp_con_5", "case_comp_con_5",
                                        "document_comp_con_5", "billing_comp_con_5",
                                        "history_comp_con_5" };
        QTest::newRow("product") << TabType::product
                                 << QStringList { "form_webview_prod_con_5", "case_prod_con_5",
                                        "document_prod_con_5" };
    }

    void pageStorageKeysPerKind()
    {
        QFETCH(TabType, type);
        QFETCH(QStringList, keys);
        const std::unique_ptr<RecordDetailView> view = openView(type, 5);
        QStringList seen;
        // The first sub-tab is left out, so a view with 6 buttons yields 5 keys and one with 4
        // yields 3.
        for (int i = 1; i < view->subTabCount(); ++i)
            seen << view->subTab(i)->pageStorageKey();
        QCOMPARE(seen, keys);
    }

    void switchingSubTabsKeepsTheViews()
    {
        const std::unique_ptr<RecordDetailView> view = openView(TabType::company, 8);
        // Addresses are kept rather than contents, so a sub-tab view rebuilt during a switch would
        // show up as a different pointer at the end.
        QList<RecordSubTab*> before;
        for (int i = 0; i < view->subTabCount(); ++i)
            before << view->subTab(i);
        QTest::mouseClick(view->button(2), Qt::LeftButton);
        QCOMPARE(view->currentIndex(), 2);
        QVERIFY(view->button(2)->isSelected());
        QVERIFY(!view->button(0)->isSelected());
        // Tapping the selected button again changes nothing.
        QTest::mouseClick(view->button(2), Qt::LeftButton);
        QCOMPARE(view->currentIndex(), 2);
        QTest::mouseClick(view->button(0), Qt::LeftButton);
        QCOMPARE(view->currentIndex(), 0);
        for (int i = 0; i < view->subTabCount(); ++i)
            QCOMPARE(view->subTab(i), before[i]);
    }

    // Both views live on the same tab state at once, so a selection or mark stored per kind
    // instead of per tab would leak from one to the other.
    void twoContactTabsAreIndependent()
    {
        const std::unique_ptr<RecordDetailView> first = openView(TabType::client, 5);
        const std::unique_ptr<RecordDetailView> second = openView(TabType::client, 6);
        QTest::mouseClick(second->button(3), Qt::LeftButton);
        QCOMPARE(second->currentIndex(), 3);
        QCOMPARE(first->currentIndex(), 0);
        QVERIFY(first->subTab(1) != second->subTab(1));
        QVERIFY(first->subTab(1)->pageStorageKey() != second->subTab(1)->pageStorageKey());
        tabs().updateGeneralDirty(second->tabId(), true);
        QCOMPARE(marksOf(*first), QStringLiteral("------"));
        QCOMPARE(marksOf(*second), QStringLiteral("d-----"));
    }

    void updateTabReturnsToTheFirstSubTab()
    {
        const std::unique_ptr<RecordDetailView> view = openView(TabType::client, 5);
        // Moving to sub-tab 4 and setting the dirty flag come before the update; from a fresh
        // view, neither the return to 0 nor the kept mark would prove anything.
        QTest::mouseClick(view->button(4), Qt::LeftButton);
        tabs().updateGeneralDirty(view->tabId(), true);
        // Copied into a new object, so the pointer comparisons below hold only if this very record
        // was handed on, not an equal one.
        auto reloaded
            = std::make_shared<Contact>(*m_fixture->seedContact(5, { { "firstname", "Léa" } }));
        tabs().updateTab(view->tabId(), reloaded);
        QCOMPARE(view->currentIndex(), 0);
        // The unsaved mark follows the editors' typed work, which a record read again does not
        // save.
        QCOMPARE(marksOf(*view), QStringLiteral("d-----"));
        // The new record reaches every sub-tab view.
        for (int i = 1; i < view->subTabCount(); ++i)
            QCOMPARE(view->subTab(i)->record(), reloaded);
        // The loop above skips index 0, so the general tab is checked here. The cast is unchecked
        // and relies on the tab having been opened as a client.
        auto* general = static_cast<ClientDetailView*>(view.get())->generalTabClient();
        QCOMPARE(general->contact(), reloaded);
    }

    void aShownViewLaysOutItsRows()
    {
        // The view is opened by hand instead of through openView because the seeded pointer is
        // needed later, to tell when the view has replaced it.
        const std::shared_ptr<const Contact> stored = m_fixture->seedContact(5);
        const std::unique_ptr<RecordDetailView> view(RecordDetailView::create(
            &m_fixture->container(), m_fixture->openTab(stored, TabType::client)));
        auto* general = static_cast<ClientDetailView*>(view.get())->generalTabClient();
        view->resize(1200, 900);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        // Built off screen, the general tab is laid out to the view's size once shown.
        QTRY_VERIFY(general->sectionGrid()->width() > SectionGridLayout::twoColumnsAbove);
        // Wide, the header and the contact's card stand side by side.
        QVERIFY(general->header()->mapTo(general, QPoint(general->header()->width(), 0)).x()
            < general->contactCard()->mapTo(general, QPoint(0, 0)).x());
        // The general tab swaps the seeded contact for another object some time after it is shown.
        // Waiting for that first keeps a late swap from overwriting the rows given below.
        QTRY_VERIFY(general->contact() != stored);
        SectionListCard* addresses = general->section(GeneralTabClient::Section::addresses);
        QVERIFY(addresses->isEmptyTextShown());

        // Rows given while the view is on screen show and are laid out at once.
        Json row { { "id", 40 }, { "id_client", RecordFixture::tenant }, { "is_deleted", 0 },
            { "resource", "person" }, { "id_resource", 5 }, { "street", "12 rue des Lilas" },
            { "city", "Lyon" }, { "postal_code", "69003" }, { "province", "Rhône" } };
        // Starting from the contact on display leaves its other fields as they are. The two
        // addresses are the same row apart from their ids, 40 and 41.
        Json json = general->contact()->toJson();
        json["lstAddress"] = Json::array({ row, row });
        json["lstAddress"][1]["id"] = 41;
        tabs().updateTab(view->tabId(), std::make_shared<Contact>(Contact::fromJson(json)));
        QCOMPARE(addresses->rows().size(), 2);
        QVERIFY(!addresses->isEmptyTextShown());
        QTRY_VERIFY(addresses->height() > 0);
        for (const SubRecordRow* shown : addresses->rows()) {
            QVERIFY(shown->isVisible());
            QVERIFY(shown->textRect().width() > 0);
            // A row must get exactly the height it asks for at its actual width, neither squeezed
            // nor stretched.
            QCOMPARE(shown->height(), shown->heightForWidth(shown->width()));
        }
        const int withRows = addresses->height();

        // The key is removed altogether rather than set to an empty array, so a contact without
        // the list must also clear the card, which then shrinks below the height just measured.
        json.erase("lstAddress");
        tabs().updateTab(view->tabId(), std::make_shared<Contact>(Contact::fromJson(json)));
        QVERIFY(addresses->rows().isEmpty());
        QVERIFY(addresses->isEmptyTextShown());
        QTRY_VERIFY(addresses->height() < withRows);
    }

    // At 1200×900 with both sidebars open a record view gets about 480 pixels: its sub-tab bar
    // scrolls with an arrow at each end, and every button comes into view, whole, from the
    // keyboard, from the arrows and as the shown one.
    void narrowBarReachesEverySubTab_data()
    {
        // The two kinds with six buttons are used; a product has four.
        QTest::addColumn<TabType>("type");
        QTest::newRow("contact") << TabType::client;
        QTest::newRow("company") << TabType::company;
    }
    void narrowBarReachesEverySubTab()
    {
        QFETCH(TabType, type);
        const std::unique_ptr<RecordDetailView> view = openView(type, 5);
        view->resize(480, 900);
        view->show();
        // Active, not merely exposed: QApplication::focusWidget() reports nothing while the window
        // lacks focus, and the keyboard steps below depend on it.
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
        auto* bar = view->button(0)->parentWidget();
        // Two parents up, because QScrollArea places its widget inside a viewport of its own.
        // Another container between them would make the cast null and stop the test here.
        auto* scroll = qobject_cast<QScrollArea*>(bar->parentWidget()->parentWidget());
        QVERIFY(scroll);
        auto* subTabBar = view->findChild<SubTabBar*>();
        QTRY_VERIFY(subTabBar->rightArrow()->isVisible());
        QVERIFY(subTabBar->leftArrow()->isVisible());
        QVERIFY(!subTabBar->leftArrow()->isEnabled());
        // The bar stays hidden but still holds the scroll position, which is set through it
        // further down.
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        const auto wholeInView = [scroll](QWidget* button) {
            const QRect shown(button->mapTo(scroll->viewport(), QPoint(0, 0)), button->size());
            return scroll->viewport()->rect().contains(shown);
        };
        const int last = view->subTabCount() - 1;
        // No button is drawn cut at an edge: each shows whole, or not at all.
        const auto noneDrawnCut = [scroll, &view, last] {
            // What is drawn is the viewport cut by its mask, if it has one; an empty mask means
            // none is set, and intersecting with it would wipe out everything. With a viewport 400
            // wide, a button from 350 to 450 fails when unmasked, since 350 to 400 shows, but
            // passes if the mask ends at 350.
            QWidget* viewport = scroll->viewport();
            QRegion drawn(viewport->rect());
            if (!viewport->mask().isEmpty())
                drawn &= viewport->mask();
            for (int i = 0; i <= last; ++i) {
                const QRect place(
                    view->button(i)->mapTo(viewport, QPoint(0, 0)), view->button(i)->size());
                const QRegion part = drawn.intersected(place);
                if (!part.isEmpty() && part != QRegion(place))
                    return false;
            }
            return true;
        };
        // The last button has to start out of view, or reaching it later would show nothing.
        QVERIFY(!wholeInView(view->button(last)));
        QVERIFY(noneDrawnCut());

        view->button(0)->setFocus(Qt::TabFocusReason);
        for (int i = 0; i <= last; ++i) {
            TabButton* button = view->button(i);
            QTRY_COMPARE(QApplication::focusWidget(), button);
            QVERIFY2(wholeInView(button), qPrintable(button->label()));
            QVERIFY2(noneDrawnCut(), qPrintable(button->label()));
            // Even buttons are pressed with Space and odd ones with Return, so both keys are
            // covered; Tab then moves on to the next button, except from the last.
            QTest::keyClick(button, i % 2 ? Qt::Key_Return : Qt::Key_Space);
            QCOMPARE(view->currentIndex(), i);
            QVERIFY(button->isSelected());
            if (i < last)
                QTest::keyClick(button, Qt::Key_Tab);
        }

        // The keyboard walk ended on the last button, so going back to the first scrolls it out of
        // view again before the state alone has to bring it back.
        tabs().updateSubTabIndex(view->tabId(), 0);
        QVERIFY(!wholeInView(view->button(last)));
        // Shown through the tab state (a stored sub-tab, a click elsewhere), it comes into view.
        tabs().updateSubTabIndex(view->tabId(), last);
        QVERIFY(wholeInView(view->button(last)));

        // The arrows step through the cut buttons, one a click.
        scroll->horizontalScrollBar()->setValue(0);
        // At most one click per button after the first, 5 for six sub-tabs. The bound ends the
        // loop if the arrow stops moving, and the check after it then fails.
        for (int step = 0; step < last && !wholeInView(view->button(last)); ++step)
            QTest::mouseClick(subTabBar->rightArrow(), Qt::LeftButton);
        QVERIFY(wholeInView(view->button(last)));
        QVERIFY(noneDrawnCut());
        QVERIFY(!subTabBar->rightArrow()->isEnabled());
        QTest::mouseClick(subTabBar->leftArrow(), Qt::LeftButton);
        QVERIFY(subTabBar->rightArrow()->isEnabled());
        for (int step = 0; step < last && !wholeInView(view->button(0)); ++step)
            QTest::mouseClick(subTabBar->leftArrow(), Qt::LeftButton);
        QVERIFY(wholeInView(view->button(0)));
        QVERIFY(!subTabBar->leftArrow()->isEnabled());
    }

    void aClosedTabLeavesTheViewAsItWas()
    {
        const std::unique_ptr<RecordDetailView> view = openView(TabType::product, 9);
        QTest::mouseClick(view->button(1), Qt::LeftButton);
        // removeTab takes a position, so the id is turned into one first. The view outlives its
        // tab and must keep sub-tab 1 selected.
        tabs().removeTab(tabs().state().indexOf(view->tabId()));
        QCOMPARE(view->currentIndex(), 1);
        // Called with the tab already gone from the state; nothing is compared afterwards, so the
        // test asks only that the call returns.
        view->saveShortcut();
    }
};

// The class is declared in a .cpp file, so its moc code has to be included after the full
// declaration, as done below.
AUMIRA_TEST(TestRecordViews)
#include "tst_record_views.moc"
