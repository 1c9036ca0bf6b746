#include "test_registry.h"
#include "utils/local_time_zone.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTest>

std::vector<TestRegistry::Factory>& TestRegistry::factories()
{
    static std::vector<Factory> all;
    return all;
}

// Runs every registered test class; the exit code counts the classes that failed.
int main(int argc, char* argv[])
{
    pinLocalTimeZone();
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    // A crash or a time-out must end the run at once: no debugger is attached for a stack dump.
    QStringList arguments = app.arguments();
    arguments.insert(1, QStringLiteral("-nocrashhandler"));
    int failedClasses = 0;
    for (const auto& factory : TestRegistry::factories()) {
        const std::unique_ptr<QObject> test = factory();
        if (QTest::qExec(test.get(), arguments) != 0)
            ++failedClasses;
    }
    return failedClasses;
}
