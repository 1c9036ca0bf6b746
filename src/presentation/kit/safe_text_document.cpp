#include "presentation/kit/safe_text_document.h"

#include <QImage>
#include <QUrl>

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

QVariant SafeTextDocument::loadResource(int type, const QUrl& name)
{
    if (type == QTextDocument::ImageResource) {
        if (const std::optional<QByteArray> bytes = inlineImage(name)) {
            const QImage picture = QImage::fromData(*bytes);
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
