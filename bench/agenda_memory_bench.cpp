// The heap that the agenda holds as the user works in it: the program started as main() starts it,
// signed in to the demo tenant on loopback, then the agenda's views switched ("Jour", "Semaine",
// "Salle"), the month moved forward twice and back twice and the agenda refreshed, round after
// round, each click waited for until its data is in and the window painted. Prints the heap in
// use (mallinfo2's uordblks) after the first round, which builds each view and shows each month
// once, and then every few hundred clicks: from there on it should stay flat, with no warm-up
// taken out. The server answers from a process of its own, as the program's server does, so that
// the heap is the program's alone. Build in Release and run by hand:
// QT_QPA_PLATFORM=offscreen ./bench/agenda_memory_bench [rounds, 400 if not given]
// The heap in use counts the blocks that each thread's allocator cache keeps for reuse (a few of
// each small size, per thread): GLIBC_TUNABLES=glibc.malloc.tcache_count=0 leaves them out.

#include "app/font_config_warm_up.h"
#include "app/start_up.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/rdv_notifier.h"
#include "data/services/detached_task.h"
#include "demo_data.h"
#include "presentation/pages/login_page.h"
#include "presentation/widgets/agenda/agenda_calendar.h"
#include "presentation/widgets/agenda/agenda_day_view.h"
#include "presentation/widgets/left_sidebar_content.h"
#include "test_server.h"
#include "user_home.h"
#include "utils/local_time_zone.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPixmapCache>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <malloc.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {
constexpr int defaultRounds = 400;
constexpr int blockRounds = 50;
const char* passwordKey = "benchKey12345678";
const char* password = "demo1234";

template<typename View> View* shownView()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* view = qobject_cast<View*>(widget); view && view->isVisible())
            return view;
    }
    return nullptr;
}

// The heap in use, Qt's pixmap cache emptied first: it holds up to its limit by design.
double heapKiB()
{
    QPixmapCache::clear();
    malloc_trim(0);
    return double(mallinfo2().uordblks) / 1024.0;
}

// Starts the demo server in a child process and returns its address, empty if it did not start.
// The child ends when this process does: the pipe it waits on closes then.
std::string startServerProcess()
{
    int address[2];
    int lifeline[2];
    if (pipe(address) != 0 || pipe(lifeline) != 0)
        return {};
    const pid_t child = fork();
    if (child < 0)
        return {};
    if (child == 0) {
        close(address[0]);
        close(lifeline[1]);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        testserver::TestServerOptions options;
        options.passwordKey = passwordKey;
        testserver::TestServer server(options);
        server.start();
        testserver::seedDemo(server, password);
        const std::string line = server.baseUrl() + '\n';
        if (write(address[1], line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            std::_Exit(1);
        close(address[1]);
        char byte = 0;
        while (read(lifeline[0], &byte, 1) > 0) { }
        std::_Exit(0);
    }
    close(address[1]);
    close(lifeline[0]);
    std::string url;
    char byte = 0;
    while (read(address[0], &byte, 1) == 1 && byte != '\n')
        url += byte;
    close(address[0]);
    return url;
}

// Runs the event loop for `ms` milliseconds.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until the agenda's appointments are read (ten seconds at most), then a
// little more for the views to be rebuilt and painted.
void settle(RdvNotifier* rdvs)
{
    for (int waited = 0; waited < 10000 && rdvs->state().isLoading(); waited += 5)
        runFor(5);
    runFor(20);
}

QToolButton* calendarArrow(Qt::ArrowType direction)
{
    auto* calendar = shownView<AgendaCalendar>();
    if (!calendar)
        return nullptr;
    for (QToolButton* button : calendar->findChildren<QToolButton*>()) {
        if (button->arrowType() == direction)
            return button;
    }
    return nullptr;
}
// The day view's "Rafraîchir la vue".
QToolButton* refreshButton()
{
    auto* view = shownView<AgendaDayView>();
    if (!view)
        return nullptr;
    for (QToolButton* button : view->findChildren<QToolButton*>()) {
        if (button->toolTip() == QStringLiteral("Rafraîchir la vue"))
            return button;
    }
    return nullptr;
}
} // namespace

int main(int argc, char* argv[])
{
    pinLocalTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toUtf8());
    qputenv("AUMIRA_PASSWORD_KEY", passwordKey);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : defaultRounds;

    const std::string serverUrl = startServerProcess();
    if (serverUrl.empty()) {
        std::fprintf(stderr, "The server did not start\n");
        return 1;
    }
    if (!writeUserSettings(home.path(), serverUrl))
        return 1;

    FontConfigWarmUp fontConfig;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("AumiraOne"));
    QApplication::setOrganizationName(QStringLiteral("AumiraOne"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setCursorFlashTime(0);
    StartUp startUp(&fontConfig);
    runDetached(startUp.main(), QStringLiteral("Démarrage"));

    LoginPage* login = nullptr;
    if (!QTest::qWaitFor([&] { return (login = shownView<LoginPage>()) != nullptr; }, 10000)) {
        std::fprintf(stderr, "The login window did not show\n");
        return 1;
    }
    runFor(1500);
    login->passwordField()->setText(QString::fromLatin1(password));
    if (login->emailField()->text().isEmpty())
        login->emailField()->setText(QStringLiteral("admin@demo.local"));
    if (login->codeClientField()->text().isEmpty())
        login->codeClientField()->setText(QStringLiteral("DEMO"));
    QTest::keyClick(login->passwordField(), Qt::Key_Return);
    LeftSidebarContent* sidebar = nullptr;
    if (!QTest::qWaitFor(
            [&] { return (sidebar = shownView<LeftSidebarContent>()) != nullptr; }, 30000)) {
        std::fprintf(stderr, "The main window did not show\n");
        return 1;
    }
    RdvNotifier* rdvs = startUp.rootContainer()->agenda()->rdvNotifierProvider();
    settle(rdvs);

    const QList<std::function<QAbstractButton*()>> clicks {
        [&] { return sidebar->modeButton(QStringLiteral("Jour")); },
        [] { return refreshButton(); },
        [&] { return sidebar->modeButton(QStringLiteral("Semaine")); },
        [] { return calendarArrow(Qt::RightArrow); },
        [] { return calendarArrow(Qt::RightArrow); },
        [&] { return sidebar->modeButton(QStringLiteral("Salle")); },
        [] { return calendarArrow(Qt::LeftArrow); },
        [] { return calendarArrow(Qt::LeftArrow); },
    };
    int clicked = 0;
    int missed = 0;
    QList<int> missedAt(clicks.size(), 0);
    double before = 0;
    int clickedBefore = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const auto& click : clicks) {
            QAbstractButton* button = click();
            if (!button || !button->isEnabled()) {
                ++missed;
                ++missedAt[&click - clicks.data()];
                continue;
            }
            button->click();
            ++clicked;
            settle(rdvs);
        }
        if (round == 0) {
            before = heapKiB();
            clickedBefore = clicked;
            std::printf(
                "after the first round (%d clicks): heap in use %.0f KiB\n", clicked, before);
            std::fflush(stdout);
        } else if ((round + 1) % blockRounds == 0) {
            const double now = heapKiB();
            std::printf(
                "after %d clicks: heap in use %.0f KiB (%+.0f KiB)\n", clicked, now, now - before);
            std::fflush(stdout);
        }
    }
    const double after = heapKiB();
    std::printf("%d clicks (%d buttons not found): heap in use %.0f KiB before, %.0f KiB after, "
                "%+.0f KiB (%.2f KiB a click)\n",
        clicked, missed, before, after, after - before,
        (after - before) / std::max(1, clicked - clickedBefore));
    for (qsizetype index = 0; index < missedAt.size(); ++index) {
        if (missedAt[index] > 0)
            std::printf("click %lld of a round not found %d times\n", static_cast<long long>(index),
                missedAt[index]);
    }
    std::fflush(stdout);
    std::_Exit(0);
}
