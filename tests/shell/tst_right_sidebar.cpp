/*
 * Exercises the right sidebar's search panel against a test server, together with the table model,
 * resize handle and collapsible frame around it. Most tests call open() to build the fixture and a
 * panel on its container, seed contacts, search through the real field, and then look at the
 * tables, the open tabs, the toasts or the rows the server holds. The helpers use the fixture and
 * the panel directly, so open() has to come first, and contacts must be seeded before the search
 * that should find them. cleanup() takes both down again, so no state passes from one test to the
 * next through them.
 */
#include "await_task.h"
#include "focus_walk.h"
#include "main_window_fixture.h"
#include "search_failure_rows.h"
#include "signed_in_client.h"
#include "test_registry.h"

#include "data/providers/session_notifier.h"
#include "data/providers/session_state.h"

#include "config/themes/visual_theme.h"
#include "data/models/company.h"
#include "data/models/contact.h"
#include "data/models/item.h"
#include "data/models/readable_ink.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/right_sidebar_collapsed.h"
#include "data/providers/search_notifier.h"
#include "data/providers/session_notifier.h"
#include "data/providers/sidebar_providers.h"
#include "data/providers/tab_notifier.h"
#include "presentation/kit/keyboard_rules.h"
#include "presentation/widgets/resizable_right_sidebar.h"
#include "presentation/widgets/right_sidebar_content.h"
#include "presentation/widgets/search/search_kind_tabs.h"
#include "presentation/widgets/search/search_record_menu.h"
#include "presentation/widgets/search/search_table_model.h"
#include "presentation/widgets/search/search_table_view.h"
#include "presentation/widgets/search/sidebar_resize_handle.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <nlohmann/json.hpp>

namespace {
constexpr int sidebarTenant = MainWindowFixture::tenant;

// Two live rooms and a deleted one in the same site. Room 32 is the one the tests look up by id,
// and room 34 must not appear in the room menu.
void seedRooms(testserver::TestServer& server)
{
    auto& store = server.store();
    store.insert("location.site",
        { { "id", 3 }, { "id_client", sidebarTenant }, { "is_deleted", 0 }, { "name", "Centre" } });
    store.insert("location.local",
        { { "id", 31 }, { "id_client", sidebarTenant }, { "is_deleted", 0 }, { "id_site", 3 },
            { "name", "Salle 1" } });
    store.insert("location.local",
        { { "id", 32 }, { "id_client", sidebarTenant }, { "is_deleted", 0 }, { "id_site", 3 },
            { "name", "Salle 2" } });
    store.insert("location.local",
        { { "id", 34 }, { "id_client", sidebarTenant }, { "is_deleted", 1 }, { "id_site", 3 },
            { "name", "Ancienne" } });
}

// Any kind other than "contact" or "company" is read as an Item, so a misspelt kind in a data row
// would not fail here but produce a product.
std::shared_ptr<const Entity> readRecord(const QString& kind, const Json& json)
{
    if (kind == QLatin1String("contact"))
        return std::make_shared<Contact>(Contact::fromJson(json));
    if (kind == QLatin1String("company"))
        return std::make_shared<Company>(Company::fromJson(json));
    return std::make_shared<Item>(Item::fromJson(json));
}

// The display texts of one row across all columns. A cell without a value gives an empty string,
// so the expected lists need an entry for it too.
QStringList rowTexts(const SearchTableModel& model, int row)
{
    QStringList cells;
    for (int column = 0; column < model.columnCount(); ++column)
        cells << model.data(model.index(row, column)).toString();
    return cells;
}

QStringList headings(const SearchTableModel& model)
{
    QStringList texts;
    for (int column = 0; column < model.columnCount(); ++column)
        texts << model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    return texts;
}
} // namespace

class TestRightSidebar : public QObject
{
    Q_OBJECT

private:
    // The panel is built on a pointer to this fixture's container, so the fixture has to outlive
    // it. Members are destroyed in reverse order, which keeps that true even without cleanup().
    std::unique_ptr<MainWindowFixture> m_fixture;
    std::unique_ptr<RightSidebarContent> m_panel;

    void open()
    {
        m_fixture = std::make_unique<MainWindowFixture>(
            MainWindowFixture::allRights, TabViewFactory::standard(), seedRooms);
        // A panel of its own as a top-level window, apart from the fixture's main window but
        // sharing its container, so searches, tabs and session state can be read from the
        // providers.
        m_panel = std::make_unique<RightSidebarContent>(&m_fixture->container());
        m_panel->resize(350, 700);
        m_panel->show();
    }

    // Lays `keys` over a complete default row: passing only a last name of Dupuis keeps the first
    // name Aimé, which is where the tab title "Aimé, Dupuis" comes from.
    void seedContact(int id, Json keys)
    {
        Json row { { "id", id }, { "id_client", sidebarTenant }, { "is_deleted", 0 },
            { "firstname", "Aimé" }, { "lastname", "Delorme" } };
        for (auto& [key, value] : keys.items())
            row[key] = value;
        m_fixture->server().store().insert("person.contact", row);
    }

    // Types the text and presses Return as a user would, then waits for the answer. A failed
    // QVERIFY leaves only this helper; the calling test carries on with its failure recorded.
    void search(const QString& text)
    {
        QLineEdit* field = m_panel->searchField();
        field->setFocus();
        field->clear();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        SearchNotifier* holder = m_fixture->container().sidebarSearchProvider();
        // qWaitFor tests its condition before waiting, so this relies on Return having marked the
        // search as loading by the time keyClick returns.
        QVERIFY(
            QTest::qWaitFor([holder] { return !holder->state().isLoading; }, TestWaits::receiptMs));
    }

    // Reads the store itself rather than the panel, so it shows what was really saved. An unknown
    // id gives an empty object, whose value() calls fall back to their defaults and so fail the
    // comparisons with 31 or 32.
    Json storedContact(int id)
    {
        for (const Json& row :
            m_fixture->server().store().list("person.contact", sidebarTenant, {}, std::nullopt)) {
            if (row.value("id", 0) == id)
                return row;
        }
        return Json::object();
    }

    // In viewport coordinates, so mouse events have to be sent to the table's viewport and not to
    // the table. The row must exist, as an invalid index has no rectangle.
    QPoint cellCentre(SearchTableView* table, int row)
    {
        return table->visualRect(table->model()->index(row, 0)).center();
    }

private slots:
    // Runs after every test and every data row. The panel goes first because it still refers to
    // the fixture's container.
    void cleanup()
    {
        m_panel.reset();
        m_fixture.reset();
    }

    void cells_data()
    {
        // The heading kind and the record kind are separate columns on purpose of the rows that
        // mix them: the headings follow the chosen kind, the cells follow the record's own type.
        QTest::addColumn<int>("heading");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("expectedHeadings");
        QTest::addColumn<QStringList>("expectedCells");

        const QStringList client { "Nom", "Localité", "Téléphone" };
        const QStringList company { "Nom", "Email", "Téléphone" };
        const QStringList product { "Nom", "Prix", "Garantie" };
        const int asClient = static_cast<int>(SearchType::client);
        const int asCompany = static_cast<int>(SearchType::company);
        const int asProduct = static_cast<int>(SearchType::product);
        QTest::newRow("contact with its room and phone")
            << asClient << "contact"
            << R"({"id":1,"id_client":7,"firstname":"Léa","lastname":"Roy","local":"Salle 9",
                  "phone":"555-0101","ddn":"1980-01-02"})"
            << client << QStringList { "Léa, Roy", "Salle 9", "555-0101" };
        // No room name in the row, only id 32, which the reference data turns into "Salle 2". The
        // missing last name still leaves the comma and the space behind the first name.
        QTest::newRow("contact's room found by id")
            << asClient << "contact"
            << R"({"id":1,"id_client":7,"firstname":"Léa","id_local":32})" << client
            << QStringList { "Léa, ", "Salle 2", "" };
        // Room 99 is not among the seeded ones, so the cell stays empty instead of showing the id.
        // The second column still holds the contact's room although its heading says Email.
        QTest::newRow("contact under company headings")
            << asCompany << "contact"
            << R"({"id":1,"id_client":7,"lastname":"Roy","id_local":99,"phone":"1"})" << company
            << QStringList { ", Roy", "", "1" };
        // "S/O" replaces a missing name only; a missing phone is left empty.
        QTest::newRow("company without a name") << asCompany << "company"
                                                << R"({"id":2,"id_client":7,"email":"a@b.c"})"
                                                << company << QStringList { "S/O", "a@b.c", "" };
        // A product without a price, like one whose price does not read, shows "0.00".
        QTest::newRow("product without price nor warranty")
            << asProduct << "product"
            << R"({"id":3,"id_client":7,"name":"Vis"})" << product
            << QStringList { "Vis", "0.00", " " };
        QTest::newRow("product with an unreadable price")
            << asProduct << "product"
            << R"({"id":3,"id_client":7,"price_unit_sell":"n/a"})" << product
            << QStringList { "S/O", "0.00", " " };
        // A whole number keeps one decimal, 20 giving "20.0", unlike the "0.00" of a missing
        // price. The warranty joins number and unit with a space, which is why a product without
        // either expects a single space.
        QTest::newRow("product with a whole price and a warranty")
            << asProduct << "product"
            << R"({"id":3,"id_client":7,"price_unit_sell":20,"warranty":2,"warranty_unit":"month"})"
            << product << QStringList { "S/O", "20.0", "2 month" };
        QTest::newRow("product price with decimals under client headings")
            << asClient << "product"
            << R"({"id":3,"id_client":7,"price_unit_sell":12.5})" << client
            << QStringList { "S/O", "12.5", " " };
    }

    void cells()
    {
        QFETCH(int, heading);
        QFETCH(QString, kind);
        QFETCH(QString, row);
        QFETCH(QStringList, expectedHeadings);
        QFETCH(QStringList, expectedCells);
        open();
        // The model is given the reference data of the fixture, which it needs to find a room by
        // its id. It is tested without a view, so the panel that open() builds plays no part.
        SearchTableModel model(m_fixture->container().records()->referenceDataNotifierProvider());
        model.setHeadingKind(static_cast<SearchType>(heading));
        model.setRecords({ readRecord(kind, Json::parse(row.toStdString())) });
        QCOMPARE(headings(model), expectedHeadings);
        QCOMPARE(rowTexts(model, 0), expectedCells);
    }

    void deactivatedRowsAreTinted()
    {
        open();
        // No reference data is passed: only the background is read here, and no room has to be
        // found.
        SearchTableModel model(nullptr);
        auto deleted = std::make_shared<Company>();
        deleted->isDeleted = 1;
        model.setRecords({ std::make_shared<Company>(), deleted });
        QVERIFY(!model.data(model.index(0, 0), Qt::BackgroundRole).isValid());
        // Column 2 is read rather than column 0, so the tint has to reach past the first cell.
        QVERIFY(model.data(model.index(1, 2), Qt::BackgroundRole).isValid());
    }

    // Each kind keeps its own query and rows. Typing changes the query, but only Return asks the
    // server.
    void enterSearchesAndKindTabsKeepTheirQueries()
    {
        open();
        seedContact(11, { { "lastname", "Dupuis" }, { "phone", "555-0101" } });
        seedContact(12, { { "lastname", "Dupont" } });
        QCOMPARE(m_panel->searchField()->placeholderText(), QStringLiteral("Rechercher client..."));
        QTest::keyClicks(m_panel->searchField(), QStringLiteral("Dup"));
        // Still no request after three typed letters, so a search that started on each keystroke
        // would fail here.
        QCOMPARE(m_fixture->server().callCount("/entity/person/criteria/Dup"), 0);
        // "Dup" is the start of both last names, hence two rows.
        search(QStringLiteral("Dup"));
        QCOMPARE(m_panel->resultsTable()->model()->rowCount(), 2);

        SearchKindTabs* tabs = m_panel->kindTabs();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(SearchType::company).center());
        QCOMPARE(m_panel->currentKind(), SearchType::company);
        QCOMPARE(m_panel->searchField()->text(), QString());
        QCOMPARE(
            m_panel->searchField()->placeholderText(), QStringLiteral("Rechercher company..."));
        QCOMPARE(m_panel->resultsTable()->model()->rowCount(), 0);
        // Typed but not submitted. The last check still finds "Acme" as the query of the company
        // kind, so queries are kept as they are typed.
        QTest::keyClicks(m_panel->searchField(), QStringLiteral("Acme"));
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(SearchType::client).center());
        QCOMPARE(m_panel->searchField()->text(), QStringLiteral("Dup"));
        QCOMPARE(m_panel->resultsTable()->model()->rowCount(), 2);
        // The count is still 1: coming back to the client tab shows the rows already held and
        // sends no second request.
        QCOMPARE(m_fixture->server().callCount("/entity/person/criteria/Dup"), 1);
        QCOMPARE(m_fixture->container().sidebarSearchProvider()->state().queries.value(
                     SearchType::company),
            QStringLiteral("Acme"));
    }

    void failedSearchSaysSoUntilOneAnswers_data() { SearchFailureRows::add(); }

    // A failed search shows what failed in place of the rows of the earlier query, whose table
    // is hidden; a 401 raises the session announcement too. The next search that answers
    // shows its rows again.
    void failedSearchSaysSoUntilOneAnswers()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, expected);
        open();
        seedContact(11, { { "lastname", "Dupuis" } });
        search(QStringLiteral("Dupuis"));
        QCOMPARE(m_panel->resultsTable()->model()->rowCount(), 1);
        QVERIFY(!m_panel->showsFailure());

        const std::string path = "/entity/person/criteria/Dupont";
        // Only the path of the second query is scripted to fail, so the searches for Dupuis before
        // and after get real answers.
        SearchFailureRows::script(m_fixture->server(), path, status, body);
        search(QStringLiteral("Dupont"));
        // One call means that the failure came from this request and that the search was not
        // repeated by itself.
        QCOMPARE(m_fixture->server().callCount(path), 1);
        QVERIFY(m_panel->showsFailure());
        QVERIFY(m_panel->failureLabel()->isVisible());
        QCOMPARE(m_panel->failureLabel()->text(), expected);
        QVERIFY(!m_panel->resultsTable()->isVisible());
        // Holds in both directions: a 401 must refuse the session, and any other failure must
        // leave it alone.
        QCOMPARE(m_fixture->container().sessionProvider()->state() == SessionState::SessionRefused,
            status == 401);

        // A refused session: the next search comes once the same user has signed in again.
        if (status == 401)
            SignedInClient::signInAgain(m_fixture->container(), m_fixture->server());
        search(QStringLiteral("Dupuis"));
        QVERIFY(!m_panel->showsFailure());
        QVERIFY(!m_panel->failureLabel()->isVisible());
        QVERIFY(m_panel->resultsTable()->isVisible());
        QCOMPARE(m_panel->resultsTable()->model()->rowCount(), 1);
    }

    void doubleClickOpensOneTabAndRecordsTheHistory()
    {
        open();
        seedContact(11, { { "lastname", "Dupuis" } });
        search(QStringLiteral("Dupuis"));
        SearchTableView* table = m_panel->resultsTable();
        // A single click selects at most; the count of zero below shows that it opens nothing.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cellCentre(table, 0));
        const TabNotifier* tabs = m_fixture->container().tabProvider();
        // Reads the tab state afresh at each call, so the same lambda serves before and after the
        // double clicks.
        const auto countOpen = [tabs] {
            return std::count_if(tabs->state().openedTabs.cbegin(), tabs->state().openedTabs.cend(),
                [](const AppTab& tab) { return tab.id == QLatin1String("con_11"); });
        };
        QCOMPARE(countOpen(), 0);
        // The second double click finds the tab already open: one tab and one history row are
        // expected, not two.
        for (int twice = 0; twice < 2; ++twice)
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cellCentre(table, 0));
        QCOMPARE(countOpen(), 1);
        const AppTab& active = tabs->state().openedTabs.at(tabs->state().activeIndex);
        QCOMPARE(active.id, QStringLiteral("con_11"));
        QCOMPARE(active.title, QStringLiteral("Aimé, Dupuis"));
        QCOMPARE(active.type, TabType::client);
        QCOMPARE(m_panel->historyTable()->model()->rowCount(), 1);

        // A company with an id but no name, opened directly without a search. Its title falls back
        // to "Companie ?" while its id still gives "comp_4", and the history gains a second row.
        auto nameless = std::make_shared<Company>();
        nameless->id = 4;
        m_panel->_openFolder2(nameless);
        // Looks the active tab up again, because `active` was taken before this opening.
        QCOMPARE(tabs->state().openedTabs.at(tabs->state().activeIndex).title,
            QStringLiteral("Companie ?"));
        QCOMPARE(
            tabs->state().openedTabs.at(tabs->state().activeIndex).id, QStringLiteral("comp_4"));
        QCOMPARE(m_panel->historyTable()->model()->rowCount(), 2);
    }

    // From the keyboard: Tab from the search field reaches the results, the first row is
    // current, Down moves to the next, and Enter opens it as a double click does.
    void enterOpensTheCurrentResult()
    {
        open();
        seedContact(11, { { "lastname", "Dupuis" } });
        seedContact(12, { { "lastname", "Dupont" } });
        search(QStringLiteral("Dup"));
        SearchTableView* table = m_panel->resultsTable();
        QCOMPARE(table->model()->rowCount(), 2);
        QVERIFY(table->focusPolicy() & Qt::TabFocus);
        // Tab leaves the table instead of walking its cells.
        QVERIFY(!table->tabKeyNavigation());
        // Giving the focus must also choose a current row; without one, Return would have nothing
        // to open and Down no place to start.
        table->setFocus(Qt::TabFocusReason);
        QCOMPARE(table->currentIndex().row(), 0);
        // The keyboard's place shows: the current row is drawn in the selection's colour.
        QVERIFY(table->selectionModel()->isRowSelected(0, {}));
        const QImage drawn = table->viewport()->grab().toImage();
        // The point lies 40 pixels left of the cell's centre and 12 above it. It has to fall on
        // the row's fill and not on a letter, since the colours are compared exactly.
        const QColor shown = drawn.pixelColor(cellCentre(table, 0) - QPoint(40, 12));
        QCOMPARE(shown.name(), table->palette().color(QPalette::Highlight).name());
        QTest::keyClick(table, Qt::Key_Down);
        // Taken from the model before Return, so the test does not depend on whether Dupuis or
        // Dupont is listed second.
        const std::shared_ptr<const Entity> second
            = table->searchModel()->recordAt(table->currentIndex());
        QVERIFY(second);
        QTest::keyClick(table, Qt::Key_Return);
        const TabNotifier* tabs = m_fixture->container().tabProvider();
        const AppTab& active = tabs->state().openedTabs.at(tabs->state().activeIndex);
        QCOMPARE(active.id, QStringLiteral("con_") + QString::number(second->id.value_or(0)));
    }

    // The current rows of both tables show in the full selection colour while the table holds
    // the focus, and in the quiet one, on screen, once the keyboard has left it.
    void selectionTurnsQuietWhenTheKeyboardLeaves_data()
    {
        QTest::addColumn<AppTheme>("look");
        QTest::newRow("light") << AppTheme::light;
        QTest::newRow("dark") << AppTheme::dark;
    }

    void selectionTurnsQuietWhenTheKeyboardLeaves()
    {
        QFETCH(AppTheme, look);
        // Set before open(), so the panel is built under the look being tested, and kept in a
        // named variable so that it lasts until the test ends.
        const FocusWalk::ProgramLook programLook(look);
        open();
        seedContact(11, { { "lastname", "Dupuis" } });
        search(QStringLiteral("Dupuis"));
        SearchTableView* results = m_panel->resultsTable();
        SearchTableView* history = m_panel->historyTable();
        results->setFocus(Qt::TabFocusReason);
        // Opening the result puts it in the history, which gives both tables a row to select.
        QTest::keyClick(results, Qt::Key_Return);
        QTRY_COMPARE(history->model()->rowCount(), 1);
        m_panel->activateWindow();
        // The palette has separate active and inactive colours, so the window must be active
        // before the focus alone can decide between them.
        QVERIFY(QTest::qWaitForWindowActive(m_panel.get()));
        m_panel->searchField()->setFocus(Qt::TabFocusReason);
        // The first row as the screen shows it, at the right end of its first cell.
        const auto shown = [this](SearchTableView* table) {
            const QRect cell = table->visualRect(table->model()->index(0, 0));
            const QPoint spot = table->viewport()->mapTo(
                m_panel.get(), QPoint(cell.right() - 3, cell.center().y()));
            return m_panel->screen()
                ->grabWindow(m_panel->winId(), spot.x(), spot.y(), 1, 1)
                .toImage()
                .pixelColor(0, 0);
        };
        const QPalette& palette = visualThemeFor(look).palette;
        // The style shades the colour it fills with a little.
        const auto near = [](const QColor& drawn, const QColor& meant) {
            // A ratio close to 1 means that the two colours hardly differ in lightness, which lets
            // a slightly shaded fill pass. Full and quiet colours must contrast by more than this
            // for the checks to tell them apart.
            return ReadableInk::contrastRatio(drawn, meant) < 1.1;
        };
        const QColor full = palette.color(QPalette::Active, QPalette::Highlight);
        const QColor quiet = palette.color(QPalette::Inactive, QPalette::Highlight);

        results->setFocus(Qt::TabFocusReason);
        // Retried, because the repaint comes through the event loop after the focus has moved.
        QTRY_VERIFY2(near(shown(results), full), qPrintable(shown(results).name()));
        history->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY2(near(shown(history), full), qPrintable(shown(history).name()));
        // Moving from one table to the other must already quieten the first, even though the focus
        // is still inside the panel.
        QTRY_VERIFY2(near(shown(results), quiet), qPrintable(shown(results).name()));
        m_panel->searchField()->setFocus(Qt::BacktabFocusReason);
        QTRY_VERIFY2(near(shown(history), quiet), qPrintable(shown(history).name()));
        // No retry is needed: this table was seen quiet above and has not had the focus since.
        QVERIFY(near(shown(results), quiet));
    }

    void contextMenu_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("isDeleted");
        QTest::addColumn<QStringList>("entries");
        // An empty entry is a separator, whose text is empty. An active record offers "Supprimer"
        // and a deactivated one "Activer" in its place; the room entry is expected for the contact
        // only.
        QTest::newRow("active contact")
            << "contact" << 0
            << QStringList { "Ouvrir", "Éditer", "", "Emplacement", "", "Supprimer" };
        QTest::newRow("deactivated company")
            << "company" << 1 << QStringList { "Ouvrir", "Éditer", "", "Activer" };
    }

    void contextMenu()
    {
        QFETCH(QString, kind);
        QFETCH(int, isDeleted);
        QFETCH(QStringList, entries);
        open();
        // Room 32 is the record's current room, which the room menu has to mark.
        const Json row { { "id", 5 }, { "id_client", sidebarTenant }, { "is_deleted", isDeleted },
            { "id_local", 32 } };
        m_panel->_showContextMenu(m_panel->mapToGlobal(QPoint(10, 10)), readRecord(kind, row));
        SearchRecordMenu* menu = m_panel->contextMenu();
        QVERIFY(menu);
        QStringList shown;
        for (QAction* action : menu->actions()) {
            shown << action->text();
            // The other entries are expected to be shown but disabled. Separators are skipped, as
            // their enabled state says nothing.
            const bool mayAct = action->text() == QLatin1String("Ouvrir")
                || action->text() == QLatin1String("Emplacement");
            if (!action->isSeparator())
                QCOMPARE(action->isEnabled(), mayAct);
        }
        QCOMPARE(shown, entries);
        // The company has no room menu, so this part runs for the contact only. Bold type becomes
        // a star in the compared names: "Salle 2*" is the current room, and the deleted room 34 is
        // absent.
        if (QMenu* rooms = menu->roomMenu()) {
            QStringList names;
            for (QAction* action : rooms->actions())
                names << action->text() + (action->font().bold() ? "*" : "");
            QCOMPARE(names, (QStringList { "Salle 1", "Salle 2*" }));
        }
        menu->close();
    }

    // Changing the room from an incomplete record must not erase the fields that the record lacks.
    // The phone and the note are stored on the server but missing from the object passed in.
    void roomChangeKeepsTheStoredFields()
    {
        open();
        seedContact(11,
            { { "lastname", "Dupuis" }, { "phone", "555-0101" }, { "note", "allergie" },
                { "id_local", 31 }, { "local", "Salle 1" } });
        search(QStringLiteral("Dupuis"));
        // Drops earlier messages, so that the exact comparison below sees only those of the room
        // change.
        m_fixture->env().toasts().clear();
        // A row that carries only part of the contact.
        auto partial = std::make_shared<Contact>();
        partial->id = 11;
        partial->idClient = sidebarTenant;
        partial->firstname = QStringLiteral("Aimé");
        Local room;
        room.id = 32;
        room.name = QStringLiteral("Salle 2");
        const int searchesBefore = m_fixture->server().callCount("/entity/person/criteria/Dupuis");
        // Waits for the whole task, including the search it repeats; the checks below read its
        // results without retrying.
        awaitTask(m_panel->_updateContactLocal(partial, room));

        // Both the room's id and its name must change, since the contact stores the two side by
        // side. Updating only the id would leave "Salle 1" as the text.
        const Json stored = storedContact(11);
        QCOMPARE(stored.value("id_local", 0), 32);
        QCOMPARE(stored.value("local", std::string()), std::string("Salle 2"));
        QCOMPARE(stored.value("phone", std::string()), std::string("555-0101"));
        QCOMPARE(stored.value("note", std::string()), std::string("allergie"));
        QCOMPARE(stored.value("lastname", std::string()), std::string("Dupuis"));
        QCOMPARE(m_fixture->env().toasts().messages(ToasterColor::green),
            QStringList { "Emplacement mis à jour" });
        // The current query is sent once more after the save, which is how the table comes to show
        // the new room in its second column.
        QCOMPARE(
            m_fixture->server().callCount("/entity/person/criteria/Dupuis"), searchesBefore + 1);
        QCOMPARE(m_panel->resultsTable()->searchModel()->data(
                     m_panel->resultsTable()->model()->index(0, 1)),
            QVariant(QStringLiteral("Salle 2")));
    }

    void failedRoomChangeSaysSo_data()
    {
        QTest::addColumn<std::string>("failingPath");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("red"); // empty: the session announcement instead
        const std::string save = "/object/save";
        // The scripted reply carries the message "Salle verrouillée" in every case. For a 500 the
        // expected text leaves it out and gives the status instead, while the 403 row expects it
        // as the reason.
        QTest::newRow("save 500") << save << 500
                                  << "Erreur lors de la mise à jour. Le serveur a rencontré une "
                                     "erreur (500).";
        QTest::newRow("save 401") << save << 401 << QString();
        QTest::newRow("save 403 with a reason")
            << save << 403 << "Erreur lors de la mise à jour. Salle verrouillée";
        // Fails on the read that comes before the save. The user is told the same way as for a
        // failed save, and nothing is written.
        QTest::newRow("contact unreadable")
            << std::string("/entity/person/11") << 500
            << "Erreur lors de la mise à jour. Le serveur a rencontré une erreur (500).";
    }

    // A failed room change is told once, in the user's words, and stores nothing.
    void failedRoomChangeSaysSo()
    {
        QFETCH(std::string, failingPath);
        QFETCH(int, status);
        QFETCH(QString, red);
        open();
        seedContact(11, { { "id_local", 31 } });
        // The read of the contact writes its activity row without waiting, through the save too.
        m_fixture->server().replyNext(failingPath,
            { status,
                R"({"type":"error","success":false,"message":"Salle verrouillée","data":null})" },
            2);
        auto contact = std::make_shared<Contact>();
        contact->id = 11;
        contact->idClient = sidebarTenant;
        Local room;
        room.id = 32;
        awaitTask(m_panel->_updateContactLocal(contact, room));
        // Compares the whole list, so a second red message for the same failure would fail as
        // well.
        QCOMPARE(m_fixture->env().toasts().messages(ToasterColor::red),
            red.isEmpty() ? QStringList() : QStringList { red });
        QVERIFY(m_fixture->env().toasts().messages(ToasterColor::green).isEmpty());
        // An empty `red` marks the 401 row: the refused session is announced in place of a red
        // message, not in addition to it.
        QCOMPARE(m_fixture->container().sessionProvider()->state() == SessionState::SessionRefused,
            red.isEmpty());
        QCOMPARE(storedContact(11).value("id_local", 0), 31);
    }

    void dragResizesWithinBoundsAndOnlyWithThePrimaryButton()
    {
        open();
        // A window with room beside the content for the sidebar's upper bound.
        m_fixture->page().resize(1900, 900);
        SidebarProviders* sidebars = m_fixture->container().sidebars();
        SidebarResizeHandle handle(&m_fixture->container());
        handle.resize(SidebarResizeHandle::stripWidth, 400);
        handle.show();
        QVERIFY(QTest::qWaitForWindowExposed(&handle));
        const QPoint start(5, 200);
        // Press, move and release as one gesture. The move is built by hand so that it reports the
        // left button as held, and carries a global position that matches the local one; `dx` is
        // negative towards the left.
        const auto drag = [&handle, start](int dx) {
            QTest::mousePress(&handle, Qt::LeftButton, {}, start);
            QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(dx, 0)),
                handle.mapToGlobal(QPointF(start + QPoint(dx, 0))), Qt::NoButton, Qt::LeftButton,
                Qt::NoModifier);
            QCoreApplication::sendEvent(&handle, &move);
            QTest::mouseRelease(&handle, Qt::LeftButton, {}, start + QPoint(dx, 0));
        };
        QCOMPARE(sidebars->rightSidebarWidthProvider()->state(), 350.0);
        // The sidebar lies on the right, so pulling its edge left widens it: 350 + 100 = 450.
        drag(-100);
        QCOMPARE(sidebars->rightSidebarWidthProvider()->state(), 450.0);
        QVERIFY(!sidebars->isResizingProvider()->state());
        // 450 - 2000 would be negative, so the width stops at the lower bound of 200; the next
        // drag asks for 200 + 2000 and stops at 800.
        drag(2000);
        QCOMPARE(sidebars->rightSidebarWidthProvider()->state(), 200.0);
        drag(-2000);
        QCOMPARE(sidebars->rightSidebarWidthProvider()->state(), 800.0);

        // The width is at its upper bound here and a move to the left would only widen it, so the
        // telling check is that the resizing flag stays false after the press.
        QTest::mousePress(&handle, Qt::RightButton, {}, start);
        QVERIFY(!sidebars->isResizingProvider()->state());
        QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(-50, 0)),
            handle.mapToGlobal(QPointF(start + QPoint(-50, 0))), Qt::NoButton, Qt::RightButton,
            Qt::NoModifier);
        QCoreApplication::sendEvent(&handle, &move);
        QCOMPARE(sidebars->rightSidebarWidthProvider()->state(), 800.0);
        QTest::mouseRelease(&handle, Qt::RightButton, {}, start);
    }

    void collapseAndExpandRebuildThePanel()
    {
        open();
        RightSidebarCollapsed* collapsed
            = m_fixture->container().sidebars()->rightSidebarCollapsedProvider();
        // Set before the frame is built, so the frame starts expanded and with content.
        collapsed->setState(false);
        ResizableRightSidebar frame(&m_fixture->container());
        frame.show();
        QVERIFY(frame.content());
        QCOMPARE(frame.collapseButton()->toolTip(), QStringLiteral("Rétracter"));
        // Leaves a query in the shared search state, which outlives the panel. The empty field at
        // the end therefore shows that a new panel does not take that query over.
        m_fixture->container().sidebarSearchProvider()->updateQuery(
            QStringLiteral("Dup"), SearchType::client);
        frame.collapseButton()->click();
        QVERIFY(collapsed->state());
        // Collapsing leaves no content at all, so a pointer to the panel taken earlier must not be
        // used afterwards.
        QVERIFY(!frame.content());
        QCOMPARE(frame.collapseButton()->toolTip(), QStringLiteral("Déployer"));
        frame.collapseButton()->click();
        QVERIFY(!collapsed->state());
        QVERIFY(frame.content());
        // A new panel shows the client kind with an empty field.
        QCOMPARE(frame.content()->currentKind(), SearchType::client);
        QCOMPARE(frame.content()->searchField()->text(), QString());
    }

    // Enter on the collapsed strip opens the panel with the keyboard in its search field, and
    // Enter on "Rétracter" leaves it on the strip: never on whatever follows the sidebar.
    void enterOnTheStripPutsTheFocusInThePanel()
    {
        open();
        RightSidebarCollapsed* collapsed
            = m_fixture->container().sidebars()->rightSidebarCollapsedProvider();
        collapsed->setState(true);
        // On the stack and the parent of everything below, so the frame is gone before cleanup()
        // takes down the container it uses.
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        // This button and the one after the sidebar are the neighbours the focus could slip to
        // when the panel appears or disappears.
        auto* before = new QPushButton(QStringLiteral("avant"), &window);
        layout->addWidget(before);
        auto* frame = new ResizableRightSidebar(&m_fixture->container(), &window);
        layout->addWidget(frame);
        layout->addWidget(new QPushButton(QStringLiteral("après"), &window));
        window.resize(900, 600);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        KeyboardRules::install(*qApp);
        // Removes the application-wide rules even when a failed check returns early, so they do
        // not reach into the tests that follow. Being declared after the window, the guard runs
        // before the window is destroyed.
        const auto uninstall = qScopeGuard(
            [] { delete qApp->findChild<KeyboardRules*>(QString(), Qt::FindDirectChildrenOnly); });

        frame->collapseButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(frame->collapseButton(), Qt::Key_Return);
        QVERIFY(!collapsed->state());
        // Retried, and content() is asked again on each attempt, because the panel did not exist
        // before the key press.
        QTRY_COMPARE(QApplication::focusWidget(), frame->content()->searchField());
        frame->collapseButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(frame->collapseButton(), Qt::Key_Return);
        QVERIFY(collapsed->state());
        // The panel that could have held the focus is gone by now, so the button on the strip has
        // to keep it or receive it back.
        QTRY_COMPARE(QApplication::focusWidget(), frame->collapseButton());
    }
};

AUMIRA_TEST(TestRightSidebar)
#include "tst_right_sidebar.moc"
