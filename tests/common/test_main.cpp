#include "test_registry.h"
#include "utils/local_time_zone.h"

#include "data/platform/environment.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTest>

namespace {
// A test class leaves the environment as it found it: no root container, no installed seam. What
// it left is reported, counted as a failure and cleared, so that the next class starts clean.
bool leftEnvironmentClean(const QObject& test)
{
    Environment& environment = Environment::current();
    QStringList left;
    if (environment.rootContainer())
        left << QStringLiteral("a root container");
    if (!(environment.seams() == PlatformSeams()))
        left << QStringLiteral("installed platform seams");
    if (left.isEmpty())
        return true;
    qWarning("FAIL!  : %s left state behind: %s", test.metaObject()->className(),
        qPrintable(left.join(QStringLiteral(", "))));
    environment.reset();
    return false;
}
} // namespace

std::vector<TestRegistry::Factory>& TestRegistry::factories()
{
    static std::vector<Factory> all;
    return all;
}

std::vector<std::function<void()>>& TestRegistry::beforeApplication()
{
    static std::vector<std::function<void()>> steps;
    return steps;
}

// Runs every registered test class, or those whose name holds the text of AUMIRA_TEST_CLASS
// when it is set; the exit code counts the classes that failed.
int main(int argc, char* argv[])
{
    pinLocalTimeZone();
    QStandardPaths::setTestModeEnabled(true);
    for (const auto& step : TestRegistry::beforeApplication())
        step();
    QApplication app(argc, argv);
    // A crash or a time-out must end the run at once: no debugger is attached for a stack dump.
    QStringList arguments = app.arguments();
    arguments.insert(1, QStringLiteral("-nocrashhandler"));
    const QString only = qEnvironmentVariable("AUMIRA_TEST_CLASS");
    int failedClasses = 0;
    for (const auto& factory : TestRegistry::factories()) {
        const std::unique_ptr<QObject> test = factory();
        if (!only.isEmpty() && !QString::fromLatin1(test->metaObject()->className()).contains(only))
            continue;
        if (QTest::qExec(test.get(), arguments) != 0 || !leftEnvironmentClean(*test))
            ++failedClasses;
    }
    return failedClasses;
}
