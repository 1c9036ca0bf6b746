/*
 * Drives a complete main window, built anew by `MainWindowFixture` in each test, with mouse and
 * key events, and checks the outcome in the widgets, in the container's providers and in the
 * requests counted by the fixture's server. Tests change state from either end: some call the tab
 * notifier and read the strip and content area, others click a widget and read the notifier.
 * Results that are due at once are compared directly, those that arrive through the event loop are
 * polled with the QTRY macros. Where nothing may happen, a short wait comes before the check, so
 * that a late effect would still be noticed.
 */
#include "await_task.h"
#include "main_window_fixture.h"
#include "raw_http_listener.h"
#include "test_registry.h"

#include "data/models/contact.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/agenda_state_rules.h"
#include "data/providers/app_container.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/locale_notifier.h"
#include "data/providers/rdv_notifier.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/right_sidebar_collapsed.h"
#include "data/providers/right_sidebar_resizer.h"
#include "data/providers/selected_professional_id_notifier.h"
#include "data/providers/sidebar_providers.h"
#include "data/providers/tab_notifier.h"
#include "data/providers/version_providers.h"
#include "data/providers/view_mode.h"
#include "presentation/kit/strip_arrows.h"
#include "presentation/pages/admin/admin_agenda_view.h"
#include "presentation/pages/admin/admin_data_view.h"
#include "presentation/pages/admin/admin_users_view.h"
#include "presentation/widgets/agenda_area.h"
#include "presentation/widgets/home_app_bar.h"
#include "presentation/widgets/home_drawer.h"
#include "presentation/widgets/language_selector.h"
#include "presentation/widgets/main_content_area.h"
#include "presentation/widgets/resizable_right_sidebar.h"
#include "presentation/widgets/right_sidebar_content.h"
#include "presentation/widgets/right_sidebar_wrapper.h"
#include "presentation/widgets/screen_placeholder.h"
#include "presentation/widgets/tab_strip_item.h"
#include "utils/helper.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>
#include <QWidgetAction>

namespace {
// The tab gets an id, a title and a type but no record: `recordTab("con_1")` is a client tab
// titled "Fiche con_1".
AppTab recordTab(const QString& id, TabType type = TabType::client)
{
    AppTab tab;
    tab.id = id;
    tab.title = QStringLiteral("Fiche ") + id;
    tab.type = type;
    return tab;
}

// Record views that are line edits, counted as they are built.
TabViewFactory editorViews(int* built)
{
    TabViewFactory factory;
    // The builder keeps the pointer, not the number, so the caller's counter has to outlive the
    // fixture; the tests declare it before the fixture for that reason. With a builder set here
    // for client tabs alone, the agenda's view does not count.
    factory.setBuilder(TabType::client, [built](AppContainer*, const AppTab& tab, QWidget* parent) {
        ++*built;
        auto* editor = new QLineEdit(parent);
        editor->setPlaceholderText(tab.id);
        return editor;
    });
    return factory;
}

void flushDeletes()
{
    // Qt posts `deleteLater()` as a DeferredDelete event, which an ordinary round of event
    // processing may leave waiting. Sending these events by hand, with null meaning every
    // receiver, makes the deletion happen before the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The reference points into the fixture's container, so it must not be kept longer than the
// fixture.
TabNotifier& tabsOf(MainWindowFixture& fixture)
{
    return *fixture.container().tabProvider();
}

// The path of the reference bundle for the default window of dates.
std::string bundlePath()
{
    // The dates in the path are derived from the current time, so it is worked out on each run by
    // the same function instead of being written down.
    const auto [first, last] = referenceWindow(QDateTime::currentDateTime(), QString(), QString());
    return ("/initialObjects/date1/" + first + "/date2/" + last).toStdString();
}

// The texts of the labels and buttons that `page` shows.
QStringList visibleTexts(const QWidget& page)
{
    QStringList texts;
    for (const QLabel* label : page.findChildren<QLabel*>()) {
        // `isVisibleTo` asks whether the widget would show if `page` did, so the answer leaves out
        // what a parent inside the page hides but does not depend on the page itself being on
        // screen.
        if (label->isVisibleTo(&page) && !label->text().isEmpty())
            texts << label->text();
    }
    for (const QAbstractButton* button : page.findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(&page) && !button->text().isEmpty())
            texts << button->text();
    }
    return texts;
}

// The button of `page` shown with `text`, else null.
QAbstractButton* visibleButton(const QWidget& page, const QString& text)
{
    // The text has to match exactly, and the first match in the order of `findChildren` wins.
    // Hidden buttons with the same text are passed over.
    for (QAbstractButton* button : page.findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(&page) && button->text() == text)
            return button;
    }
    return nullptr;
}

// An address on this machine where nothing listens.
QString closedAddress()
{
    // Listening without a port lets the system pick a free one. The port is read before `close()`,
    // since a server that no longer listens reports 0. If listening fails the result is an empty
    // string.
    QTcpServer closed;
    if (!closed.listen(QHostAddress::LocalHost))
        return QString();
    const quint16 port = closed.serverPort();
    closed.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}
} // namespace

// The main window: the drawer by rights, the tab area's one view per tab, the tab strip and the
// app bar's controls.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs slots by name: the one ending in `_data` runs first, and its sibling then runs
    // once for each row it added.
    void drawerFollowsTheSignedInUsersRights_data();
    void drawerFollowsTheSignedInUsersRights();
    void drawerEntryOpensItsTabOnce();
    void aboutBoxNamesTheProgramAndItsVersion();
    void recordTabOpenedTwiceIsActivatedNotDoubled();
    void viewsSurviveSwitchingAndGoWithTheirTab();
    void tabKindsGetTheirScreens();
    void closeMarksAndTheUnsavedChangesGuard();
    void stripKeepsTheKeyboardFocus();
    void tenTabsScrollAndTheBarKeepsItsPlace();
    void languageMenuSwitchesAndStoresOnlyChanges();
    void expandButtonShowsWhileCollapsedAndWritesNothing();
    void expandButtonFromTheKeyboardGoesIntoTheSidebar();
    void searchPanelDraggedWideLeavesTheContentItsRoom();
    void failedReferenceDataKeepTheWindowUsable_data();
    void failedReferenceDataKeepTheWindowUsable();
};

void TestMainWindow::drawerFollowsTheSignedInUsersRights_data()
{
    // Each row gives the rights of the signed-in user and the complete list of drawer entries
    // expected for them, in order.
    QTest::addColumn<QStringList>("rights");
    QTest::addColumn<QStringList>("entries");
    const QStringList foot { "À propos", "Déconnexion", "Quitter le logiciel" };
    // "À propos", signing out and quitting are always there.
    const QStringList signOutOnly { "Menu", "À propos", "Déconnexion", "Quitter le logiciel" };
    QTest::newRow("no right: about and sign-out only") << QStringList() << signOutOnly;
    // The agenda and configuration rights open nothing by themselves: without `menu.general` the
    // row expects the same four texts as a user with no right at all.
    QTest::newRow("a professional without menu.general: about and sign-out only")
        << QStringList { "menu.agenda", "menu.configuration" } << signOutOnly;
    QTest::newRow("menu.general only")
        << QStringList { "menu.general" } << (QStringList { "Menu" } + foot);
    QTest::newRow("every right") << MainWindowFixture::allRights
                                 << (QStringList { "Menu", "Agenda", "Configuration",
                                         "Administration", "Gestion Utilisateurs",
                                         "Gestion Agenda" }
                                        + foot);
    // "Admin" as the single right has to give the same entries as the full list of rights in the
    // row before.
    QTest::newRow("administrator")
        << QStringList { "Admin" }
        << (QStringList { "Menu", "Agenda", "Configuration", "Administration",
                "Gestion Utilisateurs", "Gestion Agenda" }
               + foot);
}

void TestMainWindow::drawerFollowsTheSignedInUsersRights()
{
    QFETCH(QStringList, rights);
    QFETCH(QStringList, entries);
    MainWindowFixture fixture(rights);
    // Compared without waiting, so the fixture has to have the reference data loaded and the page
    // laid out by the time its constructor returns.
    QCOMPARE(fixture.page().content(), HomePage::Content::ready);

    QTest::mouseClick(fixture.page().appBar()->menuButton(), Qt::LeftButton);
    HomeDrawer* drawer = fixture.page().drawer();
    QVERIFY(drawer);
    QVERIFY(drawer->isVisible());
    // Comparing whole lists checks the order too, and an entry too many fails just as a missing
    // one does.
    QCOMPARE(drawer->entryTexts(), entries);

    // A press beside the panel closes it.
    QTest::mouseClick(drawer, Qt::LeftButton, {}, QPoint(HomeDrawer::panelWidth + 100, 300));
    QVERIFY(!fixture.page().drawer());

    // Whatever the rights, the user can sign out.
    QTest::mouseClick(fixture.page().appBar()->menuButton(), Qt::LeftButton);
    // The drawer was closed above and `drawer()` was null then, so the pointer has to be fetched
    // again after the menu button is pressed a second time.
    QTest::mouseClick(
        fixture.page().drawer()->entryButton(QStringLiteral("Déconnexion")), Qt::LeftButton);
    // Signing out finishes after the click has returned, hence the polling; an empty token state
    // is what marks the user as signed out.
    QTRY_VERIFY(!fixture.container().authTokenProvider()->state().has_value());
}

void TestMainWindow::drawerEntryOpensItsTabOnce()
{
    MainWindowFixture fixture;
    // Both rounds end on the agenda tab, so the click after the loop has to bring the existing
    // settings tab forward: three clicks in all, still two tabs, and index 1 active.
    for (int round = 0; round < 2; ++round) {
        fixture.page().openDrawer();
        QVERIFY(fixture.page().drawer());
        QTest::mouseClick(
            fixture.page().drawer()->entryButton(QStringLiteral("Configuration")), Qt::LeftButton);
        QVERIFY(!fixture.page().drawer());
        tabsOf(fixture).setActiveTab(0);
    }
    fixture.page().openDrawer();
    QTest::mouseClick(
        fixture.page().drawer()->entryButton(QStringLiteral("Configuration")), Qt::LeftButton);
    const TabState& state = tabsOf(fixture).state();
    QCOMPARE(state.openedTabs.size(), 2);
    // Index 0 is the agenda tab the window starts with, so the drawer's entry has to land at index
    // 1 with this id, title and type.
    QCOMPARE(state.openedTabs.at(1).id, QStringLiteral("settings"));
    QCOMPARE(state.openedTabs.at(1).title, QStringLiteral("Paramètres"));
    QCOMPARE(state.openedTabs.at(1).type, TabType::configuration);
    QCOMPARE(state.activeIndex, 1);
    QCOMPARE(fixture.page().contentArea()->viewCount(), 2);
}

void TestMainWindow::aboutBoxNamesTheProgramAndItsVersion()
{
    MainWindowFixture fixture;
    // Waits for the version lookup to end, with a value or without one, because the box's text is
    // compared with that same state below. Opened earlier, the box could hold a text that no
    // longer matches it.
    QTRY_VERIFY(!fixture.container().versions()->localVersionProvider()->state().isLoading());
    const AsyncValue<QString>& installed
        = fixture.container().versions()->localVersionProvider()->state();
    fixture.page().openDrawer();
    QTest::mouseClick(
        fixture.page().drawer()->entryButton(QStringLiteral("À propos")), Qt::LeftButton);
    auto* box = fixture.page().findChild<QMessageBox*>(QStringLiteral("aboutBox"));
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    // A lookup that ended without a value shows as "Version ...", so the test passes on a machine
    // where no version can be read.
    QVERIFY(box->text().startsWith(QStringLiteral("Aumira One\nVersion ")
        + (installed.hasValue() ? installed.value() : QStringLiteral("..."))));
    QVERIFY(box->informativeText().startsWith(
        QStringLiteral("Solution de gestion intégrée conçue pour optimiser vos opérations "
                       "quotidiennes.")));
    box->close();
}

void TestMainWindow::recordTabOpenedTwiceIsActivatedNotDoubled()
{
    // Declared before the fixture because the view builder writes through this pointer for as long
    // as the window can build views.
    int built = 0;
    MainWindowFixture fixture(MainWindowFixture::allRights, editorViews(&built));
    auto contact = std::make_shared<Contact>();
    contact->id = 12;
    contact->lastname = QStringLiteral("Martin");
    Helper::openTab(fixture.container(), contact);
    QWidget* first = fixture.page().contentArea()->currentView();
    tabsOf(fixture).setActiveTab(0);

    // A second `Contact` object with the same content: the tab has to be recognised by what the
    // record holds, not by its pointer. The agenda was made active just before, so index 1 below
    // shows that the existing tab was activated again.
    Helper::openTab(fixture.container(), std::make_shared<Contact>(*contact));
    QCOMPARE(tabsOf(fixture).state().openedTabs.size(), 2);
    QCOMPARE(tabsOf(fixture).state().activeIndex, 1);
    QCOMPARE(built, 1);
    QCOMPARE(fixture.page().contentArea()->currentView(), first);
    QCOMPARE(fixture.page().appBar()->tabItems().size(), 2);
}

void TestMainWindow::viewsSurviveSwitchingAndGoWithTheirTab()
{
    int built = 0;
    MainWindowFixture fixture(MainWindowFixture::allRights, editorViews(&built));
    MainContentArea* area = fixture.page().contentArea();
    tabsOf(fixture).addTab(recordTab(QStringLiteral("con_1")));
    tabsOf(fixture).addTab(recordTab(QStringLiteral("con_2")));
    auto* first = qobject_cast<QLineEdit*>(area->viewOf(QStringLiteral("con_1")));
    QVERIFY(first);
    // Adding a tab activates it, so the view of the one added last is shown while the first one
    // stays alive behind it.
    QCOMPARE(area->currentView(), area->viewOf(QStringLiteral("con_2")));

    // Index 0 is the agenda, 1 is `con_1` and 2 is `con_2`. The typed text serves as a mark: a
    // view that had been rebuilt would come back empty.
    tabsOf(fixture).setActiveTab(1);
    QTest::keyClicks(first, QStringLiteral("telephone 0478"));
    // Switching through the strip, marking a tab dirty and replacing its record rebuild nothing.
    QTest::mouseClick(
        fixture.page().appBar()->tabItems().at(2), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(tabsOf(fixture).state().activeIndex, 2);
    // Both changes are made while `con_2` is the active tab, so the view they could wrongly
    // rebuild is one that is not on screen.
    tabsOf(fixture).updateGeneralDirty(QStringLiteral("con_1"), true);
    tabsOf(fixture).updateTab(QStringLiteral("con_1"), std::make_shared<Contact>());
    QTest::mouseClick(
        fixture.page().appBar()->tabItems().at(1), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(area->currentView(), first);
    QCOMPARE(first->text(), QStringLiteral("telephone 0478"));
    QVERIFY(first->isVisible());
    // One view for each of the two record tabs, after two switches, a dirty mark and a replaced
    // record.
    QCOMPARE(built, 2);

    // Closing a tab destroys its view and shows the one that takes its place.
    QPointer<QWidget> closed(first);
    // `con_1` is the active tab here. Once it is removed `con_2` moves from index 2 to 1 and
    // becomes the current view, leaving two views with the agenda's.
    tabsOf(fixture).removeTab(1);
    flushDeletes();
    QVERIFY(!closed);
    QCOMPARE(area->viewCount(), 2);
    QCOMPARE(area->currentView(), area->viewOf(QStringLiteral("con_2")));
}

void TestMainWindow::tabKindsGetTheirScreens()
{
    MainWindowFixture fixture;
    TabNotifier& tabs = tabsOf(fixture);
    // The three administration tabs share one type, so their id has to decide which screen each
    // gets. This is checked at the end, where the casts expect three different classes.
    tabs.addTab(recordTab(QStringLiteral("admin_users"), TabType::administration));
    tabs.addTab(recordTab(QStringLiteral("admin_agenda"), TabType::administration));
    tabs.addTab(recordTab(QStringLiteral("admin_data"), TabType::administration));
    tabs.addTab(recordTab(QStringLiteral("prod_4"), TabType::product));
    MainContentArea* area = fixture.page().contentArea();
    // Gives an empty string when the tab has no view or its view is not a placeholder, so a wrong
    // kind of screen fails the comparison instead of crashing the test.
    const auto viewName = [area](const char* id) {
        auto* placeholder = qobject_cast<ScreenPlaceholder*>(area->viewOf(QString::fromUtf8(id)));
        return placeholder ? placeholder->viewName() : QString();
    };
    auto* agenda = qobject_cast<AgendaArea*>(area->viewOf(QStringLiteral("agenda")));
    QVERIFY(agenda);
    QCOMPARE(agenda->objectName(), QStringLiteral("agenda_view"));
    // The agenda follows the view mode; a failed load shows its error in the agenda tab only.
    QTRY_COMPARE(agenda->shows(), AgendaArea::Shows::weekView);
    fixture.container().agenda()->viewModeProvider()->setMode(QStringLiteral("day"));
    QTRY_COMPARE(agenda->shows(), AgendaArea::Shows::dayView);
    AgendaProviders* holders = fixture.container().agenda();
    // The range is computed after the switch to "day", from the providers' present state, because
    // the dates are part of the request path. A range taken in week mode could name a path the
    // reload never asks for.
    const auto [day1, day2] = AgendaStateRules::loadRange(
        holders->selectedDateProvider()->state(), holders->viewModeProvider()->state());
    // Every fetch of the range fails from here: the day view's columns fetch the same range, and
    // one of theirs still on its way could take a single failure meant for the reload.
    fixture.server().failNext(QStringLiteral("/agenda/client/%1/prof/%2/day1/%3/day2/%4/rdvs")
                                  .arg(MainWindowFixture::tenant)
                                  .arg(holders->selectedProfessionalIdProvider()->state())
                                  .arg(day1, day2)
                                  .toStdString(),
        500, 1000);
    // Drops the loaded appointments so that they are fetched again, this time from the path set to
    // fail.
    holders->rdvNotifierProvider()->invalidate();
    QTRY_COMPARE(agenda->shows(), AgendaArea::Shows::error);
    QVERIFY(agenda->currentContent()->findChild<QLabel*>()->text().startsWith(
        QStringLiteral("Erreur de chargement de l'agenda: ")));
    // The error stays inside the agenda's view: the page as a whole still counts as ready, and the
    // other tabs keep their screens.
    QCOMPARE(fixture.page().content(), HomePage::Content::ready);
    QVERIFY(qobject_cast<AdminUsersView*>(area->viewOf(QStringLiteral("admin_users"))));
    QVERIFY(qobject_cast<AdminAgendaView*>(area->viewOf(QStringLiteral("admin_agenda"))));
    QVERIFY(qobject_cast<AdminDataView*>(area->viewOf(QStringLiteral("admin_data"))));
    QCOMPARE(viewName("prod_4"), QStringLiteral("ProductDetailView"));
    QCOMPARE(area->viewOf(QStringLiteral("prod_4"))->objectName(), QStringLiteral("prod_4"));
}

void TestMainWindow::closeMarksAndTheUnsavedChangesGuard()
{
    MainWindowFixture fixture;
    TabNotifier& tabs = tabsOf(fixture);
    tabs.addTab(recordTab(QStringLiteral("settings"), TabType::configuration));
    tabs.addTab(recordTab(QStringLiteral("con_1")));
    tabs.addTab(recordTab(QStringLiteral("con_2")));
    QList<TabStripItem*> items = fixture.page().appBar()->tabItems();
    // The agenda tab is there from the start and has no close mark; the three added here follow it
    // in order: settings at 1, `con_1` at 2, `con_2` at 3.
    QCOMPARE(items.size(), 4);
    QVERIFY(!items.at(0)->hasCloseMark());
    for (int i = 1; i < items.size(); ++i)
        QVERIFY(items.at(i)->hasCloseMark());
    QVERIFY(items.at(3)->isActive());

    // Unsaved edits: the close mark asks first, and "no" keeps the tab.
    tabs.updateGeneralDirty(QStringLiteral("con_1"), true);
    ScriptedDialogPresenter& dialogs = fixture.env().dialogs();
    // The answer has to be queued before the click, because the scripted presenter replies in
    // place of a user as soon as the question is put.
    dialogs.queueConfirmation(false);
    // The item is read from the strip again after each change of state, not taken from the earlier
    // list, whose pointers need not belong to the strip's present items.
    TabStripItem* dirty = fixture.page().appBar()->tabItems().at(2);
    QTest::mouseClick(dirty, Qt::LeftButton, {}, dirty->closeMarkRect().center());
    QTRY_COMPARE(dialogs.confirmations().size(), 1);
    QCOMPARE(dialogs.confirmations().at(0).title, QStringLiteral("Modifications non enregistrées"));
    // There is no event to poll for when the answer is "no": the count is 4 before and after. The
    // pause gives a wrong removal time to happen.
    QTest::qWait(10);
    QCOMPARE(tabs.state().openedTabs.size(), 4);

    dialogs.queueConfirmation(true);
    dirty = fixture.page().appBar()->tabItems().at(2);
    QTest::mouseClick(dirty, Qt::LeftButton, {}, dirty->closeMarkRect().center());
    QTRY_COMPARE(tabs.state().openedTabs.size(), 3);
    QCOMPARE(tabs.state().indexOf(QStringLiteral("con_1")), -1);

    // From the keyboard: Tab reaches an item, Enter activates it.
    TabStripItem* agendaItem = fixture.page().appBar()->tabItems().at(0);
    QVERIFY(agendaItem->focusPolicy() & Qt::TabFocus);
    QTest::keyClick(agendaItem, Qt::Key_Return);
    QTRY_COMPARE(tabs.state().activeIndex, 0);

    // A clean tab closes without a question; closing the active last tab activates the one before.
    tabs.setActiveTab(2);
    // With `con_1` gone the strip holds the agenda, settings and `con_2`, so index 2 is the last
    // tab, and closing it has to make settings, at index 1, the active one.
    TabStripItem* last = fixture.page().appBar()->tabItems().at(2);
    QTest::mouseClick(last, Qt::LeftButton, {}, last->closeMarkRect().center());
    QTRY_COMPARE(tabs.state().openedTabs.size(), 2);
    QCOMPARE(tabs.state().activeIndex, 1);
    // Still the two questions asked for `con_1`; a third would mean that the clean tab had asked
    // as well.
    QCOMPARE(dialogs.confirmations().size(), 2);
}

// Enter and Delete on an item of the strip leave the keyboard on the strip: on the item of the
// tab activated (whose record view shows), on the item that takes the place of the one closed.
void TestMainWindow::stripKeepsTheKeyboardFocus()
{
    MainWindowFixture fixture;
    TabNotifier& tabs = tabsOf(fixture);
    // The fixture uses its own record views here, not the line edits of the other tests, so a view
    // that takes the focus when it is shown would be caught.
    for (int id : { 12, 13, 14 }) {
        auto contact = std::make_shared<Contact>();
        contact->id = id;
        contact->idClient = MainWindowFixture::tenant;
        contact->lastname = QStringLiteral("Martin %1").arg(id);
        Helper::openTab(fixture.container(), contact);
    }
    // `QApplication::focusWidget()` is null while no window of the program is active, so none of
    // the focus checks could pass before this.
    QVERIFY(QTest::qWaitForWindowActive(&fixture.page()));
    // An empty string means that the focus is outside the strip, for example in the record view
    // that has just been shown.
    const auto focusedTab = [] {
        auto* item = qobject_cast<TabStripItem*>(QApplication::focusWidget());
        return item ? item->tabId() : QString();
    };
    // The agenda is at 0 and contacts 12, 13 and 14 follow, so this is the item of contact 13.
    TabStripItem* second = fixture.page().appBar()->tabItems().at(2);
    const QString secondId = second->tabId();
    QTRY_VERIFY(second->isVisible());
    second->setFocus(Qt::TabFocusReason);
    QCOMPARE(focusedTab(), secondId);
    QTest::keyClick(second, Qt::Key_Return);
    QCOMPARE(tabs.state().activeIndex, 2);
    // The focus is checked a second time after a pause, since a view could take it after the
    // activation has returned.
    QTest::qWait(50);
    QCOMPARE(focusedTab(), secondId);

    // Read before the deletion: contact 14 is at index 3 now and moves to 2 when contact 13's tab
    // closes.
    const QString nextId = tabs.state().openedTabs.at(3).id;
    // The key goes to whatever holds the focus, as a real key press would, and not to a pointer
    // kept from before the strip changed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QTRY_COMPARE(tabs.state().openedTabs.size(), 3);
    QTest::qWait(50);
    QCOMPARE(focusedTab(), nextId);

    // The last item closed, its neighbour before it takes the focus.
    const QString beforeId = tabs.state().openedTabs.at(1).id;
    // The agenda, contact 12 and contact 14 are left and the focus is on 14, the last one. There
    // is no item after it, so contact 12 at index 1 has to receive the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QTRY_COMPARE(tabs.state().openedTabs.size(), 2);
    QTest::qWait(50);
    QCOMPARE(focusedTab(), beforeId);
}

void TestMainWindow::tenTabsScrollAndTheBarKeepsItsPlace()
{
    MainWindowFixture fixture;
    HomeAppBar* bar = fixture.page().appBar();
    // Measured before any tab is added and compared after ten more, to show that a full strip
    // scrolls instead of pushing the bar's buttons aside.
    const QRect quitBefore = bar->quitButton()->geometry();
    QToolButton* back = bar->stripArrows()->back();
    QToolButton* forward = bar->stripArrows()->forward();
    // Nothing cut off: no arrow.
    QVERIFY(!back->isVisibleTo(bar) && !forward->isVisibleTo(bar));
    for (int i = 1; i <= 10; ++i)
        tabsOf(fixture).addTab(recordTab(QStringLiteral("con_%1").arg(i)));
    QCOMPARE(bar->tabItems().size(), 11);
    QScrollBar* scroll = bar->tabStrip()->horizontalScrollBar();
    // The scroll range is updated when the strip is laid out, which need not have happened when
    // `addTab` returns.
    QTRY_VERIFY(scroll->maximum() > 0);
    QCOMPARE(bar->quitButton()->geometry(), quitBefore);
    QCOMPARE(bar->height(), HomeAppBar::preferredHeight);
    // The active (last) tab is scrolled into sight.
    QTRY_COMPARE(scroll->value(), scroll->maximum());
    // Tabs are cut off: the arrows show it, each usable towards what is hidden.
    QVERIFY(back->isVisibleTo(bar) && forward->isVisibleTo(bar));
    QVERIFY(back->isEnabled() && !forward->isEnabled());
    back->click();
    QVERIFY(scroll->value() < scroll->maximum());
    QVERIFY(forward->isEnabled());
    forward->click();
    QCOMPARE(scroll->value(), scroll->maximum());

    // The wheel scrolls the strip back to its start.
    QWheelEvent wheel(QPointF(50, 20), bar->tabStrip()->viewport()->mapToGlobal(QPointF(50, 20)),
        QPoint(), QPoint(0, 120 * 40), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // The wheel turns by 40 notches of 120 units, far more than the strip is long, so the value
    // has to stop at 0. `sendEvent` delivers at once, which is why the result is compared without
    // polling.
    QCoreApplication::sendEvent(bar->tabStrip()->viewport(), &wheel);
    QCOMPARE(scroll->value(), 0);
}

void TestMainWindow::languageMenuSwitchesAndStoresOnlyChanges()
{
    MainWindowFixture fixture;
    HomeAppBar* bar = fixture.page().appBar();
    QCOMPARE(bar->languageButton()->text(), QStringLiteral("FR"));
    QMenu* menu = bar->languageMenu();
    QList<QAction*> actions = menu->actions();
    QCOMPARE(actions.size(), 3);
    // The cast is not checked at run time: it relies on each entry of the menu being a
    // `QWidgetAction`, and the labels are looked up inside its widget.
    const auto itemWidget
        = [](QAction* action) { return static_cast<QWidgetAction*>(action)->defaultWidget(); };
    QVERIFY(itemWidget(actions.at(0))->findChild<QLabel*>(QStringLiteral("currentLanguageCheck")));
    QVERIFY(!itemWidget(actions.at(1))->findChild<QLabel*>(QStringLiteral("currentLanguageCheck")));
    // The item's text, its flag drawn beside the name when no font draws the emoji flags.
    QLabel* english = itemWidget(actions.at(1))->findChild<QLabel*>(QStringLiteral("languageName"));
    QCOMPARE(english->accessibleName(), QStringLiteral("🇺🇸 English"));
    QCOMPARE(english->text(),
        LanguageSelector::hasEmojiFont() ? QStringLiteral("🇺🇸 English")
                                         : QStringLiteral("English"));

    // Saves are counted as a difference, since the window may already have written something while
    // it started.
    const int savesBefore = fixture.server().callCount("/object/save");
    actions.at(1)->trigger();
    // Waiting for the stored value also makes sure that the save has reached the server before the
    // calls are counted.
    QTRY_COMPARE(fixture.savedSetting("localeCode"), QStringLiteral("en"));
    QCOMPARE(fixture.container().currentLocaleProvider()->languageCode(), QStringLiteral("en"));
    QCOMPARE(bar->languageButton()->text(), QStringLiteral("EN"));
    const int savesAfter = fixture.server().callCount("/object/save");
    QCOMPARE(savesAfter, savesBefore + 1);

    // The current language again: nothing is written.
    awaitTask(bar->chooseLanguage(QStringLiteral("en")));
    // Leaves time for a save sent after the task has ended, which would otherwise escape the
    // count.
    QTest::qWait(50);
    QCOMPARE(fixture.server().callCount("/object/save"), savesAfter);
}

void TestMainWindow::expandButtonShowsWhileCollapsedAndWritesNothing()
{
    MainWindowFixture fixture;
    RightSidebarCollapsed* collapsed
        = fixture.container().sidebars()->rightSidebarCollapsedProvider();
    QVERIFY(collapsed->state()); // "searchViewOpen" is not set
    HomeAppBar* bar = fixture.page().appBar();
    QVERIFY(bar->expandButton()->isVisible());
    QCOMPARE(bar->expandButton()->toolTip(), QStringLiteral("Déployer"));
    QCOMPARE(fixture.page().rightSidebar()->width(), RightSidebarWrapper::collapsedWidth);

    const int saves = fixture.server().callCount("/object/save");
    QTest::mouseClick(bar->expandButton(), Qt::LeftButton);
    QVERIFY(!collapsed->state());
    QVERIFY(!bar->expandButton()->isVisible());
    // The collapsed flag changes during the click, but the sidebar reaches its width of 350 only
    // later, so the width is polled.
    QTRY_COMPARE(fixture.page().rightSidebar()->width(), 350);
    // Expanding from the bar may not store the setting; the pause lets a late request show up in
    // the count.
    QTest::qWait(20);
    QCOMPARE(fixture.server().callCount("/object/save"), saves);
}

// "Déployer" pressed from the keyboard leaves the keyboard in the search field of the sidebar it
// opened, as the sidebar's own handle does, not on the bell that follows the button; a click
// moves no focus.
void TestMainWindow::expandButtonFromTheKeyboardGoesIntoTheSidebar()
{
    MainWindowFixture fixture;
    HomePage& page = fixture.page();
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    RightSidebarCollapsed* collapsed
        = fixture.container().sidebars()->rightSidebarCollapsedProvider();
    // The panel object exists while the sidebar is collapsed, but its content is checked only
    // after expanding, inside the loop.
    auto* panel = qobject_cast<ResizableRightSidebar*>(page.rightSidebar()->content());
    QVERIFY(panel);
    QToolButton* expand = page.appBar()->expandButton();
    // Both keys that press a button are tried. The sidebar is collapsed again at the start of each
    // round, which brings the button back so that it can take the focus.
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Space }) {
        collapsed->setState(true);
        QTRY_VERIFY(expand->isVisible());
        expand->setFocus(Qt::TabFocusReason);
        QTest::keyClick(expand, key);
        QVERIFY(!collapsed->state());
        QVERIFY(panel->content());
        QTRY_COMPARE(QApplication::focusWidget(), panel->content()->searchField());
    }

    collapsed->setState(true);
    QTRY_VERIFY(expand->isVisible());
    // The focus is put on a known widget first, so the check after the click can tell that it has
    // not moved.
    page.appBar()->menuButton()->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(expand, Qt::LeftButton);
    QVERIFY(!collapsed->state());
    QTest::qWait(20);
    QCOMPARE(QApplication::focusWidget(), page.appBar()->menuButton());
}

// The search panel dragged as wide as it goes stays inside the window and leaves the content
// area its minimum; in a wider window it grows to its bound. A window that opens narrow first
// (as it does from the login size) leaves the panel's width as it was.
void TestMainWindow::searchPanelDraggedWideLeavesTheContentItsRoom()
{
    MainWindowFixture fixture;
    HomePage& page = fixture.page();
    SidebarProviders* sidebars = fixture.container().sidebars();
    // Goes through a narrow size on purpose: the stored width has to be 350 still once the window
    // is wide again, and not what 400 pixels would have left for it.
    page.resize(400, 750);
    page.resize(1200, 900);
    QCOMPARE(sidebars->rightSidebarWidthProvider()->state(), 350.0);
    QTest::mouseClick(page.appBar()->expandButton(), Qt::LeftButton);
    RightSidebarResizer* resizer = sidebars->rightSidebarResizerProvider();
    // Pending layout work is done before measuring. `QRect::right()` is left + width - 1, so a
    // sidebar flush with the window's edge gives `page.width() - 1` and passes.
    const auto keepsItsRoom = [&page] {
        QCoreApplication::processEvents();
        return page.rightSidebar()->geometry().right() < page.width()
            && page.contentArea()->width() >= HomePage::minimumContentWidth;
    };
    // A negative drag widens the panel. 2000 is more than the window offers, so the result is the
    // limit itself: 1200 - 325 - 480 = 395.
    resizer->handleDragUpdate(-2000);
    QCOMPARE(sidebars->rightSidebarWidthProvider()->state(), 1200.0 - 325 - 480);
    QTRY_COMPARE(page.rightSidebar()->width(), 1200 - 325 - 480);
    QVERIFY(keepsItsRoom());

    page.resize(1600, 900);
    resizer->handleDragUpdate(-2000);
    // The limit follows the window: 1600 - 325 - 480 = 795, still just below the fixed bound of
    // 800.
    QCOMPARE(sidebars->rightSidebarWidthProvider()->state(), 1600.0 - 325 - 480);
    QVERIFY(keepsItsRoom());
    page.resize(1900, 900);
    resizer->handleDragUpdate(-2000);
    // 1900 - 325 - 480 would allow 1095, so here the fixed bound of 800 decides.
    QCOMPARE(sidebars->rightSidebarWidthProvider()->state(), 800.0);
}

void TestMainWindow::failedReferenceDataKeepTheWindowUsable_data()
{
    // `fault` selects how the bundle fails, `reason` is the exact text the page has to show, and
    // `action` is the label of the button offered with it.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("action");
    const QString retry = QStringLiteral("Réessayer");
    QTest::newRow("500") << "500"
                         << "Le serveur a rencontré une erreur (500)." << retry;
    QTest::newRow("403: the server's reason") << "403"
                                              << "Données de référence réservées" << retry;
    // A refused session is not worth retrying, so this row expects a different button, and the
    // test ends early for it.
    QTest::newRow("401: back to the sign-in") << "401"
                                              << "Votre session a expiré."
                                              << "Se reconnecter";
    QTest::newRow("not JSON") << "not json"
                              << "La réponse du serveur est illisible." << retry;
    QTest::newRow("JSON but no object") << "array"
                                        << "La réponse du serveur est illisible." << retry;
    QTest::newRow("no server") << "no server"
                               << "La réponse du serveur n'a pas pu être reçue." << retry;
    QTest::newRow("too large") << "too large"
                               << "La réponse du serveur n'a pas pu être reçue." << retry;
}

// A bundle that cannot be had leaves the app bar and its drawer, says why in plain words and
// fetches again on "Réessayer"; a refused session leads back to the sign-in.
void TestMainWindow::failedReferenceDataKeepTheWindowUsable()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    QFETCH(QString, action);
    const std::string path = bundlePath();
    RawHttpListener::Reply huge;
    huge.bodyBytes = qint64(200) * 1024 * 1024;
    RawHttpListener hugeReplies(huge);
    // Two faults are made by sending the requests to another address. An empty string means that
    // the fixture's own server plays the fault; later steps test for this to tell the two groups
    // apart.
    const QString elsewhere = fault == "no server" ? closedAddress()
        : fault == "too large"                     ? hugeReplies.baseUrl()
                                                   : QString();
    // Used twice: by the fixture, so that the fault is in place before the window's first fetch,
    // and again before the retry. The rows "500" and "401" reach the last branch, where the text
    // itself becomes the status code.
    const auto breakBundle = [&](MainWindowFixture& fixture) {
        if (!elsewhere.isEmpty())
            fixture.setBaseUrl(elsewhere);
        else if (fault == "not json")
            fixture.server().replyNext(
                path, testserver::ScriptedReply { 200, "not json", "text/plain" });
        else if (fault == "array")
            fixture.server().replyNext(path, testserver::ScriptedReply { 200, "[]" });
        else if (fault == "403")
            fixture.server().refuseNext(path, 403, "Données de référence réservées");
        else
            fixture.server().failNext(path, fault.toInt());
    };
    MainWindowFixture fixture(
        MainWindowFixture::allRights, TabViewFactory::standard(), breakBundle);
    HomePage& page = fixture.page();
    QCOMPARE(page.content(), HomePage::Content::failed);

    // A failed check inside this lambda leaves only the lambda, so each call is followed by a look
    // at `currentTestFailed()` that ends the test itself.
    const auto checkFailureShown = [&] {
        const QStringList shown = visibleTexts(page);
        QVERIFY2(
            shown.contains(QStringLiteral("Les données de référence n'ont pas pu être chargées.")),
            qPrintable(shown.join(" | ")));
        QVERIFY2(shown.contains(reason), qPrintable(shown.join(" | ")));
        // Texts with "::" or "Exception" would be internal type names or raw error messages that
        // slipped through to the user.
        for (const QString& text : shown) {
            QVERIFY2(!text.contains("::") && !text.contains("Exception"), qPrintable(text));
        }
        QVERIFY(!page.contentArea());
    };
    checkFailureShown();
    if (QTest::currentTestFailed())
        return;

    // The drawer with its way out is there.
    QVERIFY(page.appBar());
    QTest::mouseClick(page.appBar()->menuButton(), Qt::LeftButton);
    QVERIFY(page.drawer());
    QVERIFY(page.drawer()->entryButton(QStringLiteral("Déconnexion")));
    QVERIFY(page.drawer()->entryButton(QStringLiteral("Quitter le logiciel")));
    QTest::mouseClick(page.drawer(), Qt::LeftButton, {}, QPoint(HomeDrawer::panelWidth + 100, 300));
    QVERIFY(!page.drawer());

    QAbstractButton* button = visibleButton(page, action);
    QVERIFY(button);
    if (fault == "401") {
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(!fixture.container().authNotifierProvider()->state());
        // One call, the first load: signing in again must not fetch the bundle on the way out.
        QCOMPARE(fixture.server().callCount(path), 1);
        return;
    }

    // A retry that fails again says so again.
    const int calls = fixture.server().callCount(path);
    // A scripted reply is used up by the fetch it answers, so it has to be queued again. With
    // another address the fault lasts for as long as that address is set.
    if (elsewhere.isEmpty())
        breakBundle(fixture);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(page.content(), HomePage::Content::failed);
    // In the rows that use another address no request reaches the fixture's server, so its count
    // has to be 0; otherwise the click adds exactly one fetch.
    QCOMPARE(fixture.server().callCount(path), elsewhere.isEmpty() ? calls + 1 : 0);
    checkFailureShown();
    if (QTest::currentTestFailed())
        return;

    // Once the server answers, the retry lays out the whole window.
    fixture.setBaseUrl(QString::fromStdString(fixture.server().baseUrl()));
    // Looked up again because the page has shown its failure anew since the last click, and the
    // earlier pointer may belong to a button that is gone.
    button = visibleButton(page, action);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(page.content(), HomePage::Content::ready);
    QVERIFY(page.appBar());
    QVERIFY(page.contentArea());
    QVERIFY(page.contentArea()->isVisible());
    QVERIFY(page.rightSidebar());
    QVERIFY(page.errorText().isEmpty());
    const QStringList shown = visibleTexts(page);
    // The failure's reason and its button have to be gone from the page, not merely covered by the
    // window laid out over them.
    QVERIFY(!shown.contains(reason));
    QVERIFY(!shown.contains(action));
}

// The moc output has to be included at the end because the class with `Q_OBJECT` is defined in a
// source file and not in a header.
AUMIRA_TEST(TestMainWindow)
#include "tst_main_window.moc"
