/*
 * Turns a picked image into a JPEG of limited width, or answers none when there is nothing to
 * shrink. Scaling comes before flattening, so the white background is painted at the final size.
 */
#include "utils/image_optimizer.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace {
// JPEG has no transparency: what shows through is white, not the black an encoder would leave.
QImage onWhite(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return image;
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}
} // namespace

std::optional<QByteArray> ImageOptimizer::optimize(const QByteArray& picked)
{
    if (picked.size() < minimumBytes)
        return std::nullopt;
    QImage image = QImage::fromData(picked);
    if (image.isNull())
        return std::nullopt;
    // A 4000 x 3000 image becomes 1024 x 768; a narrow one keeps its size, however tall.
    if (image.width() > maximumWidth)
        image = image.scaledToWidth(maximumWidth, Qt::SmoothTransformation);
    image = onWhite(image);

    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", jpegQuality))
        throw EncodeError("encodage JPEG impossible");
    return jpeg;
}
