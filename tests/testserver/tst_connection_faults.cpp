#include "await_task.h"
#include "test_registry.h"

#include "data/services/app_exception.h"
#include "data/services/http_client.h"
#include "test_server.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QTest>

#include <httplib.h>

#include <memory>
#include <optional>
#include <thread>

using namespace std::chrono_literals;

namespace {

enum class Fault { DropBeforeReply, DropMidReply, Trickle };

// The text of what `task` threw; none when it answered.
std::optional<QString> failureOf(QCoro::Task<HttpReply> task)
{
    try {
        awaitTask(std::move(task));
    } catch (const std::exception& error) {
        return exceptionText(error);
    }
    return std::nullopt;
}

} // namespace

// The connection faults that tests script on the server, as the program's HTTP client sees them.
class TestConnectionFaults : public QObject
{
    Q_OBJECT

    std::unique_ptr<testserver::TestServer> m_server;

    QString url(const char* path) const
    {
        return QString::fromStdString(m_server->baseUrl()) + QLatin1String(path);
    }

private slots:
    void init()
    {
        testserver::TestServerOptions options;
        options.passwordKey = "abcdefghijklmnop";
        m_server = std::make_unique<testserver::TestServer>(options);
        m_server->start();
    }

    void cleanup() { m_server.reset(); }

    void faultsFailTheCallLikeTheNetwork_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("post");
        QTest::addColumn<QString>("error");
        const QString cut = QStringLiteral("Exception: Erreur réseau : ");
        const QString late = QStringLiteral("Exception: Erreur réseau : délai total dépassé");
        QTest::newRow("dropped before the reply, GET") << Fault::DropBeforeReply << false << cut;
        QTest::newRow("dropped before the reply, POST") << Fault::DropBeforeReply << true << cut;
        QTest::newRow("dropped mid-reply, GET") << Fault::DropMidReply << false << cut;
        QTest::newRow("dropped mid-reply, POST") << Fault::DropMidReply << true << cut;
        QTest::newRow("trickled, GET") << Fault::Trickle << false << late;
        QTest::newRow("trickled, POST") << Fault::Trickle << true << late;
    }

    // A cut connection fails at once; a reply that never ends fails at the client's overall
    // deadline, although each byte comes well within its transfer time-out. Either way the
    // server then serves the path again.
    void faultsFailTheCallLikeTheNetwork()
    {
        QFETCH(Fault, fault);
        QFETCH(bool, post);
        QFETCH(QString, error);
        const char* path = post ? "/objects" : "/version";
        // The network manager sends a call again when its connection closes before a reply.
        const int scripted = fault == Fault::Trickle ? 1 : 3;
        if (fault == Fault::Trickle)
            m_server->trickleNext(path, 100ms, scripted);
        else
            m_server->dropNext(path, scripted, fault == Fault::DropMidReply);

        HttpClient client(std::make_shared<QNetworkAccessManager>());
        // Only the trickled reply is ended by the overall deadline; a byte comes every 100 ms,
        // well within the transfer time-out even on a slow machine.
        constexpr auto deadline = 1500ms;
        client.setTransferTimeout(20s);
        client.setOverallDeadline(
            fault == Fault::Trickle ? deadline : std::chrono::milliseconds(TestWaits::receiptMs));
        const HttpClient::Headers json { { "Content-Type", "application/json" } };
        const auto call = [&] {
            return post ? client.post(url(path), json, QByteArray("{}"))
                        : client.get(url(path), {});
        };
        QElapsedTimer timer;
        timer.start();
        const std::optional<QString> failure = failureOf(call());
        const qint64 elapsed = timer.elapsed();
        QVERIFY(failure);
        QVERIFY2(failure->startsWith(error), qPrintable(*failure));
        if (fault == Fault::Trickle) {
            // The deadline's timer may fire a little early.
            QVERIFY2(elapsed >= deadline.count() * 9 / 10, QByteArray::number(elapsed));
        } else {
            // At once: not at a time-out (the message tells which ended the call, whatever the
            // machine's speed).
            QVERIFY2(!failure->contains(QStringLiteral("délai")), qPrintable(*failure));
        }

        const int calls = m_server->callCount(path);
        QVERIFY(calls >= 1 && calls <= scripted);
        // Once what is left of the script is used, the server answers again.
        int failed = 0;
        while (failureOf(call()) && failed < scripted)
            ++failed;
        QVERIFY(failed < scripted);
    }

    // Stopping the server ends a trickling call at once: no worker is left waiting.
    void stopEndsATrickle()
    {
        m_server->trickleNext("/version", 30s);
        std::thread caller([port = m_server->port()] {
            httplib::Client http("127.0.0.1", port);
            http.set_read_timeout(60, 0);
            http.Get("/api/version");
        });
        QTRY_COMPARE(m_server->callCount("/version"), 1);
        QElapsedTimer timer;
        timer.start();
        m_server->stop();
        caller.join();
        // Well before the 30 s that the trickle would take.
        QVERIFY2(timer.elapsed() < 20000, QByteArray::number(timer.elapsed()));
    }
};

AUMIRA_TEST(TestConnectionFaults)
#include "tst_connection_faults.moc"
