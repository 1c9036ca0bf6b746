#include "data/services/app_exception.h"
#include "data/services/detached_task.h"
#include "temp_folders.h"
#include "test_registry.h"
#include "utils/app_logger.h"

#include <QCoro/QCoroTimer>
#include <QFile>
#include <QTest>
#include <QTimer>

namespace {
QCoro::Task<int> answerLater(int value)
{
    QTimer timer;
    timer.start(5);
    co_await timer;
    co_return value;
}

QCoro::Task<> failLater(QString message)
{
    co_await answerLater(0);
    throw AppException(message);
}

QString logText()
{
    AppLogger::flush();
    QFile file(AppLogger::logFilePath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

class TestAsyncCore : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { AppLogger::resetForTests(); }

    void exceptionTextHasThePrefix();
    void awaitedTaskGivesItsValue();
    void detachedTaskRunsToItsEnd();
    void detachedFailureIsLoggedNotThrown();
};

void TestAsyncCore::exceptionTextHasThePrefix()
{
    const AppException error(QStringLiteral("Session expirée (401)"));
    QCOMPARE(error.text(), QStringLiteral("Exception: Session expirée (401)"));
    QCOMPARE(QString::fromUtf8(error.what()), error.text());
    QCOMPARE(exceptionText(error), error.text());
    QCOMPARE(exceptionText(std::runtime_error("plain")), QStringLiteral("plain"));
}

void TestAsyncCore::awaitedTaskGivesItsValue()
{
    int result = 0;
    runDetached([](int* out) -> QCoro::Task<> { *out = co_await answerLater(42); }(&result));
    QTRY_COMPARE(result, 42);
}

void TestAsyncCore::detachedTaskRunsToItsEnd()
{
    bool finished = false;
    runDetached([](bool* done) -> QCoro::Task<> {
        co_await answerLater(1);
        co_await answerLater(2);
        *done = true;
    }(&finished));
    QVERIFY(!finished);
    QTRY_VERIFY(finished);
}

void TestAsyncCore::detachedFailureIsLoggedNotThrown()
{
    TempUserFolders folders;
    AppLogger::init();
    runDetached(failLater(QStringLiteral("Erreur serveur (list) 500")),
        QStringLiteral("Chargement des rendez-vous"));
    QTRY_VERIFY(logText().contains(QStringLiteral("[LogLevel.error]")));
    QVERIFY(logText().contains(
        QStringLiteral("Chargement des rendez-vous : Exception: Erreur serveur (list) 500")));
}

AUMIRA_TEST(TestAsyncCore)
#include "tst_async_core.moc"
