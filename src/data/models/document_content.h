#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What a document's bytes hold, told from the bytes themselves, and what its path's extension
// says. Plain functions: the viewer calls them once per document.
namespace DocumentContent {

enum class Kind { text, picture, pdf };

// The largest document or attachment read, from the network or from a file: 64 MiB.
inline constexpr qint64 maxBytes = qint64(64) * 1024 * 1024;
// The message of a document past that size: "Document trop volumineux (plus de 64 Mo)".
QString tooLargeMessage();
// The bytes of the file at `path`, at most maxBytes of them: none when the file cannot be read or
// holds more (a device that never ends included).
std::optional<QByteArray> readFile(const QString& path);

// The whole content as text: none when one of its first 1024 bytes is 0 or when it is not valid
// UTF-8 from end to end.
std::optional<QString> tryDecodeText(const QByteArray& bytes);
// Starts as a PNG, JPEG, GIF or BMP picture does (at least 4 bytes).
bool isLikelyImage(const QByteArray& bytes);
// Text first, then a picture; anything else is handed to the PDF reader.
Kind recognise(const QByteArray& bytes);

// The extension of the path's last component, from its last "." on, in lower case (".pdf"); the
// empty text when it has none. Both "/" and "\" part the components.
QString extension(const QString& path);
// ".png", ".jpg", ".jpeg", ".gif" or ".bmp".
bool isPictureExtension(const QString& extension);

} // namespace DocumentContent
