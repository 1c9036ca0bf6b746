#pragma once

#include <QString>

#include <optional>

class QTextDocument;

// The stored form of a case line's note and of a note template: the HTML of the note's body,
// formatting written as inline styles (no style sheet, so that a reader that strips the tags
// keeps no style text), encoded as UTF-8 and then as Base64.
namespace NoteHtml {
// The body of `document` as an HTML fragment with inline styles; pictures get "max-width: 100%;
// object-fit: contain".
QString bodyFragment(const QTextDocument& document);
// The stored form of `html`.
QString encode(const QString& html);
// A stored note back to its HTML: Base64 once or twice, or plain HTML as it is.
QString decode(const std::optional<QString>& stored);
// The note as the PDF prints it, plain text: every tag turned into one blank, and each character
// written as an entity ("&amp;", "&lt;", "&#233;", ...) back to that character. An entity not
// known stays as it is written.
QString printedText(const QString& html);
} // namespace NoteHtml
