/*
 * Prints a list of forms into one PDF held in memory. write lays out an HTML text in a
 * QTextDocument that measures with the PDF writer, then has the footer class paint the pages;
 * documentHtml builds that text form by form, and valuesHtml adds the table of values for each.
 * Pictures travel beside the HTML: they are added to the document as resources, under addresses
 * that the img elements name, so the document that receives the HTML has to be the one passed down
 * to valuesHtml.
 */
#include "presentation/widgets/record_tabs/forms/form_pdf.h"

#include "data/models/json_text.h"
#include "presentation/widgets/shared/pdf_page_footer.h"
#include "utils/picture_reader.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

#include <nlohmann/json.hpp>

namespace {

// Points per inch: the writer draws in points.
constexpr int formPdfResolution = 72;
// A picture is printed 50 points high, at most as wide as its column: it is read at 300 dots an
// inch for that box, whatever its own size.
constexpr int printedPictureHeight = 50;
constexpr int printedPictureDpi = 300;
// In whole numbers, 360 * 300 / 72 gives 1500 dots of width and 50 * 300 / 72 gives 208 of height.
// The products come before the divisions, since 300 / 72 alone would be cut to 4.
constexpr QSize printedPictureBox(360 * printedPictureDpi / formPdfResolution,
    printedPictureHeight* printedPictureDpi / formPdfResolution);

// A string is taken bare, because dump would put quotes around it and escape its line breaks.
// Other values print as their JSON text, such as 12 or true.
QString valueText(const Json& value)
{
    if (value.is_string())
        return toQString(value.get<std::string>());
    return toQString(value.dump());
}

// The rows of one form's values, or the line that stands for them.
QString valuesHtml(
    const FormModel& form, const FormPdf::Setup& setup, QTextDocument& document, int& pictureCount)
{
    const QByteArray utf8 = form.html.toUtf8();
    const std::optional<Json> values
        = JsonText::tryParse(std::string_view(utf8.data(), size_t(utf8.size())));
    if (!values || !values->is_object()) {
        return QStringLiteral("<p style='font-size:9pt; color:#D32F2F'>Erreur de lecture des "
                              "données du formulaire.</p>");
    }
    QString rows;
    for (const auto& [name, value] : values->items()) {
        const QString key = toQString(name);
        if (value.is_null() || key == QLatin1String("state"))
            continue;
        const QString text = valueText(value);
        if (text.isEmpty())
            continue;
        // The function may be left unset, and calling an empty std::function would throw; the raw
        // name then serves as the caption.
        const QString caption = setup.translate ? setup.translate(key) : key;
        QString cell;
        if (text.startsWith(QLatin1String("data:image"))) {
            // The picture's data follows the last comma. Without a comma, lastIndexOf gives -1 and
            // mid starts at 0, so the whole text is decoded.
            const QByteArray base64 = text.mid(text.lastIndexOf(u',') + 1).toLatin1();
            const PictureReader::Picture read
                = PictureReader::read(QByteArray::fromBase64(base64), printedPictureBox);
            const QImage& picture = read.image;
            // A picture that is neither too large nor readable leaves the cell empty; its row and
            // caption are printed all the same.
            if (read.tooLarge) {
                cell = QStringLiteral("<span style='font-size:8pt; font-style:italic'>%1</span>")
                           .arg(PictureReader::tooLargeText.toHtmlEscaped());
            } else if (!picture.isNull()) {
                // The count runs on across the forms, so each picture has its own address.
                // Starting again at 1 for each form would let a later picture take the place of an
                // earlier one.
                const QUrl address(QStringLiteral("formpicture://%1").arg(++pictureCount));
                document.addResource(QTextDocument::ImageResource, address, picture);
                // Keeps the proportions at the fixed height: a picture read as 416 by 208 is
                // printed 416 * 50 / 208 = 100 points wide. A picture that is not null has a
                // height of at least 1, so the division holds.
                const int width = picture.width() * printedPictureHeight / picture.height();
                cell = QStringLiteral("<img src='%1' height='%2' width='%3'>")
                           .arg(address.toString())
                           .arg(printedPictureHeight)
                           .arg(width);
            }
        } else {
            // Escaping comes first; done after the line breaks, it would turn the br elements into
            // visible text.
            cell = QStringLiteral("<span style='font-size:8pt'>%1</span>")
                       .arg(text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")));
        }
        // Both texts go into one arg call, so a "%2" in a caption is not taken for a marker. The
        // cell is already HTML and must not be escaped again.
        rows += QStringLiteral("<tr><td width='150' style='font-size:8pt; font-weight:bold; "
                               "color:#37474F'>%1</td><td>%2</td></tr>")
                    .arg(caption.toHtmlEscaped(), cell);
    }
    if (rows.isEmpty()) {
        return QStringLiteral("<p style='font-size:9pt; font-style:italic'>Aucune donnée saisie "
                              "dans ce formulaire.</p>");
    }
    return QStringLiteral("<table width='100%' border='0.5' cellspacing='0' cellpadding='6' "
                          "style='border-color:#E0E0E0; border-style:solid'>")
        + rows + QStringLiteral("</table>");
}

QString documentHtml(
    const QList<FormModel>& forms, const FormPdf::Setup& setup, QTextDocument& document)
{
    QString html = QStringLiteral("<h1 style='font-size:18pt; font-weight:bold'>Dossier "
                                  "Formulaires : %1</h1><div style='height:10pt'></div>")
                       .arg(setup.recordName.toHtmlEscaped());
    // Shared by reference with each valuesHtml call, to keep the picture addresses distinct.
    int pictureCount = 0;
    bool first = true;
    for (const FormModel& form : forms) {
        if (!first)
            html += QStringLiteral(
                "<hr style='color:#E0E0E0; margin-top:15pt; margin-bottom:15pt'>");
        first = false;
        html += QStringLiteral("<table width='100%' cellpadding='8' bgcolor='#F5F5F5'><tr>"
                               "<td style='font-size:12pt; font-weight:bold'>%1</td>"
                               "<td align='right' style='font-size:9pt'>Date: %2</td></tr></table>"
                               "<div style='height:10pt'></div>")
                    .arg(form.name.toHtmlEscaped(), form.date.toHtmlEscaped());
        html += valuesHtml(form, setup, document, pictureCount);
    }
    return html;
}

} // namespace

QByteArray FormPdf::write(const QList<FormModel>& forms, const Setup& setup)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(formPdfResolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(32, 32, 32, 32), QPageLayout::Point));
    // At 72 dots an inch, one pixel is one point: A4 is 595 by 842, and the 32-point margins leave
    // 531 by 778. The origin is 0,0 because the writer already paints from the corner inside the
    // margins.
    const QRectF area(QPointF(0, 0), writer.pageLayout().paintRectPixels(formPdfResolution).size());

    QTextDocument document;
    // Makes the layout measure fonts for the writer instead of the screen, so it has to be set
    // before the pages are counted.
    document.documentLayout()->setPaintDevice(&writer);
    document.setDocumentMargin(0);
    document.setHtml(documentHtml(forms, setup, document));
    // The footer's height is taken off before the text is cut into pages, so that the last lines
    // of a page do not run under it.
    const qreal bodyHeight = area.height() - PdfPageFooter::height(&writer);
    document.setPageSize(QSizeF(area.width(), bodyHeight));
    const int pages = document.pageCount();

    const PdfPageFooter footer(setup.login, setup.exportedAt);
    footer.paintPages(writer, document, area, pages);
    return bytes;
}
