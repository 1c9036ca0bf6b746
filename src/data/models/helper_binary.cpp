#include "data/models/pure_helper.h"

#include <QStringDecoder>

#include <cstdio>

#include <nlohmann/json.hpp>

namespace {
QByteArray withoutWhiteSpace(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (char c : text) {
        if (!QChar::isSpace(static_cast<uchar>(c)))
            out.append(c);
    }
    return out;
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
    QByteArray normalised = withoutWhiteSpace(text);
    normalised.replace('-', '+').replace('_', '/');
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
