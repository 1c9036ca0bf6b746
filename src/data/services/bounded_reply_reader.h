#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <optional>

class QNetworkReply;

// Reads a reply's body as its bytes arrive, within a size limit and an overall deadline: a reply
// that announces more than the limit (Content-Length), that sends more, or that is not over by
// the deadline is aborted at once, however steadily its bytes keep coming. The reply's read
// buffer is bounded (readBufferBytes): the network layer takes no more from the connection until
// this reader has taken what it holds, so that the bytes in flight and the memory held stay near
// the limit whatever the thread that reads is doing. Attach it right after the request is sent,
// before control returns to the event loop; it lives as a child of the reply.
class BoundedReplyReader : public QObject
{
    Q_OBJECT
public:
    enum class Cut { none, tooLarge, tooSlow };

    // The most bytes that the network layer holds for the reply before this reader takes them.
    static constexpr qint64 readBufferBytes = 1024 * 1024;

    BoundedReplyReader(QNetworkReply* reply, qint64 maxBytes, std::chrono::milliseconds deadline);

    // Why the reply was aborted by this reader, if it was.
    Cut cut() const { return m_cut; }
    // The body read so far, with what the reply still holds; empty once cut.
    QByteArray takeBody();

    // The message of a cut, without the "Erreur réseau : " prefix: "réponse trop volumineuse
    // (plus de N Mo)" or "délai total dépassé".
    static QString cutReason(Cut cut, qint64 maxBytes);

private:
    void _checkAnnouncedSize();
    void _readArrived();
    void _stop(Cut why);

    QNetworkReply* m_reply;
    qint64 m_maxBytes;
    QTimer m_deadline;
    QByteArray m_body;
    Cut m_cut = Cut::none;
};
