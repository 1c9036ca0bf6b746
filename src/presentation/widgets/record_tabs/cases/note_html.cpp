#include "presentation/widgets/record_tabs/cases/note_html.h"

#include "data/models/pure_helper.h"

#include <QRegularExpression>
#include <QTextDocument>

namespace NoteHtml {

QString bodyFragment(const QTextDocument& document)
{
    const QString html = document.toHtml();
    const qsizetype bodyTag = html.indexOf(QLatin1String("<body"));
    const qsizetype open = bodyTag < 0 ? -1 : html.indexOf(QLatin1Char('>'), bodyTag);
    const qsizetype close = html.lastIndexOf(QLatin1String("</body>"));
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
    static const QRegularExpression markup(QStringLiteral("<[^>]*>|&[^;]+;"));
    QString text = html;
    return text.replace(markup, QStringLiteral(" "));
}

} // namespace NoteHtml
