/*
 * Measures the label's text against its content width and paints the first form that fits, eliding
 * only the last one. The drawing and the tooltip both start from shownText(), so they agree. The
 * form is chosen afresh at each paint, so a resize leaves no stored choice to refresh.
 */
#include "presentation/kit/elided_label.h"

#include "presentation/kit/plain_tool_tip.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

#include <cmath>

ElidedLabel::ElidedLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    const QString least = m_shorter.isEmpty() ? QStringLiteral("…") : m_shorter.last();
    return QSize(fontMetrics().horizontalAdvance(least) + margins.left() + margins.right(),
        QLabel::minimumSizeHint().height());
}

void ElidedLabel::setShorterTexts(const QStringList& shorter)
{
    m_shorter = shorter;
    // The last shorter form sets the minimum width, so a layout must ask for the hints again.
    updateGeometry();
    update();
}

QSize ElidedLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    // Rounded up: a text a fraction of a pixel wider than its rounded advance would be cut.
    const int textWidth
        = static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text()))) + 1;
    return QSize(textWidth + margins.left() + margins.right(), QLabel::sizeHint().height());
}

QString ElidedLabel::shownText() const
{
    const int room = contentsRect().width();
    const QFontMetricsF metrics(font());
    QString form = text();
    // Each pass tests the form chosen before it, so the last one leaves the loop untested and
    // elidedText() returns it whole if it fits. With widths 120, 80 and 50 in a room of 60, the
    // first two fail and the third is drawn uncut.
    for (const QString& shorter : m_shorter) {
        if (metrics.horizontalAdvance(form) <= room)
            return form;
        form = shorter;
    }
    return fontMetrics().elidedText(form, Qt::ElideRight, room);
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    const QString shown = shownText();
    // The tooltip follows what is drawn: the whole text only when it is cut.
    setToolTip(shown == text() ? QString() : plainToolTip(text()));
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(),
        QStyle::visualAlignment(layoutDirection(), alignment()), palette(), isEnabled(), shown,
        foregroundRole());
}
