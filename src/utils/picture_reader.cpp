#include "utils/picture_reader.h"

#include <QBuffer>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>

#include <algorithm>

namespace {
// What the reader may allocate for one decoded picture, in MiB: the largest source passes at
// 4 bytes a pixel (the formats without a scaled decoding decode whole first).
constexpr int pictureAllocationLimit = int(PictureReader::maxSourcePixels * 4 / (1024 * 1024)) + 16;
constexpr QSize tooLargeMarkSize(360, 48);
} // namespace

const QString PictureReader::tooLargeText = QStringLiteral("Image trop grande pour être affichée");

PictureReader::Picture PictureReader::read(const QByteArray& bytes, const QSize& box)
{
    // One picture decoded at a time in the whole program, whichever thread asks.
    static QMutex oneAtATime;
    const QMutexLocker locker(&oneAtATime);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(pictureAllocationLimit);
    const QSize source = reader.size();
    if (isTooLarge(source))
        return { tooLargeMark(box), true };
    if (source.isValid() && shownSize(source, box) != source)
        reader.setScaledSize(shownSize(source, box));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // A format whose header gives no size is fitted once decoded.
    if (!source.isValid() && shownSize(image.size(), box) != image.size())
        image = image.scaled(
            shownSize(image.size(), box), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return { image, false };
}

QSize PictureReader::sourceSize(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

bool PictureReader::isTooLarge(const QSize& source)
{
    return source.isValid() && qint64(source.width()) * source.height() > maxSourcePixels;
}

QSize PictureReader::shownSize(const QSize& source, const QSize& box)
{
    if (!box.isValid() || (source.width() <= box.width() && source.height() <= box.height()))
        return source;
    return source.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QImage PictureReader::tooLargeMark(const QSize& box)
{
    const QSize size = box.isValid() ? tooLargeMarkSize.boundedTo(box).expandedTo(QSize(1, 1))
                                     : tooLargeMarkSize;
    QImage mark(size, QImage::Format_RGB32);
    mark.fill(QColor(0xEE, 0xEE, 0xEE));
    QPainter painter(&mark);
    painter.setPen(QColor(0x61, 0x61, 0x61));
    painter.drawRect(mark.rect().adjusted(0, 0, -1, -1));
    QFont font = painter.font();
    font.setPixelSize(std::max(8, std::min(14, size.height() / 3)));
    painter.setFont(font);
    painter.drawText(
        mark.rect().adjusted(4, 2, -4, -2), Qt::AlignCenter | Qt::TextWordWrap, tooLargeText);
    return mark;
}
