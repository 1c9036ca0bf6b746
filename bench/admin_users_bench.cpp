// Times the users screen with 50 users and 50 roles (and 50 grantable actions), from the three
// list replies to the screen laid out and painted: the replies read into records, handed to the
// screen's list holders in the order a load ends (users, roles, actions), the cards built, laid
// out and painted at the default 1200 x 900 window. A first round, not counted, pays what only
// the first screen of a process pays. Then, for each tab, the cards built, shown and in the
// grid's view, and the time to paint the grid's view alone (those cards). Last, the users tab
// with 1,000 and with 5,000 users as the user opens it: the three lists handed to the holders as
// their loads end, so that the roles tab builds its first cards between the users' first batch
// and the next, then the users' grid scrolled to its end (its cards built a batch at a time),
// against its floor in the same run: the same cards built at once into a plain Qt list, shown
// and scrolled to its end; with the longest pause of each. Run by hand:
// QT_QPA_PLATFORM=offscreen ./bench/admin_users_bench [counted rounds, 15 if not given]

#include "config/themes/visual_theme.h"
#include "data/models/action_permission.h"
#include "data/models/role.h"
#include "data/models/user.h"
#include "data/providers/admin_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/signed_in_session.h"
#include "presentation/pages/admin/admin_users_tab.h"
#include "presentation/pages/admin/admin_users_view.h"
#include "presentation/pages/admin/user_card.h"
#include "presentation/widgets/admin_frame/admin_card_grid.h"
#include "screen_bench.h"
#include "scroll_bench.h"
#include "test_server.h"
#include "utils/local_time_zone.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QPixmap>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using testserver::Json;

namespace {
constexpr int benchTenant = 3;
constexpr int rowCount = 50;
constexpr int defaultRounds = 15;

Json benchRow(int id, Json keys)
{
    keys["id"] = id;
    keys["id_client"] = benchTenant;
    keys["is_deleted"] = id % 10 == 0 ? 1 : 0;
    keys["create_date"] = "2025-02-03 09:00:00";
    keys["update_date"] = "2025-02-04 10:00:00";
    keys["userid_create"] = 1;
    return keys;
}

std::string envelope(Json rows)
{
    return Json {
        { "type", "objects" }, { "success", true }, { "message", "" }, { "data", std::move(rows) }
    }.dump();
}

Json roleRows()
{
    Json rows = Json::array();
    for (int id = 1; id <= rowCount; ++id)
        rows.push_back(benchRow(id,
            { { "name", id == 1 ? std::string("Admin") : "Rôle " + std::to_string(id) },
                { "description", "Les droits du rôle " + std::to_string(id) },
                { "rights", Json::array({ "menu.general", "menu.agenda" }) } }));
    return rows;
}

Json userRows(const Json& roles, int count = rowCount)
{
    Json rows = Json::array();
    for (int id = 1; id <= count; ++id)
        rows.push_back(benchRow(id,
            { { "key", "utilisateur" + std::to_string(id) },
                { "value", "u" + std::to_string(id) + "@exemple.fr" },
                { "start_date", "2025-01-01" }, { "end_date", "2026-01-01" },
                { "start_time", "08:00" }, { "end_time", "18:00" },
                { "days", "Monday,Tuesday,Wednesday,Thursday,Friday" },
                { "last_connexion_date", "2025-06-01 08:30:00" },
                { "roles", Json::array({ (id - 1) % rowCount + 1, id % rowCount + 1 }) },
                { "lstRoles",
                    Json::array({ roles[(id - 1) % rowCount], roles[id % rowCount] }) } }));
    return rows;
}

Json actionRows()
{
    Json rows = Json::array();
    for (int id = 1; id <= rowCount; ++id)
        rows.push_back(benchRow(id,
            { { "action", "action." + std::to_string(id) },
                { "description", "Droit " + std::to_string(id) } }));
    return rows;
}

template<typename T, typename Read> QList<T> readRows(const std::string& bytes, Read read)
{
    // The parsed reply held in a local: a loop over a member of the temporary would read a
    // document already gone.
    const Json reply = Json::parse(bytes);
    QList<T> rows;
    for (const Json& row : reply.at("data"))
        rows.append(read(row));
    return rows;
}

// The three lists handed to the screen's holders in the order their loads end, as the screen
// opening gets them: each holder loading first, then users, roles and grantable actions.
void handOver(AdminProviders* admin, const QList<User>& users, const QList<Role>& roles,
    const QList<ActionPermission>& actions)
{
    admin->adminUsersProvider()->setState(AsyncValue<QList<User>>::loading());
    admin->adminRolesProvider()->setState(AsyncValue<QList<Role>>::loading());
    admin->adminPermissionsProvider()->setState(AsyncValue<QList<ActionPermission>>::loading());
    admin->adminUsersProvider()->setState(AsyncValue<QList<User>>::data(users));
    admin->adminRolesProvider()->setState(AsyncValue<QList<Role>>::data(roles));
    admin->adminPermissionsProvider()->setState(AsyncValue<QList<ActionPermission>>::data(actions));
}

// The users tab with `count` users as the user opens it, scrolled to its end, against the same
// cards in a plain Qt list; the deleted users shown, so that every row has its card.
void scrollLongList(QWidget& window, AdminUsersView& view, AdminProviders* admin,
    const QList<Role>& roles, const QList<ActionPermission>& actions, const Json& roleJson,
    int count, int runs)
{
    const QList<User> users = readRows<User>(
        envelope(userRows(roleJson, count)), [](const Json& row) { return User::fromJson(row); });
    view.tabs()->setCurrentIndex(0);
    admin->adminUserShowDeletedProvider()->setState(true);
    AdminCardGrid* grid = view.usersTab()->grid();
    ScreenBench::layOutAndPaint(&window);
    std::vector<ScrollBench::Scrolled> scrolled;
    std::vector<double> floor;
    for (int run = 0; run <= runs; ++run) {
        handOver(admin, users, roles, actions);
        ScreenBench::layOutAndPaint(&window);
        const ScrollBench::Scrolled toEnd = ScrollBench::scrollToEnd(&window, grid, [grid] {
            return grid->cards().size() == grid->rowCount() && grid->cards().last()->isVisible();
        });
        handOver(admin, {}, roles, actions);
        ScreenBench::layOutAndPaint(&window);

        auto area = std::make_unique<QScrollArea>(&window);
        area->setWidgetResizable(true);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setGeometry(QRect(grid->mapTo(&window, QPoint(0, 0)), grid->size()));
        area->show();
        ScreenBench::layOutAndPaint(&window);
        const double plain = ScrollBench::plainList(&window, area.get(), count,
            [&users](int index, QWidget* parent) { return new UserCard(users.at(index), parent); });
        area.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (run > 0) {
            scrolled.push_back(toEnd);
            floor.push_back(plain);
        }
    }
    const std::string label
        = QLocale(QLocale::English).toString(count).toStdString() + " users, scrolled:";
    ScrollBench::report(label.c_str(), scrolled, floor);
}

} // namespace

int main(int argc, char* argv[])
{
    pinLocalTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : defaultRounds;
    visualThemeFor(AppTheme::dark).apply(app);
    const Json roles = roleRows();
    const std::string usersReply = envelope(userRows(roles));
    const std::string rolesReply = envelope(roles);
    const std::string actionsReply = envelope(actionRows());

    // The screen's own first load goes to a server that holds nothing; the measured rounds hand
    // the replies to the holders directly.
    testserver::TestServerOptions options;
    options.passwordKey = "abcdefghijklmnop";
    testserver::TestServer server(options);
    server.start();
    AppContainer container;
    setAppContainerRef(&container);
    SettingsState2 settings;
    settings.appSettings = AppSettings(AppTheme::dark,
        OrderedTextMap { { "api.baseUrl", QString::fromStdString(server.baseUrl()) } });
    container.appSettingsProvider()->setState(AsyncValue<SettingsState2>::data(settings));
    container.authNotifierProvider()->setState(
        QString::fromStdString(server.sessions().open(benchTenant, 1)));
    const User administrator = User::fromJson(Json::parse(usersReply).at("data").at(0));
    container.signedInSession()->setConnectedUser(administrator);
    container.signedInSession()->setClientId(benchTenant);

    QWidget window;
    window.resize(1200, 900);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::printf("the window was not shown\n");
    AdminUsersView view(&container, &window);
    view.setGeometry(window.rect());
    view.show();
    if (!QTest::qWaitFor([&view] { return !view.isLoading(); }, 5000))
        std::printf("the screen did not load\n");

    AdminProviders* admin = container.administration();
    std::vector<double> painted;
    for (int round = 0; round <= rounds; ++round) {
        admin->adminUsersProvider()->setState(AsyncValue<QList<User>>::loading());
        admin->adminRolesProvider()->setState(AsyncValue<QList<Role>>::loading());
        admin->adminPermissionsProvider()->setState(AsyncValue<QList<ActionPermission>>::loading());
        ScreenBench::layOutAndPaint(&window);
        QElapsedTimer timer;
        timer.start();
        admin->adminUsersProvider()->setState(AsyncValue<QList<User>>::data(
            readRows<User>(usersReply, [](const Json& row) { return User::fromJson(row); })));
        admin->adminRolesProvider()->setState(AsyncValue<QList<Role>>::data(
            readRows<Role>(rolesReply, [](const Json& row) { return Role::fromJson(row); })));
        admin->adminPermissionsProvider()->setState(
            AsyncValue<QList<ActionPermission>>::data(readRows<ActionPermission>(
                actionsReply, [](const Json& row) { return ActionPermission::fromJson(row); })));
        ScreenBench::layOutAndPaint(&window);
        painted.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (round == 0)
            painted.clear();
    }
    ScreenBench::report("replies → users screen built, laid out, painted", painted);
    // What was painted: each tab's cards, built, shown and in the grid's view, then the time to
    // paint the grid's view again, which paints those cards and nothing else.
    auto* tabs = view.findChild<QTabWidget*>();
    for (int tab = 0; tabs && tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        ScreenBench::layOutAndPaint(&window);
        auto* grid = tabs->widget(tab)->findChild<AdminCardGrid*>();
        if (!grid)
            continue;
        const QList<QWidget*>& cards = grid->cards();
        const auto shown = std::count_if(
            cards.begin(), cards.end(), [](const QWidget* card) { return card->isVisible(); });
        const auto inView = std::count_if(cards.begin(), cards.end(),
            [](const QWidget* card) { return !card->visibleRegion().isEmpty(); });
        std::printf("%s: %lld rows, %lld cards built, %lld shown, %lld in view\n",
            qPrintable(tabs->tabText(tab)), static_cast<long long>(grid->rowCount()),
            static_cast<long long>(cards.size()), static_cast<long long>(shown),
            static_cast<long long>(inView));
        QPixmap canvas(grid->viewport()->size());
        std::vector<double> repainted;
        for (int round = 0; round < std::max(rounds, 5); ++round) {
            QElapsedTimer timer;
            timer.start();
            grid->viewport()->render(&canvas);
            repainted.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        const std::string label = "  the cards in view painted again";
        ScreenBench::report(label.c_str(), repainted);
    }
    const QList<Role> roleList
        = readRows<Role>(rolesReply, [](const Json& row) { return Role::fromJson(row); });
    const QList<ActionPermission> actionList = readRows<ActionPermission>(
        actionsReply, [](const Json& row) { return ActionPermission::fromJson(row); });
    scrollLongList(window, view, admin, roleList, actionList, roles, 1000, std::max(1, rounds / 3));
    scrollLongList(window, view, admin, roleList, actionList, roles, 5000, std::max(1, rounds / 5));
    std::printf(
        "replies: %zu + %zu + %zu bytes; %d users, %d roles, %d actions (1 in 10 deleted)\n",
        usersReply.size(), rolesReply.size(), actionsReply.size(), rowCount, rowCount, rowCount);
    setAppContainerRef(nullptr);
    return 0;
}
