/*
 * Gathers a reply's body in memory from the reply's own signals while a single timer bounds the
 * total time. The size checks and the timer all end in _stop, which keeps the first cause, drops
 * what was read and aborts the reply. The owner waits for the reply to end, then asks cut() and
 * takeBody().
 */
#include "data/services/bounded_reply_reader.h"

#include <QNetworkReply>

BoundedReplyReader::BoundedReplyReader(
    QNetworkReply* reply, qint64 maxBytes, std::chrono::milliseconds deadline)
    : QObject(reply)
    , m_reply(reply)
    , m_maxBytes(maxBytes)
{
    // Flow control: the transfer thread reads the connection only while this buffer has room.
    reply->setReadBufferSize(readBufferBytes);
    connect(reply, &QNetworkReply::metaDataChanged, this, &BoundedReplyReader::_checkAnnouncedSize);
    connect(reply, &QNetworkReply::readyRead, this, &BoundedReplyReader::_readArrived);
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] { _stop(Cut::tooSlow); });
    m_deadline.start(deadline);
}

QByteArray BoundedReplyReader::takeBody()
{
    // The reply may still hold bytes that no readyRead has delivered; this last read can itself
    // pass the limit, so the cut is tested again below.
    if (m_cut == Cut::none)
        _readArrived();
    m_deadline.stop();
    if (m_cut != Cut::none)
        return {};
    return std::exchange(m_body, QByteArray());
}

QString BoundedReplyReader::cutReason(Cut cut, qint64 maxBytes)
{
    switch (cut) {
    case Cut::tooLarge:
        return QStringLiteral("réponse trop volumineuse (plus de %1 Mo)")
            .arg(maxBytes / (1024 * 1024));
    case Cut::tooSlow:
        return QStringLiteral("délai total dépassé");
    case Cut::none:
        break;
    }
    return QString();
}

void BoundedReplyReader::_checkAnnouncedSize()
{
    const QVariant announced = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (announced.isValid() && announced.toLongLong() > m_maxBytes)
        _stop(Cut::tooLarge);
}

void BoundedReplyReader::_readArrived()
{
    if (m_cut != Cut::none)
        return;
    const qint64 room = m_maxBytes - m_body.size();
    const qint64 waiting = m_reply->bytesAvailable();
    // With a limit of 100 and 90 held, 10 waiting bytes still fit and 11 cut the reply.
    if (waiting > room) {
        _stop(Cut::tooLarge);
        return;
    }
    m_body += m_reply->read(waiting);
}

void BoundedReplyReader::_stop(Cut why)
{
    if (m_cut != Cut::none)
        return;
    // Recorded before abort(), which emits signals at once: a slot run by it must already find the
    // cut.
    m_cut = why;
    m_body = QByteArray();
    m_deadline.stop();
    if (m_reply->isRunning())
        m_reply->abort();
}
