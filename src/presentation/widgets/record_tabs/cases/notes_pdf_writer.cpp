/*
 * Renders a record's cases as PDF bytes in memory and proposes a file name for them. write() has
 * notesPdfHtml assemble one HTML string from case boxes, line blocks and rules, lays it out in a
 * QTextDocument set to the writer's metrics, and leaves the painting of the pages to the shared
 * footer class. User text is escaped on its way into the HTML, so a new field must pass through
 * pdfEscaped too. The export time in the input serves both the footer and the ordering of undated
 * lines. Saving the bytes is up to the caller.
 */
#include "presentation/widgets/record_tabs/cases/notes_pdf_writer.h"

#include "data/models/contact.h"
#include "data/models/pure_helper.h"
#include "presentation/widgets/record_tabs/cases/case_labels.h"
#include "presentation/widgets/record_tabs/cases/note_html.h"
#include "presentation/widgets/shared/pdf_page_footer.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include <algorithm>

namespace {
// At 72 dots per inch one device unit is one point, so page measures in points can be used
// directly as painting coordinates.
constexpr int notesResolution = 72;
constexpr qreal notesMargin = 32;

QString pdfEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

QString pdfStamp(const std::optional<QDateTime>& value)
{
    return PureHelper::getStringFromDatetimeWithtime(value);
}

// The date that orders a case's lines: the update date, else the creation date, else now.
QDateTime pdfLineOrderDate(const CaseHistory& line, const QDateTime& now)
{
    return line.updateDate.value_or(line.createDate.value_or(now));
}

// A horizontal rule `thickness` thick in `colour`, centred in a band 16 high.
QString pdfRule(qreal thickness, const QString& colour)
{
    // The two margins fill what the rule leaves of the 16: 7.75 each for a thickness of 0.5, 7
    // each for 2. The cell height is at least 1, and the 1pt font keeps the empty cell from
    // growing to a full text line.
    return QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" "
                          "style=\"margin-top:%1px; margin-bottom:%1px;\"><tr><td "
                          "style=\"background-color:%2; font-size:1pt;\" height=\"%3\"></td></tr>"
                          "</table>")
        .arg(QString::number((16 - thickness) / 2), colour,
            QString::number(std::max(1.0, thickness)));
}

QString pdfCaseBox(const Case& record, const S* texts)
{
    // Only an absent name falls back to the description and then to the fixed title; a name that
    // is present but empty is printed as empty.
    const QString title
        = record.name.value_or(record.description.value_or(QStringLiteral("Sans titre")));
    const QString state
        = CaseLabels::stateLabel(record.state.value_or(QStringLiteral("open")), texts);
    const QString priority
        = CaseLabels::priorityLabel(record.priority.value_or(QStringLiteral("normal")), texts);
    // The values are filled in by a single arg() call, which replaces all markers in one pass, so
    // a title containing "%2" is printed as it is.
    return QStringLiteral(
        "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"8\" bgcolor=\"#F5F5F5\">"
        "<tr><td><p style=\"font-size:14pt; font-weight:bold; margin-bottom:4px;\">%1</p>"
        "<p style=\"font-size:9pt;\">État: %2&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;Priorité: "
        "%3&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;Créée le: %4</p></td></tr></table>")
        .arg(pdfEscaped(title), pdfEscaped(state), pdfEscaped(priority),
            pdfStamp(record.createDate));
}

QString pdfLineBlock(const CaseHistory& line)
{
    QString html = QStringLiteral(
        "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" style=\"margin-top:10px; "
        "margin-left:10px;\"><tr><td style=\"font-size:9pt; font-weight:bold; color:#1565C0;\">%1"
        "</td><td align=\"right\" style=\"font-size:8pt; color:#616161;\">Par: "
        "%2</td></tr></table>")
                       .arg(pdfStamp(line.updateDate),
                           pdfEscaped(line.resourceName.value_or(QStringLiteral("Système"))));
    // An absent subject and an empty one are treated alike: no paragraph, so no blank gap above
    // the note.
    const QString subject = line.description.value_or(QString());
    if (!subject.isEmpty())
        html += QStringLiteral(
            "<p style=\"font-size:10pt; font-weight:bold; margin-left:10px;\">%1</p>")
                    .arg(pdfEscaped(subject));
    // The note is unpacked, reduced to plain text and then escaped again below. A stored "a &lt;
    // b" becomes "a < b" here and must be escaped once more, or the "<" could be read as the start
    // of a tag.
    const QString note = NoteHtml::printedText(NoteHtml::decode(line.note));
    html += QStringLiteral("<p style=\"font-size:9pt; margin-top:4px; margin-left:10px; "
                           "white-space:pre-wrap;\">%1</p>")
                .arg(pdfEscaped(note));
    html += pdfRule(0.5, QStringLiteral("#EEEEEE"));
    return html;
}

QString notesPdfHtml(const NotesPdfWriter::Input& input)
{
    QString html = QStringLiteral("<html><body><p style=\"font-size:18pt; font-weight:bold; "
                                  "margin-bottom:10px;\">Notes de suivi : %1</p>")
                       .arg(pdfEscaped(input.recordName));
    bool first = true;
    for (const Case& record : input.cases) {
        // The rule goes between cases only, not above the first one.
        if (!first)
            html += pdfRule(2, QStringLiteral("#E0E0E0"));
        first = false;
        html += pdfCaseBox(record, input.texts);
        // The input is constant, so a copy of the lines is sorted.
        QList<CaseHistory> lines = record.lstCaseHistory;
        // One fixed time stands in for missing dates, which keeps the comparison consistent during
        // the sort. With an export on day 6, an undated line comes first, then one created on day
        // 5 and never updated, then one updated on day 3.
        const QDateTime now = input.exportedAt;
        // The stable sort keeps lines of equal date in the order they arrived.
        std::stable_sort(
            lines.begin(), lines.end(), [&now](const CaseHistory& a, const CaseHistory& b) {
                return pdfLineOrderDate(a, now) > pdfLineOrderDate(b, now);
            });
        for (const CaseHistory& line : lines)
            html += pdfLineBlock(line);
    }
    return html + QStringLiteral("</body></html>");
}

QString notesRecordPart(const MotherObject& record)
{
    // The "_" is added even when one of the names is absent, so a contact without a firstname
    // gives its lastname followed by "_".
    if (const auto* contact = dynamic_cast<const Contact*>(&record))
        return contact->lastname.value_or(QString()) + QLatin1Char('_')
            + contact->firstname.value_or(QString());
    return record.getFullname();
}
} // namespace

QString NotesPdfWriter::fileName(
    const MotherObject& record, const Case* singleCase, const QDateTime& now)
{
    const QString time = now.toString(QStringLiteral("yyyyMMdd_HHmm"));
    QString name = singleCase ? QStringLiteral("Note_")
            + singleCase->name.value_or(QStringLiteral("Sans_titre")) + QLatin1Char('_')
            + notesRecordPart(record) + QLatin1Char('_') + time + QStringLiteral(".pdf")
                              : QStringLiteral("Notes_") + notesRecordPart(record)
            + QLatin1Char('_') + time + QStringLiteral(".pdf");
    // The clean-up runs over the assembled name, so it covers the case title and the record part
    // alike: the title "Appel, suite" becomes "Appel_suite".
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    name.remove(QLatin1Char(','));
    return name;
}

QByteArray NotesPdfWriter::write(const Input& input)
{
    QByteArray bytes;
    // The buffer writes straight into `bytes`. Both are declared before the writer and so outlive
    // it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(notesResolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(notesMargin, notesMargin, notesMargin, notesMargin), QPageLayout::Point));
    writer.setCreator(QStringLiteral("Aumira One+"));
    writer.setTitle(QStringLiteral("Notes de suivi : ") + input.recordName);

    // An A4 page of 595 by 842 points less 32 on each side leaves 531 by 778. The area starts at
    // (0, 0) because painting coordinates begin inside the margins.
    const QRectF area(QPointF(0, 0), writer.pageLayout().paintRect(QPageLayout::Point).size());
    // The body is shortened by the footer's height, so the text never runs into the footer.
    const qreal bodyHeight = area.height() - PdfPageFooter::height(&writer);
    QTextDocument document;
    // The layout must measure with the writer's resolution instead of the screen's, or line and
    // page breaks would not match the printed pages.
    document.documentLayout()->setPaintDevice(&writer);
    QFont font(QStringLiteral("Helvetica"));
    font.setStyleHint(QFont::Helvetica);
    font.setPointSizeF(10);
    document.setDefaultFont(font);
    // The page layout already supplies the margins; the document's default margin would be added
    // to them.
    document.setDocumentMargin(0);
    document.setHtml(notesPdfHtml(input));
    // With a page size the layout moves a line that would straddle two pages to the next.
    document.setPageSize(QSizeF(area.width(), bodyHeight));
    const int pages = std::max(1, document.pageCount());
    const PdfPageFooter footer(input.login, input.exportedAt);

    footer.paintPages(writer, document, area, pages);
    return bytes;
}
