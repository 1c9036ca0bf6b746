/*
 * Loads files within a size limit and sorts content into text, picture or PDF. recognise relies on
 * tryDecodeText and then on isLikelyImage; bytes that satisfy neither become PDF without any PDF
 * signature being looked for. The extension functions look at the path alone and never at the
 * bytes.
 */
#include "data/models/document_content.h"

#include <QFile>

#include <algorithm>
#include <initializer_list>

namespace DocumentContent {

QString tooLargeMessage()
{
    return QStringLiteral("Document trop volumineux (plus de %1 Mo)").arg(maxBytes / (1024 * 1024));
}

std::optional<QByteArray> readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Refuses an oversized regular file before reading it; the loop below counts again because the
    // reported size may be 0.
    if (file.size() > maxBytes)
        return std::nullopt;
    // Read by pieces: a device reports no size and may never end.
    constexpr qint64 piece = 1024 * 1024;
    QByteArray bytes;
    while (!file.atEnd()) {
        const QByteArray read = file.read(piece);
        // An empty piece ends the loop even if atEnd has not turned true, so a source that gives
        // nothing cannot keep it spinning.
        if (read.isEmpty())
            break;
        // Tested before appending, so the buffer never passes the limit; exactly maxBytes is still
        // accepted.
        if (bytes.size() + read.size() > maxBytes)
            return std::nullopt;
        bytes += read;
    }
    return bytes;
}

namespace {
constexpr qsizetype textProbeBytes = 1024;

bool beginsWithBytes(const QByteArray& bytes, std::initializer_list<unsigned char> magic)
{
    if (bytes.size() < qsizetype(magic.size()))
        return false;
    qsizetype index = 0;
    for (const unsigned char expected : magic) {
        // char may be signed: without the cast a byte of 137 would read as -119 and never match.
        if (static_cast<unsigned char>(bytes.at(index++)) != expected)
            return false;
    }
    return true;
}

// Whether `bytes` is well-formed UTF-8 (no overlong form, no surrogate, nothing past U+10FFFF).
// Stops at the first fault, so that a binary file is told apart from its first bytes.
bool isStrictUtf8(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype index = 0;
    while (index < size) {
        const unsigned char lead = data[index];
        if (lead < 0x80) {
            ++index;
            continue;
        }
        int length = 0;
        // low and high bound only the first byte after the lead; later ones may be anything from
        // 0x80 to 0xBF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // E0 followed by less than A0 would be an overlong form, and ED followed by more than
            // 9F a surrogate: ED A0 80 would give U+D800.
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            // The same narrowing for four bytes: F4 90 80 80 would give U+110000, just past the
            // last code point.
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        // A sequence cut off by the end of the data is refused, which also keeps the reads below
        // within the buffer.
        if (index + length > size)
            return false;
        for (int follow = 1; follow < length; ++follow) {
            const unsigned char byte = data[index + follow];
            const unsigned char min = follow == 1 ? low : 0x80;
            const unsigned char max = follow == 1 ? high : 0xBF;
            if (byte < min || byte > max)
                return false;
        }
        index += length;
    }
    return true;
}
} // namespace

// Empty content passes both tests and gives an empty text, not none.
std::optional<QString> tryDecodeText(const QByteArray& bytes)
{
    if (bytes.left(textProbeBytes).contains('\0'))
        return std::nullopt;
    if (!isStrictUtf8(bytes))
        return std::nullopt;
    return QString::fromUtf8(bytes);
}

bool isLikelyImage(const QByteArray& bytes)
{
    if (bytes.size() < 4)
        return false;
    return beginsWithBytes(bytes, { 137, 80, 78, 71 }) || beginsWithBytes(bytes, { 255, 216, 255 })
        || beginsWithBytes(bytes, { 71, 73, 70, 56 }) || beginsWithBytes(bytes, { 66, 77 });
}

// The order matters: the signature 66, 77 is itself valid UTF-8, so a note that begins with those
// bytes stays text.
Kind recognise(const QByteArray& bytes)
{
    if (tryDecodeText(bytes))
        return Kind::text;
    if (isLikelyImage(bytes))
        return Kind::picture;
    return Kind::pdf;
}

QString extension(const QString& path)
{
    // Without any separator both searches give -1, and mid(0) keeps the whole path. Cutting first
    // keeps a dot in a folder name out: "a.b/scan" has no extension.
    const qsizetype slash
        = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString last = path.mid(slash + 1);
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : last.mid(dot).toLower();
}

bool isPictureExtension(const QString& extension)
{
    static const QString pictures[] = { QStringLiteral(".png"), QStringLiteral(".jpg"),
        QStringLiteral(".jpeg"), QStringLiteral(".gif"), QStringLiteral(".bmp") };
    return std::find(std::begin(pictures), std::end(pictures), extension) != std::end(pictures);
}

} // namespace DocumentContent
