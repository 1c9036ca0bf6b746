#include "test_registry.h"

#include "test_server.h"

#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace {

// The length that the reply's "Content-Length" header gives, or none.
std::optional<std::size_t> contentLength(const std::string& head)
{
    const std::string name = "\r\nContent-Length: ";
    const std::size_t at = head.find(name);
    if (at == std::string::npos)
        return std::nullopt;
    return static_cast<std::size_t>(std::stoul(head.substr(at + name.size())));
}

} // namespace

// How the server's replies leave: a small reply is sent whole in one write, so that it reaches
// the client in one segment instead of waiting for the acknowledgement of its headers.
class TestServerReplies : public QObject
{
    Q_OBJECT

private slots:
    void smallRepliesArriveInOneSegment_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("GET") << QByteArray("GET /api/version HTTP/1.1\r\nHost: x\r\n\r\n");
        QTest::newRow("POST") << QByteArray("POST /api/objects HTTP/1.1\r\nHost: x\r\n"
                                            "Content-Type: application/json\r\n"
                                            "Content-Length: 2\r\n\r\n{}");
    }

    void smallRepliesArriveInOneSegment()
    {
        QFETCH(QByteArray, request);
        testserver::TestServerOptions options;
        options.passwordKey = "abcdefghijklmnop";
        testserver::TestServer server(options);
        const int port = server.start();

        const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
        const std::unique_ptr<const int, void (*)(const int*)> closer(
            &sock, [](const int* s) { ::close(*s); });
        timeval timeout { 5, 0 };
        ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QCOMPARE(::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

        // Twice on one connection: a kept-alive connection's later replies leave alike.
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(::send(sock, request.constData(), static_cast<std::size_t>(request.size()),
                         MSG_NOSIGNAL),
                static_cast<ssize_t>(request.size()));
            // One read: what the first segment brought.
            std::array<char, 16384> buffer {};
            const ssize_t got = ::recv(sock, buffer.data(), buffer.size(), 0);
            QVERIFY(got > 0);
            const std::string received(buffer.data(), static_cast<std::size_t>(got));
            const std::size_t headEnd = received.find("\r\n\r\n");
            QVERIFY2(headEnd != std::string::npos, received.c_str());
            const std::optional<std::size_t> length = contentLength(received.substr(0, headEnd));
            QVERIFY(length && *length > 0);
            QCOMPARE(received.size(), headEnd + 4 + *length);
        }
    }
};

AUMIRA_TEST(TestServerReplies)
#include "tst_server_replies.moc"
