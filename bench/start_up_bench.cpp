// Times the program's start-up to its first painted login window against a bare Qt window of the
// same size and the same window with one label, each a fresh process, run in turn (program, bare
// window, labelled window, program, ...), and gives the memory each holds once painted and once
// settled (what follows the first frame has run). The program also starts as a user's does: in a
// home that holds the settings (the server's address, the tenant code and the e-mail of the last
// sign-in) with the server answering on loopback (the demo tenant). Build in Release and run by
// hand, on the window system when a display is set (QT_QPA_PLATFORM=offscreen is set when there is
// neither a display nor a chosen platform). The bench's own child runs the program's start-up but
// holds the bench's code too (the test server among it): the login window's memory is therefore
// also read from the program itself, once its memory has stopped growing, against the window with
// one label.
//
// start_up_bench [runs]        the comparison
// start_up_bench --child       one start-up of the program, as main() does it, that reports
//                              when its window is first painted and exits

#include "proc_status.h"

#include "app/font_config_warm_up.h"
#include "app/form_pages_loader.h"
#include "app/pdf_pages_loader.h"
#include "app/start_up.h"
#include "data/services/detached_task.h"
#include "demo_data.h"
#include "paint_report.h"
#include "test_server.h"
#include "user_home.h"
#include "utils/local_time_zone.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace {
constexpr int defaultRuns = 15;

struct StartUpRun
{
    double milliseconds = 0;
    double paintedMiB = 0;
    double settledMiB = 0;
};

// One process from its start to its report of the first paint; nothing when it fails.
std::optional<StartUpRun> timeProcess(
    const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    QByteArray said;
    while (!said.contains('\n') && process.waitForReadyRead(10000))
        said += process.readAllStandardOutput();
    const double took = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    process.waitForFinished(10000);
    said += process.readAllStandardOutput();
    const QList<QByteArray> lines = said.trimmed().split('\n');
    if (lines.size() != 2)
        return std::nullopt;
    const QList<QByteArray> painted = lines[0].split(' ');
    const QList<QByteArray> settled = lines[1].split(' ');
    if (painted.size() != 2 || painted[0] != "painted" || settled.size() != 2
        || settled[0] != "settled")
        return std::nullopt;
    return StartUpRun { took, painted[1].toDouble() / 1024, settled[1].toDouble() / 1024 };
}

long residentKilobytesOf(qint64 pid)
{
    return long(std::max<qint64>(0, ProcStatus::kib("VmRSS:", pid)));
}

// The resident memory of the program itself, in MiB, once settled: read every 50 ms from outside
// until it has not moved by more than 256 kB for the settling delay of the children, then the
// program is ended. Nothing when it does not start or stops on its own.
std::optional<double> programSettledMiB(
    const QString& program, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, {});
    if (!process.waitForStarted(10000))
        return std::nullopt;
    const qint64 pid = process.processId();
    long steady = 0;
    QElapsedTimer steadyFor;
    steadyFor.start();
    QElapsedTimer total;
    total.start();
    while (total.elapsed() < 60000 && steadyFor.elapsed() < PaintReport::settledDelay) {
        if (process.waitForFinished(50))
            return std::nullopt;
        const long now = residentKilobytesOf(pid);
        if (std::abs(now - steady) > 256) {
            steady = now;
            steadyFor.restart();
        }
    }
    const long settled = residentKilobytesOf(pid);
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    return double(settled) / 1024;
}

void printFigures(const char* label, std::vector<double> values, const char* unit)
{
    std::sort(values.begin(), values.end());
    std::printf("  %-22s min %7.1f %s   median %7.1f %s\n", label, values.front(), unit,
        values[values.size() / 2], unit);
}

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QProcessEnvironment environmentIn(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    if (environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty()
        && environment.value(QStringLiteral("DISPLAY")).isEmpty()
        && environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

int compare(int runs)
{
    // The program and the bare windows start in the same fresh home, so that none reads the
    // user's settings or caches.
    QTemporaryDir home;
    const QProcessEnvironment environment = environmentIn(home.path());
    // The program as a user starts it: settings written, the server answering.
    const char* passwordKey = "benchKey12345678";
    testserver::TestServerOptions options;
    options.passwordKey = passwordKey;
    testserver::TestServer server(options);
    server.start();
    testserver::seedDemo(server, "demo1234");
    QTemporaryDir userHome;
    QProcessEnvironment userEnvironment = environmentIn(userHome.path());
    userEnvironment.insert(QStringLiteral("AUMIRA_PASSWORD_KEY"), QString::fromLatin1(passwordKey));
    const QString self = QCoreApplication::applicationFilePath();
    const QString bare
        = QCoreApplication::applicationDirPath() + QStringLiteral("/start_up_bare_window");

    std::vector<double> programTimes, bareTimes, labelTimes, programMemory, bareMemory, labelMemory,
        programSettled, bareSettled, labelSettled, ratios, userTimes, userMemory, userSettled,
        ownSettled;
    // The first round warms the disk cache and the font cache and is not counted.
    for (int run = -1; run < runs; ++run) {
        const auto program = timeProcess(self, { QStringLiteral("--child") }, environment);
        const auto window = timeProcess(bare, {}, environment);
        const auto labelled = timeProcess(bare, { QStringLiteral("--label") }, environment);
        if (!writeUserSettings(userHome.path(), server.baseUrl()))
            return 1;
        const auto user = timeProcess(self, { QStringLiteral("--child") }, userEnvironment);
        const auto own = programSettledMiB(QStringLiteral(AUMIRA_PROGRAM), environment);
        if (!program || !window || !labelled || !user || !own) {
            std::fprintf(stderr, "A start-up did not report its first paint\n");
            return 1;
        }
        if (run < 0)
            continue;
        programTimes.push_back(program->milliseconds);
        bareTimes.push_back(window->milliseconds);
        labelTimes.push_back(labelled->milliseconds);
        programMemory.push_back(program->paintedMiB);
        bareMemory.push_back(window->paintedMiB);
        labelMemory.push_back(labelled->paintedMiB);
        programSettled.push_back(program->settledMiB);
        bareSettled.push_back(window->settledMiB);
        labelSettled.push_back(labelled->settledMiB);
        ratios.push_back(program->milliseconds / window->milliseconds);
        userTimes.push_back(user->milliseconds);
        userMemory.push_back(user->paintedMiB);
        userSettled.push_back(user->settledMiB);
        ownSettled.push_back(*own);
    }
    std::printf("%d runs of each, in turn; process start to first painted window:\n", runs);
    printFigures("program (login window)", programTimes, "ms");
    printFigures("  with settings, server", userTimes, "ms");
    printFigures("bare Qt window", bareTimes, "ms");
    printFigures("window with one label", labelTimes, "ms");
    std::printf("memory held at the first frame (resident):\n");
    printFigures("program (login window)", programMemory, "MiB");
    printFigures("  with settings, server", userMemory, "MiB");
    printFigures("bare Qt window", bareMemory, "MiB");
    printFigures("window with one label", labelMemory, "MiB");
    std::printf("memory held once settled, %d ms after the first frame (resident):\n",
        PaintReport::settledDelay);
    printFigures("program (login window)", programSettled, "MiB");
    printFigures("  with settings, server", userSettled, "MiB");
    printFigures("bare Qt window", bareSettled, "MiB");
    printFigures("window with one label", labelSettled, "MiB");
    printFigures("the program itself", ownSettled, "MiB");
    std::printf("settled memory, the program itself / window with one label, of medians: %.2f "
                "(this bench's child: %.2f)\n",
        medianOf(ownSettled) / medianOf(labelSettled),
        medianOf(programSettled) / medianOf(labelSettled));
    std::printf("ratio program / bare window: median of pairs %.2f, of medians %.2f\n",
        medianOf(ratios), medianOf(programTimes) / medianOf(bareTimes));
    std::printf("ratio program / window with one label, of medians: %.2f\n",
        medianOf(programTimes) / medianOf(labelTimes));
    return 0;
}

// The program's start-up as main() runs it, reporting its first paint.
int runProgram(int argc, char* argv[])
{
    pinLocalTimeZone();
    // Started once the environment is set: the font library reads it.
    FontConfigWarmUp fontConfig;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("AumiraOne"));
    QApplication::setOrganizationName(QStringLiteral("AumiraOne"));
    QApplication::setApplicationVersion(QStringLiteral(AUMIRA_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);
    PaintReport report;
    app.installEventFilter(&report);
    const FormPagesLoader formPages;
    const PdfPagesLoader pdfPages;
    StartUp startUp(&fontConfig);
    runDetached(startUp.main(), QStringLiteral("Démarrage"));
    return app.exec();
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0)
        return runProgram(argc, argv);
    QCoreApplication app(argc, argv);
    return compare(argc > 1 ? std::max(1, std::atoi(argv[1])) : defaultRuns);
}
