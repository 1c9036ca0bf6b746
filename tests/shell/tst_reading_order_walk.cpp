/*
 * Walks the keyboard focus once round the main window and checks that the order of the stops
 * matches the order in which their controls read on screen. The server is seeded first, then the
 * window opens and one of two screens is brought up until its late controls exist; only then does
 * the walk begin. The walk gathers the stops in a list, and a second pass sorts each stop into one
 * of four regions and compares it with the stop before it. Positions are taken from the layout,
 * not from what is scrolled into view, so the scrolling that Tab causes does not change the
 * verdict.
 */
#include "main_window_fixture.h"
#include "test_registry.h"

#include "data/providers/agenda_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/right_sidebar_collapsed.h"
#include "data/providers/sidebar_providers.h"
#include "data/providers/tab_notifier.h"
#include "data/providers/view_mode.h"
#include "presentation/pages/admin/admin_users_tab.h"
#include "presentation/pages/admin/admin_users_view.h"
#include "presentation/widgets/admin_frame/admin_card_grid.h"
#include "presentation/widgets/agenda/agenda_week_view.h"
#include "presentation/widgets/agenda/rendez_vous_grid.h"
#include "presentation/widgets/home_app_bar.h"
#include "presentation/widgets/home_drawer.h"
#include "presentation/widgets/left_sidebar/reminders_widget.h"
#include "presentation/widgets/left_sidebar_wrapper.h"
#include "presentation/widgets/main_content_area.h"
#include "presentation/widgets/right_sidebar_wrapper.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDate>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <nlohmann/json.hpp>

using testserver::Json;

namespace {
enum class WalkedScreen { weekView, usersScreen };

// Serves both as the number of rows seeded and as the number of cards the users screen must reach.
// The walk's limit of 400 presses has to cover the stops that these cards add.
constexpr int seededUsers = 60;

// Where `widget` lies in `region` as laid out, scroll areas at their start: a control that Tab
// scrolls into view keeps its place among the others.
QRect laidOutRect(const QWidget* widget, const QWidget* region)
{
    // Adds up the positions from the widget to the region. If the region is not among the parents,
    // the sum runs on to the top of the window.
    QPoint offset;
    for (const QWidget* each = widget; each && each != region; each = each->parentWidget()) {
        const QWidget* parent = each->parentWidget();
        // The direct child of a viewport is the content that scrolling moves, so its own position
        // is left out. With the content at y = -300 and a button at y = 320 inside it, the button
        // counts as 320, not 20.
        const auto* area
            = parent ? qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) : nullptr;
        if (!area || area->viewport() != parent)
            offset += each->pos();
    }
    return QRect(offset, widget->size());
}

// Whether `next` reads after `stop`: further right on the same line (their heights overlap), or
// lower.
bool readsAfter(const QRect& stop, const QRect& next)
{
    // QRect::bottom() is top + height - 1, so rows that merely touch are separate lines: a stop
    // from 10 to 29 shares a line with one that starts at 29, but not with one that starts at 30.
    // Equal left edges on one line pass; equal tops cannot reach the second case unless a
    // rectangle is empty.
    const bool sameLine = stop.top() <= next.bottom() && next.top() <= stop.bottom();
    return sameLine ? next.left() >= stop.left() : next.top() > stop.top();
}

// Text for the failure messages: the class name alone, or with the label and tooltip for a button,
// since many buttons share a class.
QString named(const QWidget* widget)
{
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        text += QStringLiteral(" \"%1\" (%2)").arg(button->text(), button->toolTip());
    return text;
}

// Writes the shared columns last, so an id, tenant or deletion mark in `keys` is overwritten.
Json seededRow(int id, Json keys)
{
    keys["id"] = id;
    keys["id_client"] = MainWindowFixture::tenant;
    keys["is_deleted"] = 0;
    return keys;
}

// The week of today with a template for each working day, three reminders for today, and for
// the users screen 60 users (two batches of cards), three roles and a grantable action.
void seedWorld(testserver::TestServer& server)
{
    testserver::RowStore& store = server.store();
    const QDate today = QDate::currentDate();
    store.insert("agenda.day",
        seededRow(1,
            { { "name", "Journée" }, { "color", "#FFFFFF" }, { "key", "08:00" },
                { "value", "18:00" }, { "is_default", 1 } }));
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday: a Wednesday goes back 2 days and a
    // Sunday 6, to the Monday of the week that is ending.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    for (int day = 0; day < 5; ++day)
        store.insert("agenda.day_template",
            seededRow(day + 1,
                { { "id_contact", MainWindowFixture::userId }, { "id_day", 1 },
                    { "day", monday.addDays(day).toString(Qt::ISODate).toStdString() },
                    { "key", "08:00" }, { "value", "18:00" } }));
    for (int id = 1; id <= 3; ++id)
        store.insert("public.reminder",
            seededRow(id,
                { { "subject", "Rappel " + std::to_string(id) },
                    { "reminderdate", today.toString(Qt::ISODate).toStdString() },
                    { "remindertime", "09:00" }, { "acknowledgereminder", 0 } }));
    for (int id = 1; id <= 3; ++id)
        store.insert("security.role",
            seededRow(id,
                { { "name", id == 1 ? std::string("Admin") : "Rôle " + std::to_string(id) },
                    { "rights", Json::array({ "menu.general" }) } }));
    store.insert("security.action", seededRow(1, { { "action", "menu.general" } }));
    // Ids start at 11 while the logins run from u001 to u060. The roles go round the three seeded
    // above: user 1 gets role 2, user 2 role 3, user 3 role 1.
    for (int id = 1; id <= seededUsers; ++id) {
        char login[16];
        std::snprintf(login, sizeof login, "u%03d", id);
        store.insert("person.user",
            seededRow(id + 10,
                { { "key", login }, { "value", std::string(login) + "@demo.local" },
                    { "roles", Json::array({ 1 + id % 3 }) } }));
    }
}
} // namespace

// The main window from the keyboard, with content that arrives once the window stands: Tab goes
// round the window as it reads, the app bar, then the open screen, then the left sidebar, then
// the right sidebar, and within each from the top down and from left to right as their controls
// are laid out.
class TestReadingOrderWalk : public QObject
{
    Q_OBJECT

private slots:
    void tabFollowsTheScreen_data()
    {
        QTest::addColumn<WalkedScreen>("screen");
        // The grids come with the week's reply, the reminder cards are listed again.
        QTest::newRow("week view") << WalkedScreen::weekView;
        // The cards come in batches, the roles tab's cards built between the first and the next.
        QTest::newRow("users screen") << WalkedScreen::usersScreen;
    }

    void tabFollowsTheScreen()
    {
        QFETCH(WalkedScreen, screen);
        QStringList rights = MainWindowFixture::allRights;
        rights << QStringLiteral("Admin");
        MainWindowFixture fixture(rights, TabViewFactory::standard(),
            std::function<void(testserver::TestServer&)>(seedWorld));
        AppContainer& container = fixture.container();
        // An expanded sidebar is needed here because the final check requires a stop in the right
        // sidebar as well.
        container.sidebars()->rightSidebarCollapsedProvider()->setState(false);
        HomePage& page = fixture.page();
        page.activateWindow();
        // QApplication::focusWidget() answers for the active window only, so the walk cannot start
        // before the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&page));
        auto* leftSidebar = page.findChild<LeftSidebarWrapper*>();
        auto* reminders = page.findChild<RemindersWidget*>();
        QVERIFY(leftSidebar && reminders);
        // A control built after the window; the walk must include it, otherwise the order of late
        // content would go untested.
        QWidget* lastLate = nullptr;
        if (screen == WalkedScreen::weekView) {
            container.agenda()->viewModeProvider()->setMode(QStringLiteral("week"));
            // Five grids, one for each day template seeded from Monday to Friday. The first
            // operand keeps the second from reading a view that does not exist yet.
            QTRY_VERIFY(page.findChild<AgendaWeekView*>()
                && page.findChild<AgendaWeekView*>()->grids().size() == 5);
            ReferenceDataNotifier* reference = container.records()->referenceDataNotifierProvider();
            QTRY_COMPARE(reminders->cards().size(), 3);
            // Hands the notifier its own list again, so the cards are listed anew with the same
            // content.
            reference->updateReminders(reference->state().bundle->lstReminders);
            QCOMPARE(reminders->cards().size(), 3);
            lastLate = page.findChild<AgendaWeekView*>()->grids().first();
        } else {
            for (const DrawerEntry& entry :
                HomeDrawer::entriesFor([](const QString&) { return true; })) {
                if (entry.kind == DrawerEntry::Kind::tab
                    && entry.tab.id == QLatin1String(AdminUsersView::tabId))
                    container.tabProvider()->addTab(entry.tab);
            }
            QTRY_VERIFY(qobject_cast<AdminUsersView*>(page.contentArea()->currentView()));
            auto* view = qobject_cast<AdminUsersView*>(page.contentArea()->currentView());
            QTRY_VERIFY(!view->isLoading());
            AdminCardGrid* grid = view->usersTab()->grid();
            QTRY_COMPARE(grid->rowCount(), seededUsers);
            // Scrolled to its end, the grid builds its last batch.
            QScrollBar* bar = grid->verticalScrollBar();
            // The comma expression scrolls again on each retry: every batch can raise the maximum,
            // so a single jump to the end might not reach the last card.
            QTRY_VERIFY((bar->setValue(bar->maximum()), grid->cards().size() == seededUsers));
            bar->setValue(0);
            lastLate = grid->cards().last()->findChild<QToolButton*>();
        }

        // Listed in the expected reading order; the index of a region is what the last comparison
        // checks.
        const QList<std::pair<QString, QWidget*>> regions { { QStringLiteral("app bar"),
                                                                page.appBar() },
            { QStringLiteral("screen"), page.contentArea() },
            { QStringLiteral("left sidebar"), leftSidebar },
            { QStringLiteral("right sidebar"), page.rightSidebar() } };
        const auto regionOf = [&regions](const QWidget* stop) -> qsizetype {
            for (qsizetype index = 0; index < regions.size(); ++index) {
                if (regions.at(index).second->isAncestorOf(stop))
                    return index;
            }
            return -1;
        };

        QWidget* menu = page.appBar()->menuButton();
        menu->setFocus(Qt::TabFocusReason);
        QList<QWidget*> stops { menu };
        // The limit ends a walk that never returns to the menu button; the focus check after the
        // loop then fails.
        for (int press = 0; press < 400; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* reached = QApplication::focusWidget();
            // Fails when Tab loses the focus or leaves it where it was. On the first press this
            // also covers a ring made of the menu button alone.
            QVERIFY2(reached && reached != stops.last(), qPrintable(named(stops.last())));
            if (reached == menu)
                break;
            // A stop met again before the menu button means a smaller ring that cuts off the rest
            // of the window.
            QVERIFY2(!stops.contains(reached), qPrintable(named(reached) + " met twice"));
            stops << reached;
        }
        QCOMPARE(QApplication::focusWidget(), menu);
        QVERIFY2(stops.contains(lastLate), qPrintable(named(lastLate)));

        // Regions in the order they were entered. The first stop of each is not compared by
        // position, since the stop before it belongs to another region.
        QList<qsizetype> visited;
        for (qsizetype index = 0; index < stops.size(); ++index) {
            QWidget* stop = stops.at(index);
            const qsizetype region = regionOf(stop);
            QVERIFY2(region >= 0, qPrintable(named(stop) + " in no part of the window"));
            if (visited.isEmpty() || visited.last() != region) {
                // Having left a region, the walk may not return to it.
                QVERIFY2(!visited.contains(region),
                    qPrintable(named(stop) + " comes back to the " + regions.at(region).first
                        + " after another part"));
                visited << region;
                continue;
            }
            QWidget* area = regions.at(region).second;
            // Index 0 took the branch above because `visited` was empty, so there is a stop before
            // this one, and it lies in the same region.
            QWidget* before = stops.at(index - 1);
            QVERIFY2(readsAfter(laidOutRect(before, area), laidOutRect(stop, area)),
                qPrintable(named(stop) + " reached after " + named(before) + " in the "
                    + regions.at(region).first));
        }
        // Also fails when a region had no stop at all, which the checks inside the loop cannot
        // notice.
        QCOMPARE(visited, QList<qsizetype>({ 0, 1, 2, 3 }));
    }
};

AUMIRA_TEST(TestReadingOrderWalk)
#include "tst_reading_order_walk.moc"
