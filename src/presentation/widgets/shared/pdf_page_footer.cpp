/*
 * Prints the footer of exported pages and, in paintPages, the pages themselves. height() and
 * paint() work from the same gaps and font, so a caller that reserves height() below the body gets
 * a footer that fits there. paintPages draws one slice of the document per page and then calls
 * paint() for that page.
 */
#include "presentation/widgets/shared/pdf_page_footer.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>

namespace {
// Above the rule, the rule itself, below it.
constexpr qreal footerGapAbove = 10;
constexpr qreal footerRuleWidth = 0.5;
constexpr qreal footerGapBelow = 5;

QFont footerFont()
{
    QFont font(QStringLiteral("Helvetica"));
    font.setStyleHint(QFont::Helvetica);
    font.setPointSizeF(8);
    return font;
}
} // namespace

PdfPageFooter::PdfPageFooter(QString login, QDateTime exportedAt)
    : m_login(std::move(login))
    , m_exportedAt(std::move(exportedAt))
{ }

QString PdfPageFooter::text(int page, int pages) const
{
    return QStringLiteral("Exporté par ") + m_login + QStringLiteral(" le ")
        + m_exportedAt.toString(QStringLiteral("dd/MM/yyyy HH:mm")) + QStringLiteral(" - Page ")
        + QString::number(page) + QLatin1Char('/') + QString::number(pages);
}

// The font is measured on the device, since the height of 8-point text depends on its resolution.
// For a text height of 11 the footer takes 10 + 0.5 + 5 + 11 = 26.5.
qreal PdfPageFooter::height(QPaintDevice* device)
{
    return footerGapAbove + footerRuleWidth + footerGapBelow
        + QFontMetricsF(footerFont(), device).height();
}

void PdfPageFooter::paint(QPainter& painter, const QRectF& area, int page, int pages) const
{
    const qreal footer = height(painter.device());
    // Worked from the bottom up: with an area ending at 800 and a footer of 26.5, the rule lies at
    // 783.5 and the text starts at 789, which leaves it the 11 it needs.
    const qreal rule = area.bottom() - footer + footerGapAbove;
    painter.save();
    painter.setPen(QPen(QColor(0x9E, 0x9E, 0x9E), footerRuleWidth));
    painter.drawLine(QPointF(area.left(), rule), QPointF(area.right(), rule));
    painter.setPen(QColor(0x61, 0x61, 0x61));
    painter.setFont(footerFont());
    const qreal textTop = rule + footerRuleWidth + footerGapBelow;
    painter.drawText(QRectF(area.left(), textTop, area.width(), area.bottom() - textTop),
        Qt::AlignRight | Qt::AlignTop, text(page, pages));
    painter.restore();
}

void PdfPageFooter::paintPages(
    QPagedPaintDevice& device, const QTextDocument& document, const QRectF& area, int pages) const
{
    // The slices follow the document's own page size, so the caller must have set it before this
    // call.
    const qreal bodyHeight = document.pageSize().height();
    QPainter painter(&device);
    for (int page = 0; page < pages; ++page) {
        // The device is on its first page as soon as painting begins; a new page before that one
        // would leave a blank sheet.
        if (page > 0)
            device.newPage();
        painter.save();
        // The slice is in document coordinates: with a body of 700, the second page shows 700 to
        // 1400, and the shift by -700 brings it to the top of the paper.
        const QRectF shown(0, page * bodyHeight, area.width(), bodyHeight);
        painter.translate(0, -shown.top());
        QAbstractTextDocumentLayout::PaintContext context;
        // This clip tells the layout which part is wanted, while the painter's clip below cuts off
        // whatever would still run past the slice into the footer.
        context.clip = shown;
        context.palette.setColor(QPalette::Text, Qt::black);
        painter.setClipRect(shown);
        document.documentLayout()->draw(&painter, context);
        // The shift and the clip must be gone before the footer is drawn, as it is placed in page
        // coordinates and lies below the body.
        painter.restore();
        paint(painter, area, page + 1, pages);
    }
}
