/*
 * Holds HTML whose picture bytes come only from inline base64 data, and reads most pictures after
 * the layout rather than during it. setHtmlHoldingPictures swaps data addresses for short names
 * and keeps the bytes in m_heldPictures. loadResource answers the layout with a blank of the shown
 * size and queues the read; _readNextPicture works through m_pending one picture at a time, and
 * _showPicture puts the result in place. m_reading tells that such a chain is under way, so that a
 * second one is not started.
 */
#include "presentation/kit/safe_text_document.h"

#include "data/services/off_thread.h"
#include "data/services/run_for.h"
#include "utils/picture_reader.h"

#include <QImage>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTimer>
#include <QUrl>

#include <algorithm>

std::optional<QByteArray> SafeTextDocument::inlineImage(const QUrl& address)
{
    if (address.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // For "data:image/png;base64,AAAA" this leaves "image/png;base64,AAAA": the header is what
    // precedes the comma, the payload what follows it.
    const QByteArray text = address.toEncoded(QUrl::RemoveScheme);
    const qsizetype comma = text.indexOf(',');
    if (comma < 0)
        return std::nullopt;
    const QByteArray header = text.left(comma).trimmed().toLower();
    if (!header.startsWith("image/") || !header.endsWith(";base64"))
        return std::nullopt;
    // Percent codes are undone first, as %2B for a plus sign: the strict decoding below fails on a
    // percent sign.
    const QByteArray payload = QByteArray::fromPercentEncoding(text.mid(comma + 1));
    const auto decoded
        = QByteArray::fromBase64Encoding(payload, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return decoded.decoded;
}

void SafeTextDocument::setHtmlHoldingPictures(const QString& html)
{
    // The closing quote must be the same as the opening one, and the address itself may hold
    // neither kind.
    static const QRegularExpression inlineSource(
        QStringLiteral(R"(src\s*=\s*(["'])(data:image/[^"']*)\1)"),
        QRegularExpression::CaseInsensitiveOption);
    m_heldPictures.clear();
    QString held;
    held.reserve(html.size());
    qsizetype from = 0;
    QRegularExpressionMatchIterator matches = inlineSource.globalMatch(html);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        held += QStringView(html).mid(from, match.capturedStart() - from);
        const QString name = QStringLiteral("heldpicture:%1").arg(m_heldPictures.size() + 1);
        if (const std::optional<QByteArray> bytes = inlineImage(QUrl(match.captured(2))))
            m_heldPictures.insert(name, *bytes);
        held += QStringLiteral("src=\"%1\"").arg(name);
        from = match.capturedEnd();
    }
    held += QStringView(html).mid(from);
    setHtml(held);
    // Walks the fragments that setHtml has just made, so it must follow it.
    _showTooLargeAtTheirSize();
}

void SafeTextDocument::_showTooLargeAtTheirSize()
{
    for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator part = block.begin(); !part.atEnd(); ++part) {
            const QTextFragment fragment = part.fragment();
            QTextImageFormat picture = fragment.charFormat().toImageFormat();
            const auto held = m_heldPictures.constFind(picture.name());
            if (!picture.isValid() || held == m_heldPictures.cend()
                || !PictureReader::isTooLarge(PictureReader::sourceSize(*held)))
                continue;
            // A size written in the HTML would stretch the mark that stands for a picture too
            // large to read; without it the mark draws at its own size.
            picture.clearProperty(QTextFormat::ImageWidth);
            picture.clearProperty(QTextFormat::ImageHeight);
            QTextCursor cursor(this);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            // Replaces the whole format: a merge would leave the two cleared properties as they
            // were.
            cursor.setCharFormat(picture);
        }
    }
}

std::optional<QByteArray> SafeTextDocument::_pictureBytes(const QUrl& address) const
{
    const auto held = m_heldPictures.constFind(address.toString());
    if (held != m_heldPictures.cend())
        return *held;
    // HTML given through plain setHtml still carries its data addresses, which are decoded here on
    // each request.
    return inlineImage(address);
}

QImage SafeTextDocument::inlinePicture(const QUrl& address, const QSize& box)
{
    const std::optional<QByteArray> bytes = inlineImage(address);
    return bytes ? PictureReader::read(*bytes, box).image : QImage();
}

QVariant SafeTextDocument::loadResource(int type, const QUrl& name)
{
    if (type == QTextDocument::ImageResource) {
        const QSize box = _pictureBox();
        if (const std::optional<QByteArray> bytes = _pictureBytes(name)) {
            const QSize source = PictureReader::sourceSize(*bytes);
            if (PictureReader::isTooLarge(source))
                return PictureReader::tooLargeMark(box);
            if (source.isValid()) {
                QImage blank(PictureReader::shownSize(source, box), QImage::Format_ARGB32);
                blank.fill(Qt::transparent);
                // The box is kept with the address, as the text width may have changed by the time
                // the picture is read.
                m_pending.append({ name, box });
                if (!m_reading) {
                    // Set here and not when the timer fires, so that a layout asking for ten
                    // pictures starts one chain, not ten.
                    m_reading = true;
                    // Once the layout that asked has ended.
                    QTimer::singleShot(0, this, &SafeTextDocument::_readNextPicture);
                }
                return blank;
            }
            // A header that does not tell the size: read now.
            const QImage picture = PictureReader::read(*bytes, box).image;
            if (!picture.isNull())
                return picture;
        }
    }
    // A valid answer that shows nothing, so that the document neither reads the address itself
    // nor draws its broken-picture mark.
    QImage nothing(1, 1, QImage::Format_ARGB32);
    nothing.fill(Qt::transparent);
    return nothing;
}

QSize SafeTextDocument::_pictureBox() const
{
    // A text width of 300 gives at most 300, and an unset one (-1) the largest shown width. A
    // width between 0 and 1 truncates to 0, which the bound below raises to 1.
    const int width = textWidth() > 0 ? std::min(int(textWidth()), largestShownPicture.width())
                                      : largestShownPicture.width();
    return QSize(std::max(1, width), largestShownPicture.height());
}

void SafeTextDocument::_readNextPicture()
{
    while (!m_pending.isEmpty()) {
        const PendingPicture next = m_pending.takeFirst();
        std::optional<QByteArray> bytes = _pictureBytes(next.address);
        // The text may have been replaced since the request, and the held bytes dropped with it:
        // go on to the next entry.
        if (!bytes)
            continue;
        const QUrl address = next.address;
        // The task owns its bytes and box, so it reads no member of the document from the other
        // thread. Success and failure both come back to this method, so one unreadable picture
        // does not hold up the rest.
        runFor(
            this, runOffThread([bytes = std::move(*bytes), box = next.box] {
                return PictureReader::read(bytes, box).image;
            }),
            [this, address](const QImage& picture) {
                _showPicture(address, picture);
                _readNextPicture();
            },
            [this](const QString&) { _readNextPicture(); },
            QStringLiteral("Lecture d'une image du texte"));
        // The chain goes on from the callbacks; m_reading stays true until a call finds the queue
        // empty.
        return;
    }
    m_reading = false;
}

void SafeTextDocument::_showPicture(const QUrl& address, const QImage& picture)
{
    // A picture that could not be read leaves its blank standing.
    if (picture.isNull())
        return;
    // Once stored under its address, the picture is found before loadResource is asked, so it is
    // not queued again. The text is marked dirty only after that, for the new layout to find it.
    addResource(QTextDocument::ImageResource, address, picture);
    markContentsDirty(0, characterCount());
    emit pictureRead();
}
