// Times a sign-in against the demo tenant served on loopback, each in a fresh process of the
// program: from the Enter key in the password field to the settled main window (its agenda's time
// grid painted, then no paint for 0.5 s; the figure is the last paint), with the app bar's and the
// agenda grid's first paints on the way. The first sign-in of the user also saves the settings
// that differ from the server's copy; the later ones are the steady state. Build in Release and
// run by hand, on the window system when a display is set (QT_QPA_PLATFORM=offscreen is set when
// there is neither a display nor a chosen platform).
//
// main_window_bench [runs] [--beside OTHER]
//                              the runs, in turn, each a fresh process; with OTHER (this bench as
//                              another build of the program made it, say an earlier commit's), its
//                              runs alternate with this build's against the same server, and both
//                              medians are printed side by side
// main_window_bench --child    one start-up and sign-in, as main() does it, that reports its times

#include "app/font_config_warm_up.h"
#include "app/start_up.h"
#include "data/services/detached_task.h"
#include "demo_data.h"
#include "presentation/pages/home_page.h"
#include "presentation/pages/login_page.h"
#include "presentation/widgets/agenda/rendez_vous_grid.h"
#include "presentation/widgets/home_app_bar.h"
#include "test_server.h"
#include "user_home.h"
#include "utils/local_time_zone.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace {
constexpr int defaultRuns = 9;
constexpr qint64 quietNs = 500'000'000;
const char* passwordKey = "benchKey12345678";
const char* password = "demo1234";

double ms(qint64 nanoseconds)
{
    return static_cast<double>(nanoseconds) / 1e6;
}

// Notes the first paint of the app bar and of an agenda grid, and the last paint of any widget.
class PaintClock : public QObject
{
public:
    QElapsedTimer clock;
    qint64 lastPaint = -1;
    qint64 appBarPainted = -1;
    qint64 gridPainted = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && clock.isValid()) {
            lastPaint = clock.nsecsElapsed();
            if (appBarPainted < 0 && qobject_cast<HomeAppBar*>(watched))
                appBarPainted = lastPaint;
            if (gridPainted < 0 && qobject_cast<RendezVousGrid*>(watched))
                gridPainted = lastPaint;
        }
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

// One start-up of the program as main() runs it, then the sign-in; prints
// "settled <ms> <app bar ms> <grid ms>".
int runChild(int argc, char* argv[])
{
    pinLocalTimeZone();
    FontConfigWarmUp fontConfig;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("AumiraOne"));
    QApplication::setOrganizationName(QStringLiteral("AumiraOne"));
    QApplication::setQuitOnLastWindowClosed(false);
    // A blinking caret would never let the window settle.
    QApplication::setCursorFlashTime(0);
    StartUp startUp(&fontConfig);
    runDetached(startUp.main(), QStringLiteral("Démarrage"));

    LoginPage* login = nullptr;
    if (!QTest::qWaitFor([&] { return (login = shownView<LoginPage>()) != nullptr; }, 10000)) {
        std::fprintf(stderr, "The login window did not show\n");
        return 1;
    }
    QTest::qWait(1500); // the window settles at its login size, the secondary services start
    login->passwordField()->setText(QString::fromLatin1(password));
    if (login->emailField()->text().isEmpty())
        login->emailField()->setText(QStringLiteral("admin@demo.local"));
    if (login->codeClientField()->text().isEmpty())
        login->codeClientField()->setText(QStringLiteral("DEMO"));

    PaintClock paints;
    app.installEventFilter(&paints);
    QLineEdit* field = login->passwordField();
    paints.clock.start();
    QTest::keyClick(field, Qt::Key_Return);
    const bool settled = QTest::qWaitFor(
        [&] {
            return paints.gridPainted >= 0
                && paints.clock.nsecsElapsed() - paints.lastPaint >= quietNs;
        },
        30000);
    if (!settled || paints.appBarPainted < 0) {
        std::fprintf(stderr, "The main window did not settle\n");
        return 1;
    }
    std::printf("settled %.1f %.1f %.1f\n", ms(paints.lastPaint), ms(paints.appBarPainted),
        ms(paints.gridPainted));
    std::fflush(stdout);
    std::_Exit(0);
}

struct SignIn
{
    double settled = 0;
    double appBar = 0;
    double grid = 0;
};

std::optional<SignIn> runOnce(const QString& self, const QProcessEnvironment& environment)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(self, { QStringLiteral("--child") });
    if (!child.waitForFinished(60000))
        return std::nullopt;
    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
    if (words.size() != 4 || words[0] != "settled")
        return std::nullopt;
    return SignIn { words[1].toDouble(), words[2].toDouble(), words[3].toDouble() };
}

void printFigures(const char* label, std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::printf("  %-36s min %7.1f ms   median %7.1f ms\n", label, values.front(),
        values[values.size() / 2]);
}

// One build's sign-ins: the first of the user, then the steady state.
struct Series
{
    QString program;
    std::vector<SignIn> signIns;

    std::vector<double> column(double SignIn::*field) const
    {
        std::vector<double> values;
        for (auto it = signIns.begin() + 1; it != signIns.end(); ++it)
            values.push_back((*it).*field);
        return values;
    }
};

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int compare(int argc, char* argv[], int runs, const QString& beside)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    environment.insert(
        QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("AUMIRA_PASSWORD_KEY"), QString::fromLatin1(passwordKey));
    // On the window system when there is one, as the user signs in.
    if (environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty()
        && environment.value(QStringLiteral("DISPLAY")).isEmpty()
        && environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    testserver::TestServerOptions options;
    options.passwordKey = passwordKey;
    testserver::TestServer server(options);
    server.start();
    testserver::seedDemo(server, password);

    std::vector<Series> builds { { QCoreApplication::applicationFilePath(), {} } };
    if (!beside.isEmpty())
        builds.push_back({ beside, {} });
    for (int run = 0; run <= runs; ++run) {
        for (Series& build : builds) {
            if (!writeUserSettings(home.path(), server.baseUrl()))
                return 1;
            const std::optional<SignIn> signIn = runOnce(build.program, environment);
            if (!signIn) {
                std::fprintf(stderr, "A sign-in did not settle: %s\n", qPrintable(build.program));
                return 1;
            }
            std::printf("run %d%s: Enter to settled %.1f ms (app bar painted %.1f ms, agenda's "
                        "grid %.1f ms)\n",
                run, &build == &builds.front() ? "" : " (beside)", signIn->settled, signIn->appBar,
                signIn->grid);
            std::fflush(stdout);
            build.signIns.push_back(*signIn);
        }
    }
    for (const Series& build : builds) {
        std::printf("%s\n", qPrintable(build.program));
        std::printf("first sign-in of the user: settled %.1f ms\n", build.signIns.front().settled);
        std::printf("steady state, %d runs, each a fresh process:\n", runs);
        printFigures("Enter to settled main window", build.column(&SignIn::settled));
        printFigures("Enter to app bar painted", build.column(&SignIn::appBar));
        printFigures("Enter to agenda's grid painted", build.column(&SignIn::grid));
    }
    const double median = medianOf(builds.front().column(&SignIn::settled));
    std::printf("median settled / goal of 400 ms: %.2f\n", median / 400.0);
    if (builds.size() > 1)
        std::printf("median settled: this build %.1f ms, beside it %.1f ms (runs alternated)\n",
            median, medianOf(builds.back().column(&SignIn::settled)));
    return 0;
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);
    int runs = defaultRuns;
    QString beside;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--beside") == 0 && i + 1 < argc)
            beside = QString::fromLocal8Bit(argv[++i]);
        else
            runs = std::max(1, std::atoi(argv[i]));
    }
    return compare(argc, argv, runs, beside);
}
