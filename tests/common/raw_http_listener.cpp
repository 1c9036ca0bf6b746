/*
 * Answers the first request head on each connection with the scripted reply, then streams the body
 * in pieces. _accept gathers the head and starts _feed, which bytesWritten calls again whenever
 * the socket's buffer empties, until bodyBytes are sent or the client leaves. Each connection's
 * progress is kept in dynamic properties of its socket, while m_sent adds up all connections.
 */
#include "raw_http_listener.h"

#include <QFile>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace {
constexpr qint64 pieceSize = 64 * 1024;
constexpr const char* sentProperty = "rawBodySent";
constexpr const char* startedProperty = "rawStarted";

// The largest of a "min default max" triple in a /proc file; 0 when it cannot be read.
qint64 largestOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> values = file.readAll().simplified().split(' ');
    return values.size() == 3 ? values.last().toLongLong() : 0;
}
} // namespace

RawHttpListener::RawHttpListener(Reply reply, QObject* parent)
    : QObject(parent)
    , m_reply(std::move(reply))
{
    if (m_reply.pattern.isEmpty())
        m_reply.pattern = "x";
    // Rounded up, plus one copy, because a slice may start up to a pattern less one byte in. A
    // 3-byte pattern gives 21846 + 1 copies, 65541 bytes, where a slice needs at most 2 + 65536.
    const qsizetype copies = (pieceSize + m_reply.pattern.size() - 1) / m_reply.pattern.size() + 1;
    m_repeated = m_reply.pattern.repeated(copies);
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, &RawHttpListener::_accept);
}

qint64 RawHttpListener::kernelBufferBytes()
{
    // A file that cannot be read counts as 0, so elsewhere the bound is the limit plus 16 MiB.
    return largestOf(QStringLiteral("/proc/sys/net/ipv4/tcp_rmem"))
        + largestOf(QStringLiteral("/proc/sys/net/ipv4/tcp_wmem"));
}

qint64 RawHttpListener::sentBoundAfterCut(qint64 limit)
{
    return limit + qint64(16) * 1024 * 1024 + 2 * kernelBufferBytes();
}

QString RawHttpListener::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void RawHttpListener::_accept()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            if (socket->property(startedProperty).toBool())
                return;
            // The head may arrive over several reads, so what has come so far is kept until the
            // blank line.
            QByteArray head = socket->property("rawHead").toByteArray() + socket->readAll();
            socket->setProperty("rawHead", head);
            const qsizetype end = head.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            m_requests.append(head.left(end));
            socket->setProperty(startedProperty, true);
            QByteArray start = m_reply.head;
            if (m_reply.bodyBytes && m_reply.announceLength)
                start += "\r\nContent-Length: " + QByteArray::number(*m_reply.bodyBytes);
            start += "\r\nConnection: close\r\n\r\n";
            socket->write(start);
            _feed(socket);
        });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] {
            // Waiting for an empty buffer keeps an endless body from piling up in memory when the
            // client reads slowly.
            if (socket->bytesToWrite() == 0)
                _feed(socket);
        });
    }
}

void RawHttpListener::_feed(QTcpSocket* socket)
{
    const qint64 sent = socket->property(sentProperty).toLongLong();
    qint64 piece = m_reply.trickleMs ? 1 : pieceSize;
    if (m_reply.bodyBytes) {
        piece = std::min(piece, *m_reply.bodyBytes - sent);
        if (piece <= 0) {
            // Bytes still queued go out before the socket closes, so an empty body can end here
            // right after the head is written.
            socket->disconnectFromHost();
            return;
        }
    }
    // The pattern goes on where the previous piece left it.
    const QByteArray bytes = m_repeated.mid(sent % m_reply.pattern.size(), piece);
    auto write = [this, socket = QPointer<QTcpSocket>(socket), bytes, sent] {
        // The client may have left, and the socket been deleted, while the timer ran.
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            return;
        socket->setProperty(sentProperty, sent + bytes.size());
        m_sent += bytes.size();
        socket->write(bytes);
    };
    if (m_reply.trickleMs)
        QTimer::singleShot(*m_reply.trickleMs, this, write);
    else
        write();
}
