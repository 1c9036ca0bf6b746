#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>

#include <optional>

class QTcpSocket;

// A listener on this machine that answers every request with one scripted HTTP reply, for the
// replies that no real server would give: endless, huge, trickling, or redirecting elsewhere.
// It keeps the head of every request it was sent.
class RawHttpListener : public QObject
{
    Q_OBJECT
public:
    struct Reply
    {
        // The status line and headers, without the blank line that ends them.
        QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json";
        // The body bytes sent in total; none: sent for ever.
        std::optional<qint64> bodyBytes = 0;
        // Whether the head announces bodyBytes as its Content-Length.
        bool announceLength = true;
        // The body, repeated as needed ("x" when empty).
        QByteArray pattern = "x";
        // A pause between two pieces of body; none: as fast as the socket takes them.
        std::optional<int> trickleMs;
    };

    explicit RawHttpListener(Reply reply, QObject* parent = nullptr);

    QString baseUrl() const;
    // The head of each request received, in order.
    const QList<QByteArray>& requests() const { return m_requests; }
    // The body bytes written so far, over every connection.
    qint64 bodyBytesSent() const { return m_sent; }
    // The most bytes that the kernel may hold in flight on one loopback connection whatever its
    // reader does: its largest send and receive buffers, which grow with the traffic (32 MiB of
    // receive buffer on some machines). A bound on bodyBytesSent after a cut allows for them.
    static qint64 kernelBufferBytes();
    // The most body bytes a client that reads with flow control and cuts the reply at `limit`
    // may have been sent: the limit, a margin for the network layer's own buffers, and the
    // kernel's buffers twice, since the transfer thread may drain them once more before it takes
    // the abort on a busy machine. A client that reads without flow control passes it by far.
    static qint64 sentBoundAfterCut(qint64 limit);

private:
    void _accept();
    void _feed(QTcpSocket* socket);

    Reply m_reply;
    // The pattern repeated to a piece and one pattern more: any piece is one slice of it.
    QByteArray m_repeated;
    QTcpServer m_server;
    QList<QByteArray> m_requests;
    qint64 m_sent = 0;
};
