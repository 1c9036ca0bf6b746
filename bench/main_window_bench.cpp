// Times a sign-in against the demo tenant served on loopback, from the press of the login button
// to the main window painted with its app bar, tab strip and sidebars, and on to the agenda's
// first time grid painted: the whole program runs, with a fresh state container (and so a cold
// reference-data fetch) for each run. Also gives the part from the token published to the
// painted main window. Build in Release and run by hand
// (QT_QPA_PLATFORM=offscreen is set when no platform is chosen).

#include "app/start_up.h"
#include "data/platform/environment.h"
#include "data/providers/app_container.h"
#include "demo_data.h"
#include "presentation/pages/home_page.h"
#include "presentation/pages/login_page.h"
#include "presentation/widgets/agenda/rendez_vous_grid.h"
#include "presentation/widgets/home_app_bar.h"
#include "test_server.h"
#include "utils/local_time_zone.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr int runs = 9;
const char* passwordKey = "benchKey12345678";
const char* password = "demo1234";

// Notes the time of the app bar's first paint.
class PaintWatch : public QObject
{
public:
    qint64 paintedAt = -1;
    const QElapsedTimer* clock = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && paintedAt < 0)
            paintedAt = clock->nsecsElapsed();
        return QObject::eventFilter(watched, event);
    }
};

// Notes the time of the first paint of any agenda time grid.
class GridPaintWatch : public QObject
{
public:
    qint64 paintedAt = -1;
    const QElapsedTimer* clock = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && paintedAt < 0
            && qobject_cast<RendezVousGrid*>(watched))
            paintedAt = clock->nsecsElapsed();
        return QObject::eventFilter(watched, event);
    }
};

// The view of that kind that is on screen, if any.
template<typename View> View* shownView()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* view = qobject_cast<View*>(widget); view && view->isVisible())
            return view;
    }
    return nullptr;
}

} // namespace

int main(int argc, char* argv[])
{
    pinLocalTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir userHome;
    qputenv("HOME", userHome.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (userHome.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (userHome.path() + "/.local/share").toUtf8());
    qputenv("AUMIRA_PASSWORD_KEY", passwordKey);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("AumiraOne"));
    QApplication::setOrganizationName(QStringLiteral("AumiraOne"));
    QApplication::setQuitOnLastWindowClosed(false);

    testserver::TestServerOptions options;
    options.passwordKey = passwordKey;
    testserver::TestServer server(options);
    server.start();
    testserver::seedDemo(server, password);

    std::vector<double> whole;
    std::vector<double> fromToken;
    std::vector<double> toAgenda;
    for (int run = 0; run < runs; ++run) {
        const QString settingsFolder = userHome.path() + QStringLiteral("/Documents/AumiraOne");
        QDir().mkpath(settingsFolder);
        QFile settings(settingsFolder + QStringLiteral("/properties.json"));
        if (!settings.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 1;
        settings.write(QStringLiteral(R"({"api.baseUrl":"%1","login.codeClient":"DEMO",)"
                                      R"("login.email":"admin@demo.local"})")
                           .arg(QString::fromStdString(server.baseUrl()))
                           .toUtf8());
        settings.close();

        auto* startUp = new StartUp;
        startUp->main();
        LoginPage* login = nullptr;
        if (!QTest::qWaitFor([&] { return (login = shownView<LoginPage>()) != nullptr; }, 10000)) {
            std::fprintf(stderr, "The login window did not show\n");
            return 1;
        }
        QTest::qWait(200); // the window settles at its login size
        login->passwordField()->setText(QString::fromLatin1(password));
        if (login->emailField()->text().isEmpty())
            login->emailField()->setText(QStringLiteral("admin@demo.local"));
        if (login->codeClientField()->text().isEmpty())
            login->codeClientField()->setText(QStringLiteral("DEMO"));

        QElapsedTimer clock;
        qint64 tokenAt = -1;
        AppContainer* container = startUp->rootContainer();
        QObject::connect(container->authTokenProvider(), &NotifierBase::changed, [&] {
            if (tokenAt < 0 && container->authTokenProvider()->state())
                tokenAt = clock.nsecsElapsed();
        });
        PaintWatch watch;
        watch.clock = &clock;
        GridPaintWatch gridWatch;
        gridWatch.clock = &clock;
        app.installEventFilter(&gridWatch);
        clock.start();
        login->submitLogin();
        HomePage* home = nullptr;
        bool watching = false;
        const bool painted = QTest::qWaitFor(
            [&] {
                if (!home)
                    home = shownView<HomePage>();
                if (home && !watching && home->content() == HomePage::Content::ready) {
                    home->appBar()->installEventFilter(&watch);
                    home->appBar()->update();
                    watching = true;
                }
                return watch.paintedAt >= 0;
            },
            20000);
        if (!painted || tokenAt < 0) {
            std::fprintf(stderr, "The main window was not painted\n");
            return 1;
        }
        if (!QTest::qWaitFor([&] { return gridWatch.paintedAt >= 0; }, 20000)) {
            std::fprintf(stderr, "The agenda was not painted\n");
            return 1;
        }
        app.removeEventFilter(&gridWatch);
        toAgenda.push_back(static_cast<double>(gridWatch.paintedAt) / 1e6);
        whole.push_back(static_cast<double>(watch.paintedAt) / 1e6);
        fromToken.push_back(static_cast<double>(watch.paintedAt - tokenAt) / 1e6);
        std::printf("run %d: sign-in to painted %.1f ms (token to painted %.1f ms), agenda grid "
                    "painted %.1f ms\n",
            run + 1, whole.back(), fromToken.back(), toAgenda.back());
        home->appBar()->removeEventFilter(&watch);
        delete startUp;
        Environment::current().closeResponseCache();
        QTest::qWait(50);
    }
    // The first sign-in of the user also awaits the save of the settings that differ from the
    // server's copy (its 500 ms wait); the later ones are the steady state.
    const auto printRuns = [](const char* label, std::vector<double> values) {
        std::sort(values.begin(), values.end());
        std::printf("  %-34s min %7.1f ms   median %7.1f ms\n", label, values.front(),
            values[values.size() / 2]);
    };
    std::printf("first sign-in of the user: main window painted %.1f ms, agenda's grid painted "
                "%.1f ms\n",
        whole.front(), toAgenda.front());
    std::printf("steady state, %d runs:\n", runs - 1);
    printRuns("sign-in to main window painted", { whole.begin() + 1, whole.end() });
    printRuns("token to main window painted", { fromToken.begin() + 1, fromToken.end() });
    printRuns("sign-in to agenda's grid painted", { toAgenda.begin() + 1, toAgenda.end() });
    return 0;
}
