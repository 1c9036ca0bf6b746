#include "data/models/pure_helper.h"

#include <QStringDecoder>

#include <array>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace {
// What one byte of a Base64 text is: a letter of the standard alphabet or padding, a letter of the
// URL-safe alphabet, white space (as QChar::isSpace tells), or none of these.
enum class Base64Byte : unsigned char { plain, urlSafe, space, foreign };

const std::array<Base64Byte, 256>& base64Bytes()
{
    static const std::array<Base64Byte, 256> table = [] {
        std::array<Base64Byte, 256> kinds {};
        for (int c = 0; c < 256; ++c) {
            const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
                || (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=';
            kinds[static_cast<std::size_t>(c)] = plain     ? Base64Byte::plain
                : c == '-' || c == '_'                     ? Base64Byte::urlSafe
                : QChar::isSpace(static_cast<char32_t>(c)) ? Base64Byte::space
                                                           : Base64Byte::foreign;
        }
        return kinds;
    }();
    return table;
}

bool startsAnImage(const QByteArray& bytes)
{
    const auto b0 = static_cast<uchar>(bytes[0]);
    const auto b1 = static_cast<uchar>(bytes[1]);
    return (b0 == 0x89 && b1 == 0x50) || (b0 == 0xFF && b1 == 0xD8);
}

// Strips up to three more layers of Base64 from content that is not yet an image.
QByteArray unwrapNestedBase64(QByteArray bytes)
{
    for (int layer = 0; layer < 3; ++layer) {
        if (bytes.size() < 4 || startsAnImage(bytes))
            break;
        const std::optional<QByteArray> decoded = PureHelper::decodeBase64(bytes);
        if (!decoded)
            break;
        bytes = *decoded;
    }
    return bytes;
}

void reportFailure(const QString& reason)
{
    std::printf("Erreur fatale handleBinary : %s\n", reason.toUtf8().constData());
}

std::optional<QString> strictUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}
} // namespace

std::optional<QByteArray> PureHelper::decodeBase64(const QByteArray& text)
{
    // One look at every byte: a byte of neither alphabet ends at once (content that is already
    // binary), and the text is copied only when it holds white space or the URL-safe letters.
    const std::array<Base64Byte, 256>& kinds = base64Bytes();
    bool plain = true;
    for (const char c : text) {
        const Base64Byte kind = kinds[static_cast<uchar>(c)];
        if (kind == Base64Byte::foreign)
            return std::nullopt;
        plain = plain && kind == Base64Byte::plain;
    }
    QByteArray normalised = text;
    if (!plain) {
        normalised = QByteArray();
        normalised.reserve(text.size());
        for (const char c : text) {
            const Base64Byte kind = kinds[static_cast<uchar>(c)];
            if (kind == Base64Byte::plain)
                normalised.append(c);
            else if (kind == Base64Byte::urlSafe)
                normalised.append(c == '-' ? '+' : '/');
        }
    }
    // Base64 comes in whole groups of four characters, padding included: shorter text ("OK",
    // a plain note) is ordinary text, not Base64 without its padding.
    if (normalised.size() % 4 != 0)
        return std::nullopt;
    const auto result
        = QByteArray::fromBase64Encoding(normalised, QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return *result;
}

std::optional<QByteArray> PureHelper::handleBinary(const QByteArray& bytes)
{
    return unwrapNestedBase64(bytes);
}

std::optional<QByteArray> PureHelper::handleBinary(const Json& value)
{
    QByteArray bytes;
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (text.empty())
            return std::nullopt;
        const std::optional<QByteArray> decoded = decodeBase64(QByteArray::fromStdString(text));
        if (!decoded) {
            reportFailure(QStringLiteral("FormatException: Invalid base64 data"));
            return std::nullopt;
        }
        bytes = *decoded;
    } else if (value.is_array()) {
        bytes.reserve(static_cast<qsizetype>(value.size()));
        for (const Json& element : value) {
            if (!element.is_number_integer()) {
                reportFailure(QStringLiteral("type '%1' is not a subtype of type 'int'")
                                  .arg(QString::fromLatin1(element.type_name())));
                return std::nullopt;
            }
            bytes.append(static_cast<char>(element.get<qint64>() & 0xFF));
        }
    } else {
        return std::nullopt;
    }
    return unwrapNestedBase64(bytes);
}

QString PureHelper::decodeBase64Note(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return {};
    const auto decodeOnce = [](const QString& input) -> std::optional<QString> {
        const std::optional<QByteArray> bytes = decodeBase64(input.toUtf8());
        return bytes ? strictUtf8(*bytes) : std::nullopt;
    };
    const std::optional<QString> once = decodeOnce(*text);
    if (!once)
        return *text;
    return decodeOnce(*once).value_or(*once);
}
