// The heap that the agenda holds as the user works in it: the program started as main() starts it,
// signed in to the demo tenant on loopback, then the agenda's views switched ("Jour", "Semaine",
// "Salle"), the month moved forward twice and back twice and the agenda refreshed, round after
// round, each click waited for until its data is in and the window painted. Prints the heap in
// use (mallinfo2's uordblks) after a few rounds of warm-up and then every few hundred clicks: once
// the views are rebuilt, it should stay flat. Build in Release and run by hand:
// QT_QPA_PLATFORM=offscreen ./bench/agenda_memory_bench [rounds, 400 if not given]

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

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {
constexpr int defaultRounds = 400;
constexpr int warmUpRounds = 40;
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

    testserver::TestServerOptions options;
    options.passwordKey = passwordKey;
    testserver::TestServer server(options);
    server.start();
    testserver::seedDemo(server, password);
    if (!writeUserSettings(home.path(), server.baseUrl()))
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
    for (int round = 0; round < warmUpRounds + rounds; ++round) {
        if (round == warmUpRounds) {
            before = heapKiB();
            std::printf("after %d warm-up rounds: heap in use %.0f KiB\n", warmUpRounds, before);
            std::fflush(stdout);
        }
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
        if (round >= warmUpRounds && (round - warmUpRounds + 1) % 50 == 0) {
            std::printf("after %d clicks: heap in use %.0f KiB (%+.0f KiB)\n", clicked, heapKiB(),
                heapKiB() - before);
            std::fflush(stdout);
        }
    }
    const double after = heapKiB();
    std::printf("%d clicks (%d buttons not found): heap in use %.0f KiB before, %.0f KiB after, "
                "%+.0f KiB (%.2f KiB a click)\n",
        clicked, missed, before, after, after - before,
        (after - before) / std::max(1, clicked - warmUpRounds * int(clicks.size())));
    for (qsizetype index = 0; index < missedAt.size(); ++index) {
        if (missedAt[index] > 0)
            std::printf("click %lld of a round not found %d times\n", static_cast<long long>(index),
                missedAt[index]);
    }
    std::fflush(stdout);
    std::_Exit(0);
}
