#include "log_capture.h"
#include "temp_folders.h"
#include "test_registry.h"
#include "utils/runtime_library.h"

#include <QTest>

namespace {
using VersionOf = const char* (*)();

struct ZlibFunctions
{
    VersionOf version = nullptr;
};
} // namespace

// Libraries the program loads at their first use: what it finds, and what it says when it finds
// nothing. zlib stands in for them: every machine that runs Qt has it.
class TestRuntimeLibrary : public QObject
{
    Q_OBJECT

private slots:
    void load_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QByteArray>("symbol");
        QTest::addColumn<bool>("found");
        QTest::newRow("found") << "z"
                               << "1" << QByteArray("zlibVersion") << true;
        QTest::newRow("no such function") << "z"
                                          << "1" << QByteArray("zlibNoSuchThing") << false;
        QTest::newRow("no such library") << "aumira-no-such-library"
                                         << "1" << QByteArray("zlibVersion") << false;
    }

    void load()
    {
        QFETCH(QString, name);
        QFETCH(QString, version);
        QFETCH(QByteArray, symbol);
        QFETCH(bool, found);
        const TempUserFolders folders;
        const LogCapture log;
        const std::optional<ZlibFunctions> functions
            = RuntimeLibrary::load<ZlibFunctions>(name, version, QStringLiteral("Sans zlib"),
                [&](RuntimeLibrary& library, ZlibFunctions& taken) {
                    library.resolve(symbol.constData(), taken.version);
                });
        QCOMPARE(functions.has_value(), found);
        if (found) {
            QVERIFY(functions->version);
            QVERIFY(QByteArray(functions->version()).startsWith('1'));
        }
        // A failure says which library or function is missing.
        QCOMPARE(log.count(QStringLiteral("Sans zlib : ")), found ? 0 : 1);
        if (!found)
            QCOMPARE(log.count(QString::fromLatin1(
                         name == QLatin1String("z") ? symbol : name.toLatin1())),
                1);
    }
};

AUMIRA_TEST(TestRuntimeLibrary)
#include "tst_runtime_library.moc"
