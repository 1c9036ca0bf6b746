/*
 * Draws the short texts and the round icon of a grid's tiles from stores filled on first use.
 * drawElided runs the chain: _elided cuts the text to the width, _laidOut shapes the result, and
 * both take their font from _font. The stores of fonts and texts are keyed with the number _key
 * packs from the style, so a new style field needs a place in that number. References handed out
 * point into the stores and hold only until the next insertion or clearing.
 */
#include "presentation/widgets/agenda/tile_paint_cache.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

TilePaintCache::TilePaintCache(QFont base)
    : m_base(std::move(base))
{ }

int TilePaintCache::_key(TileTextStyle style)
{
    // The three marks fill the low three bits, 7 at most, and the size sits above them, so two
    // styles never share a number: 12 pixels bold gives 12 * 8 + 4 = 100, underlined as well 101.
    return style.pixels * 8 + (style.bold ? 4 : 0) + (style.italic ? 2 : 0)
        + (style.underline ? 1 : 0);
}

const QFont& TilePaintCache::_font(TileTextStyle style)
{
    const int key = _key(style);
    auto found = m_fonts.find(key);
    if (found == m_fonts.end()) {
        QFont made = m_base;
        made.setPixelSize(style.pixels);
        made.setBold(style.bold);
        made.setItalic(style.italic);
        made.setUnderline(style.underline);
        found = m_fonts.insert(key, made);
    }
    return *found;
}

double TilePaintCache::advance(const QString& text, TileTextStyle style)
{
    const TextKey key { _key(style), 0, text };
    auto found = m_advances.find(key);
    if (found == m_advances.end())
        found = m_advances.insert(key, QFontMetricsF(_font(style)).horizontalAdvance(text));
    return *found;
}

QString TilePaintCache::_elided(const QString& text, TileTextStyle style, double width)
{
    if (text.isEmpty())
        return text;
    // Widths count in quarter pixels: 50.3 gives floor(201.2) = 201, as does any width from 50.25
    // to just under 50.5, and all of them reuse the cut made for the first.
    const TextKey key { _key(style), static_cast<int>(std::floor(width * 4)), text };
    auto found = m_elided.find(key);
    if (found == m_elided.end()) {
        QString shown = QFontMetricsF(_font(style)).elidedText(text, Qt::ElideRight, width);
        // Never a lone ellipsis: the text's first letter, cut by the area, says more.
        if (shown == QStringLiteral("…"))
            shown = text.left(1);
        found = m_elided.insert(key, shown);
    }
    return *found;
}

const QStaticText& TilePaintCache::_laidOut(const QString& text, TileTextStyle style)
{
    const TextKey key { _key(style), 0, text };
    auto found = m_laidOut.find(key);
    if (found == m_laidOut.end()) {
        QStaticText made(text);
        made.setTextFormat(Qt::PlainText);
        // Shaped with the font that drawElided also sets on the painter; a different font there
        // would make the text be laid out again at painting.
        made.prepare(QTransform(), _font(style));
        found = m_laidOut.insert(key, made);
    }
    return *found;
}

void TilePaintCache::drawElided(QPainter& painter, const QRectF& area, Qt::Alignment alignment,
    const QString& text, TileTextStyle style)
{
    const QString shown = _elided(text, style, area.width());
    if (shown.isEmpty())
        return;
    painter.setFont(_font(style));
    if (style.underline || shown.contains(QLatin1Char('\n'))) {
        // Several lines, or an underline: laid out as the painter lays out any text.
        painter.drawText(area, static_cast<int>(alignment), shown);
        return;
    }
    const QStaticText& line = _laidOut(shown, style);
    const QSizeF size = line.size();
    double left = area.left();
    if (alignment & Qt::AlignRight)
        left = area.right() - size.width();
    else if (alignment & Qt::AlignHCenter)
        left = area.left() + (area.width() - size.width()) / 2;
    // On this path only the horizontal part of `alignment` counts; the line is always centred
    // vertically. In an area 100 wide starting at 10, a text 40 wide starts at 40 when centred and
    // at 70 when right-aligned.
    const double top = area.top() + (area.height() - size.height()) / 2;
    painter.drawStaticText(QPointF(left, top), line);
}

const QPixmap& TilePaintCache::infoIcon(qreal devicePixelRatio)
{
    if (!m_infoIcon.isNull() && qFuzzyCompare(m_infoIcon.devicePixelRatio(), devicePixelRatio))
        return m_infoIcon;
    // Rounded up so that the 16 logical pixels fit: a ratio of 1.1 gives 17.6, hence 18. One icon
    // is kept, so a change of ratio draws it again.
    const int side = static_cast<int>(std::ceil(16 * devicePixelRatio));
    m_infoIcon = QPixmap(side, side);
    m_infoIcon.setDevicePixelRatio(devicePixelRatio);
    m_infoIcon.fill(Qt::transparent);
    // Drawn once and copied: an antialiased circle costs far more to draw than to copy.
    QPainter painter(&m_infoIcon);
    const QRectF area(0, 0, 16, 16);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0, 222), 1.5));
    painter.drawEllipse(area.adjusted(1.5, 1.5, -1.5, -1.5));
    painter.setFont(_font(TileTextStyle { 11, true }));
    painter.drawText(area, Qt::AlignCenter, QStringLiteral("i"));
    return m_infoIcon;
}

void TilePaintCache::clearTexts()
{
    // Nothing else drops an entry, so these three grow with each new text, style or width until
    // this call.
    m_advances.clear();
    m_elided.clear();
    m_laidOut.clear();
}
