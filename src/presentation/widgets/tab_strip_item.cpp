/*
 * Paints one tab of the strip and turns mouse and keyboard input into requests to activate or
 * close it. It changes no tab itself: it only emits activateRequested() or closeRequested(), and
 * its active state is fixed when it is built. Size, drawing and hit test share the same paddings,
 * font and closeMarkRect(), which must stay in step. The inks are worked out from the bar colour
 * at each paint, so a new bar colour needs only a repaint.
 */
#include "presentation/widgets/tab_strip_item.h"

#include "data/models/readable_ink.h"
#include "presentation/kit/plain_tool_tip.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int stripIconSize = 14;
constexpr int gap = 6;
constexpr int padding = 12;
// The space above the item's veil, so that the rounded top stands clear of the bar's edge.
constexpr int topInset = 4;
const QColor stripPurple(0x67, 0x3A, 0xB7);
// The veil over the active item and the dimming of the others.
constexpr double veilOpacity = 0.15;
constexpr double dimmedOpacity = 0.6;

// Replaces the colour's alpha outright, whatever it was before.
QColor translucent(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}
} // namespace

// Copies what it needs from the tab, so later changes to the tab do not reach this item. The tab
// whose id is "agenda" gets no close mark and cannot be closed by key or click.
TabStripItem::TabStripItem(const AppTab& tab, bool active, const QColor& bar, QWidget* parent)
    : QWidget(parent)
    , m_tabId(tab.id)
    , m_title(tab.title)
    , m_bar(bar)
    , m_glyph(glyphFor(tab.type))
    , m_active(active)
    , m_closable(tab.id != QLatin1String("agenda"))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(m_title);
    setToolTip(plainToolTip(m_title));
    setFixedHeight(40);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The switch has no default, so a compiler that checks enum switches can point out a new tab type;
// a value outside the cases gets the dashboard icon.
AppIcon::Glyph TabStripItem::glyphFor(TabType type)
{
    switch (type) {
    case TabType::home:
        return AppIcon::Glyph::dashboard;
    case TabType::agenda:
        return AppIcon::Glyph::calendarMonth;
    case TabType::configuration:
        return AppIcon::Glyph::settings;
    case TabType::administration:
        return AppIcon::Glyph::adminPanel;
    case TabType::client:
        return AppIcon::Glyph::person;
    case TabType::product:
        return AppIcon::Glyph::inventory;
    case TabType::company:
        return AppIcon::Glyph::business;
    }
    return AppIcon::Glyph::dashboard;
}

// Used for both measuring and painting. The bold face is usually wider, so measuring with another
// weight could cut the title.
QFont TabStripItem::titleFont() const
{
    QFont font = this->font();
    font.setPixelSize(13);
    font.setBold(m_active);
    return font;
}

void TabStripItem::setBar(const QColor& bar)
{
    if (bar == m_bar)
        return;
    m_bar = bar;
    update();
}

// The active item's ink is chosen against the bar with the white veil blended in, because that mix
// is what lies behind its text.
QColor TabStripItem::fullInk() const
{
    if (!m_active)
        return ReadableInk::on(m_bar, Qt::white);
    return ReadableInk::on(ReadableInk::blended(m_bar, Qt::white, veilOpacity), Qt::white);
}

QColor TabStripItem::titleInk() const
{
    if (m_active)
        return fullInk();
    return ReadableInk::faded(m_bar, fullInk(), dimmedOpacity);
}

// Without a close mark the width is the title plus 44 (12 + 14 + 6 + 12); the mark adds 20 more, a
// gap of 6 and its 14.
QSize TabStripItem::sizeHint() const
{
    const int textWidth = QFontMetrics(titleFont()).horizontalAdvance(m_title);
    int width = padding + stripIconSize + gap + textWidth + padding;
    if (m_closable)
        width += gap + stripIconSize;
    return { width, 40 };
}

// Placed from the right edge and centred below the top inset: at height 40 the top is 4 + (40 - 4
// - 14) / 2 = 15.
QRect TabStripItem::closeMarkRect() const
{
    if (!m_closable)
        return {};
    return { width() - padding - stripIconSize,
        topInset + (height() - topInset - stripIconSize) / 2, stripIconSize, stripIconSize };
}

void TabStripItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(0, topInset, 0, 0);
    if (m_active) {
        QPainterPath veil;
        // The shape reaches 6 pixels below the item and is clipped there, so only the top corners
        // look round. With a radius of 8 the lower curve starts 2 pixels above the edge, where the
        // underline covers it.
        veil.addRoundedRect(area.adjusted(0, 0, 0, 6), 8, 8);
        painter.setClipRect(area);
        painter.fillPath(veil, translucent(Qt::white, veilOpacity));
        painter.setClipping(false);
        painter.fillRect(QRectF(area.left(), area.bottom() - 2, area.width(), 2), stripPurple);
    }
    const QColor ink = titleInk();
    const qreal ratio = devicePixelRatioF();
    // At height 40 this is 22, so the icon's top is 15, level with the close mark.
    const int middle = topInset + (height() - topInset) / 2;
    painter.drawPixmap(
        padding, middle - stripIconSize / 2, AppIcon::pixmap(m_glyph, stripIconSize, ink, ratio));
    painter.setFont(titleFont());
    painter.setPen(ink);
    const int textLeft = padding + stripIconSize + gap;
    // The title ends one gap before the close mark, which leaves it exactly the width that
    // sizeHint measured.
    const int textRight = m_closable ? closeMarkRect().left() - gap : width() - padding;
    painter.drawText(QRect(textLeft, static_cast<int>(area.top()), textRight - textLeft,
                         static_cast<int>(area.height())),
        Qt::AlignVCenter | Qt::AlignLeft, m_title);
    if (m_closable) {
        const QRect mark = closeMarkRect();
        // The mark fades from the full ink, not from the title's already dimmed ink: 70 % on the
        // active item, 30 % on the others.
        painter.drawPixmap(mark.topLeft(),
            AppIcon::pixmap(AppIcon::Glyph::close, stripIconSize,
                translucent(fullInk(), m_active ? 0.7 : 0.3), ratio));
    }
    if (hasFocus()) {
        painter.setClipping(false);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(area.adjusted(1, 1, -1, -1), 6, 6);
    }
}

void TabStripItem::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit activateRequested();
        return;
    case Qt::Key_Delete:
        // Without a close mark, Delete goes on to the base class like any other key not handled
        // here.
        if (m_closable) {
            emit closeRequested();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void TabStripItem::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void TabStripItem::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void TabStripItem::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    // The target is 4 pixels larger than the mark on each side, 22 by 22. The m_closable test must
    // come first: the empty rectangle grown this way would cover a few pixels at the top left
    // corner.
    if (m_closable && closeMarkRect().adjusted(-4, -4, 4, 4).contains(event->position().toPoint()))
        emit closeRequested();
    else
        emit activateRequested();
}
