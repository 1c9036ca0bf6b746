#include "presentation/kit/safe_text_document.h"

#include "utils/picture_reader.h"

#include <QImage>
#include <QTimer>
#include <QUrl>

#include <algorithm>

std::optional<QByteArray> SafeTextDocument::inlineImage(const QUrl& address)
{
    if (address.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QByteArray text = address.toEncoded(QUrl::RemoveScheme);
    const qsizetype comma = text.indexOf(',');
    if (comma < 0)
        return std::nullopt;
    const QByteArray header = text.left(comma).trimmed().toLower();
    if (!header.startsWith("image/") || !header.endsWith(";base64"))
        return std::nullopt;
    const QByteArray payload = QByteArray::fromPercentEncoding(text.mid(comma + 1));
    const auto decoded
        = QByteArray::fromBase64Encoding(payload, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return decoded.decoded;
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
        if (const std::optional<QByteArray> bytes = inlineImage(name)) {
            const QSize source = PictureReader::sourceSize(*bytes);
            if (PictureReader::isTooLarge(source))
                return PictureReader::tooLargeMark(box);
            if (source.isValid()) {
                QImage blank(PictureReader::shownSize(source, box), QImage::Format_ARGB32);
                blank.fill(Qt::transparent);
                if (m_pending.isEmpty())
                    QTimer::singleShot(0, this, &SafeTextDocument::_readNextPicture);
                m_pending.append({ name, box });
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
    const int width = textWidth() > 0 ? std::min(int(textWidth()), largestShownPicture.width())
                                      : largestShownPicture.width();
    return QSize(std::max(1, width), largestShownPicture.height());
}

void SafeTextDocument::_readNextPicture()
{
    if (m_pending.isEmpty())
        return;
    const PendingPicture next = m_pending.takeFirst();
    if (!m_pending.isEmpty())
        QTimer::singleShot(0, this, &SafeTextDocument::_readNextPicture);
    const QImage picture = inlinePicture(next.address, next.box);
    if (picture.isNull())
        return;
    addResource(QTextDocument::ImageResource, next.address, picture);
    markContentsDirty(0, characterCount());
    emit pictureRead();
}
