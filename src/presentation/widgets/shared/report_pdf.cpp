/*
 * Lays a report out from top to bottom with a QPainter on a QPdfWriter. write sets up the page and
 * calls the drawing functions in the order of the document; they share one PageFlow, whose y is
 * the top of the next block. Each block is measured, drawn at y and then passed with advance. The
 * table and the footer ask fits first and start a new page when needed. At 72 dots per inch one
 * drawing unit is one point, so the lengths here are in points.
 */
#include "presentation/widgets/shared/report_pdf.h"

#include "presentation/widgets/shared/report_table.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {
// An inch is 72 points or 25.4 mm, so a millimetre is about 2.83 points.
constexpr qreal millimetre = 72.0 / 25.4;
constexpr qreal cellPadding = 5;
constexpr qreal bodyPointSize = 12;
constexpr qreal footerPointSize = 10;
constexpr qreal titlePointSize = 18;

// Draws from the top of the page down, and starts a new page when a block does not fit.
class PageFlow
{
public:
    // The writer's size is that of the area inside the margins: A4 landscape, 842 by 595 points,
    // less 20 on each side leaves 802 by 555. It is read once, so the page layout must be set
    // before the flow is made.
    PageFlow(QPdfWriter& writer, QPainter& painter)
        : m_writer(writer)
        , m_painter(painter)
        , m_width(writer.width())
        , m_bottom(writer.height())
    { }

    qreal width() const { return m_width; }
    qreal y() const { return m_y; }
    void advance(qreal height) { m_y += height; }
    // Whether a block of `height` fits under the current line; a fresh page always takes it.
    bool fits(qreal height) const { return m_y == 0 || m_y + height <= m_bottom; }
    void newPage()
    {
        // y goes back to 0 along with the page; fits takes a y of 0 to mean that nothing has been
        // drawn there yet.
        m_writer.newPage();
        m_y = 0;
    }
    QPainter& painter() { return m_painter; }

private:
    QPdfWriter& m_writer;
    QPainter& m_painter;
    qreal m_width;
    qreal m_bottom;
    qreal m_y = 0;
};

QFont bodyFont(bool bold = false)
{
    QFont font(QStringLiteral("Open Sans"));
    font.setPointSizeF(bodyPointSize);
    font.setBold(bold);
    return font;
}

qreal textHeight(const QFont& font, const QString& text, qreal width)
{
    // The box is 1e6 high, so in effect only the width decides where the text wraps and how tall
    // it gets.
    const QFontMetricsF metrics(font);
    return metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap | Qt::AlignLeft, text)
        .height();
}

// One row of the table: the height of its tallest cell, then its cells framed.
qreal rowHeight(const QStringList& cells, const QFont& font, qreal columnWidth)
{
    // Starting from the height of a space gives a row with empty cells, or with none, the height
    // of one line.
    qreal tallest = textHeight(font, QStringLiteral(" "), columnWidth - 2 * cellPadding);
    for (const QString& cell : cells)
        tallest = qMax(tallest, textHeight(font, cell, columnWidth - 2 * cellPadding));
    return tallest + 2 * cellPadding;
}

// Draws the row whole and does not look for room: the caller asks fits beforehand. A row with
// fewer cells than the header leaves the rest of its width unframed.
void drawRow(PageFlow& flow, const QStringList& cells, const QFont& font, qreal columnWidth,
    Qt::Alignment alignment)
{
    QPainter& painter = flow.painter();
    const qreal height = rowHeight(cells, font, columnWidth);
    painter.setFont(font);
    for (int i = 0; i < cells.size(); ++i) {
        const QRectF cell(i * columnWidth, flow.y(), columnWidth, height);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(cell);
        // The text gets the cell less the padding on each side, the same width that rowHeight
        // wrapped it to.
        painter.drawText(cell.adjusted(cellPadding, cellPadding, -cellPadding, -cellPadding),
            static_cast<int>(alignment | Qt::TextWordWrap), cells.at(i));
    }
    flow.advance(height);
}

void drawHeading(PageFlow& flow, const QString& text, ReportPdf::HeadingStyle style)
{
    QPainter& painter = flow.painter();
    QFont font = bodyFont(style == ReportPdf::HeadingStyle::title);
    if (style == ReportPdf::HeadingStyle::title)
        font.setPointSizeF(titlePointSize);
    const qreal height = textHeight(font, text, flow.width());
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, flow.y(), flow.width(), height),
        Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    // The title leaves y right under its text. The underlined style goes on with 1 mm, the rule
    // and 5 mm more, about 17 points in all.
    if (style == ReportPdf::HeadingStyle::title) {
        flow.advance(height);
        return;
    }
    flow.advance(height + millimetre);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(QPointF(0, flow.y()), QPointF(flow.width(), flow.y()));
    flow.advance(5 * millimetre);
}

void drawTable(PageFlow& flow, const QList<QStringList>& rows, const QStringList& header)
{
    // Without column names nothing is drawn, the rows included, and the division below never meets
    // a zero.
    if (header.isEmpty())
        return;
    const qreal columnWidth = flow.width() / static_cast<qreal>(header.size());
    const QFont headerFont = bodyFont(true);
    const QFont font = bodyFont();
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
    const qreal headerHeight = rowHeight(header, headerFont, columnWidth);
    // The header moves to the next page unless the first row fits under it, so it does not end a
    // page alone. With no rows, value(0) is an empty list, which counts as one blank line.
    if (!flow.fits(headerHeight + rowHeight(rows.value(0), font, columnWidth)))
        flow.newPage();
    drawRow(flow, header, headerFont, columnWidth, centred);
    for (const QStringList& row : rows) {
        if (!flow.fits(rowHeight(row, font, columnWidth))) {
            flow.newPage();
            drawRow(flow, header, headerFont, columnWidth, centred);
        }
        drawRow(flow, row, font, columnWidth, Qt::AlignLeft | Qt::AlignTop);
    }
}

void drawFooter(PageFlow& flow, const QString& line)
{
    QFont font(QStringLiteral("Open Sans"));
    font.setPointSizeF(footerPointSize);
    font.setItalic(true);
    const qreal height = textHeight(font, line, flow.width());
    // The 20 points set the footer apart from the table; at the top of a new page there is nothing
    // to keep away from, so they are dropped.
    if (!flow.fits(20 + 0.5 + height))
        flow.newPage();
    else
        flow.advance(20);
    QPainter& painter = flow.painter();
    painter.setPen(QPen(QColor(0x9E, 0x9E, 0x9E), 0.5));
    painter.drawLine(QPointF(0, flow.y()), QPointF(flow.width(), flow.y()));
    flow.advance(0.5 + 2);
    painter.setFont(font);
    painter.setPen(QColor(0x61, 0x61, 0x61));
    painter.drawText(QRectF(0, flow.y(), flow.width(), height),
        Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, line);
}
} // namespace

namespace ReportPdf {

QByteArray write(const QString& heading, HeadingStyle style, const ReportTable& table)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer and painter live in this inner block because their destructors, the painter's
        // first, complete the document in the buffer. Returning `bytes` from inside it would give
        // an unfinished PDF.
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
            QMarginsF(20, 20, 20, 20), QPageLayout::Point));
        QPainter painter(&writer);
        PageFlow flow(writer, painter);
        drawHeading(flow, heading, style);
        flow.advance(10);
        drawTable(flow, table.rows, table.header);
        drawFooter(flow, table.closingLine);
    }
    return bytes;
}

} // namespace ReportPdf
