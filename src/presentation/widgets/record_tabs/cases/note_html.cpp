/*
 * Turns an edited note into the HTML text that gets stored, and a stored note back into HTML or
 * plain text. On the way out, bodyFragment cuts the body from the document's HTML and encode packs
 * it as Base64. On the way back, decode unpacks it and printedText reduces the HTML to text with
 * the help of entityText. The functions keep no state between calls beyond constant patterns and
 * the entity table.
 */
#include "presentation/widgets/record_tabs/cases/note_html.h"

#include "data/models/pure_helper.h"

#include <QHash>
#include <QRegularExpression>
#include <QTextDocument>

namespace {
// The character of the entity named `name` ("amp", "#233", "#xE9"); `written` when it names none.
QString entityText(const QString& name, const QString& written)
{
    if (name.startsWith(QLatin1Char('#'))) {
        const bool hex = name.size() > 1 && (name.at(1) == u'x' || name.at(1) == u'X');
        bool ok = false;
        // The prefix is one character for decimal and two for hexadecimal: "#233" reads "233" in
        // base 10 and "#xE9" reads "E9" in base 16, both giving 233.
        const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        // Zero, the surrogate range and values past the last Unicode code point name no character,
        // so the entity stays as written.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return written;
        const char32_t character = code;
        return QString::fromUcs4(&character, 1);
    }
    static const QHash<QString, QString> named {
        { QStringLiteral("amp"), QStringLiteral("&") },
        { QStringLiteral("lt"), QStringLiteral("<") },
        { QStringLiteral("gt"), QStringLiteral(">") },
        { QStringLiteral("quot"), QStringLiteral("\"") },
        { QStringLiteral("apos"), QStringLiteral("'") },
        { QStringLiteral("nbsp"), QString(QChar(0x00A0)) },
    };
    // The lookup is case-sensitive: "amp" gives "&", while "AMP" falls back to the written form.
    return named.value(name, written);
}
} // namespace

namespace NoteHtml {

QString bodyFragment(const QTextDocument& document)
{
    const QString html = document.toHtml();
    const qsizetype bodyTag = html.indexOf(QLatin1String("<body"));
    const qsizetype open = bodyTag < 0 ? -1 : html.indexOf(QLatin1Char('>'), bodyTag);
    const qsizetype close = html.lastIndexOf(QLatin1String("</body>"));
    // Without a body tag, or with the closing tag missing, the whole HTML is kept rather than cut
    // at a wrong position.
    QString body = open < 0 || close < open ? html : html.mid(open + 1, close - open - 1);
    static const QRegularExpression image(QStringLiteral("<img "));
    body.replace(image, QStringLiteral("<img style=\"max-width: 100%; object-fit: contain;\" "));
    return body.trimmed();
}

QString encode(const QString& html)
{
    return QString::fromLatin1(html.toUtf8().toBase64());
}

QString decode(const std::optional<QString>& stored)
{
    return PureHelper::decodeBase64Note(stored);
}

QString printedText(const QString& html)
{
    static const QRegularExpression markup(
        QStringLiteral("<[^>]*>|&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[a-zA-Z][a-zA-Z0-9]{1,31});"));
    QString text;
    text.reserve(html.size());
    qsizetype from = 0;
    QRegularExpressionMatchIterator matches = markup.globalMatch(html);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // The text between matches is copied once and not scanned again, so "&amp;lt;" becomes
        // "&lt;" and not "<".
        text += QStringView(html).mid(from, match.capturedStart() - from);
        from = match.capturedEnd();
        // Group 1 captures only entities, so an empty one means a tag. Its blank keeps words
        // apart: "a<br>b" gives "a b".
        if (match.captured(1).isEmpty())
            text += QLatin1Char(' ');
        else
            text += entityText(match.captured(1), match.captured(0));
    }
    text += QStringView(html).mid(from);
    return text;
}

} // namespace NoteHtml
