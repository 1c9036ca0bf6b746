/*
 * Draws a tab's label with its selection look and its state mark, and turns clicks and keys into
 * tapped(). The setters store the new state at once and start one of two animations, whose value
 * changes only request repaints; paintEvent reads the current values and blends the looks. The
 * selection animation runs between 0 and 1 in both directions, while the mark animation restarts
 * at 0 for each new mark. sizeHint and paintEvent measure the same label font and mark widths, so
 * a change to one must be made in the other.
 */
#include "presentation/widgets/tab_button.h"

#include "data/models/readable_ink.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QtMath>

#include <algorithm>

namespace {
constexpr int horizontalPadding = 20;
constexpr int verticalPadding = 10;
constexpr int markGap = 8;
constexpr qreal checkSize = 18;
constexpr qreal tabDotSize = 8;
constexpr qreal tabCornerRadius = 4;
constexpr qreal underlineHeight = 2;
const QColor savedGreen(0x4C, 0xAF, 0x50);
const QColor dirtyOrange(0xFF, 0x98, 0x00);

// Gives the diameter of a mark, used both to reserve room after the label and to centre the mark
// in that room.
qreal markWidth(TabButton::Mark mark)
{
    switch (mark) {
    case TabButton::Mark::saved:
        return checkSize;
    case TabButton::Mark::dirty:
        return tabDotSize;
    case TabButton::Mark::none:
        break;
    }
    return 0;
}

QColor withOpacity(QColor color, qreal opacity)
{
    color.setAlphaF(static_cast<float>(color.alphaF() * std::clamp(opacity, 0.0, 1.0)));
    return color;
}

// Start and end are equal at first, so currentValue() gives the resting look before anything has
// run. The owner is the animation's parent and is repainted at each step.
QVariantAnimation* makeAnimation(QWidget* owner, int milliseconds, qreal start)
{
    auto* animation = new QVariantAnimation(owner);
    animation->setDuration(milliseconds);
    animation->setStartValue(start);
    animation->setEndValue(start);
    QObject::connect(
        animation, &QVariantAnimation::valueChanged, owner, qOverload<>(&QWidget::update));
    return animation;
}

// The start value is passed in by the caller: the present value to turn back smoothly, or 0 to
// begin afresh.
void runTo(QVariantAnimation* animation, qreal from, qreal to)
{
    animation->stop();
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->start();
}
} // namespace

TabButton::TabButton(const QString& label, bool isSelected, bool isDirty, bool justSaved,
    std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
    , m_selected(isSelected)
    , m_dirty(isDirty)
    , m_justSaved(justSaved)
    , m_previousMark(markFor(isDirty, justSaved))
    , m_selection(makeAnimation(this, 200, isSelected ? 1.0 : 0.0))
    , m_markChange(makeAnimation(this, 300, 1.0))
{
    // While the change runs, sizeHint keeps room for the wider of the two marks. Once it ends, the
    // old mark's room can be given back, which needs a new layout pass.
    connect(m_markChange, &QAbstractAnimation::finished, this, [this] {
        updateGeometry();
        update();
    });
    setCursor(Qt::PointingHandCursor);
    // Only the Tab key gives the focus, so a click does not bring up the focus ring.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // An empty function must not be connected, since calling it would throw.
    if (onTap)
        connect(this, &TabButton::tapped, this, std::move(onTap));
}

TabButton::Mark TabButton::markFor(bool isDirty, bool justSaved)
{
    if (justSaved)
        return Mark::saved;
    return isDirty ? Mark::dirty : Mark::none;
}

bool TabButton::isMarkChanging() const
{
    return m_markChange->state() == QAbstractAnimation::Running;
}

void TabButton::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    // Starting from the current value avoids a jump when the selection flips midway: a button at
    // 0.4 on its way to 1 goes back from 0.4 to 0.
    runTo(m_selection, m_selection->currentValue().toReal(), selected ? 1.0 : 0.0);
    updateGeometry(); // the label's weight changes its width
}

void TabButton::setDirty(bool dirty)
{
    setMarkFlags(dirty, m_justSaved);
}

void TabButton::setJustSaved(bool justSaved)
{
    setMarkFlags(m_dirty, justSaved);
}

// Compares the mark before and after, not the flags. If the part becomes dirty while the check is
// shown, the mark stays the same and nothing is animated; the dot appears once justSaved is
// cleared.
void TabButton::setMarkFlags(bool dirty, bool justSaved)
{
    const Mark before = mark();
    m_dirty = dirty;
    m_justSaved = justSaved;
    if (mark() == before)
        return;
    // Kept so that paintEvent can fade out the old mark and sizeHint can hold its room.
    m_previousMark = before;
    runTo(m_markChange, 0.0, 1.0);
    updateGeometry();
}

QFont TabButton::labelFont() const
{
    QFont labelFont = font();
    labelFont.setBold(m_selected);
    return labelFont;
}

// The palette's text colour at 70 %; on a light background a light text colour (a dark look's
// leftover) would not read, so it gives way to black at 87 % first.
QColor TabButton::plainTextColor() const
{
    QColor text = palette().color(QPalette::WindowText);
    const bool lightBackground = palette().color(QPalette::Window).lightnessF() > 0.5;
    // The test reads the lightness of both colours: white text on a light window becomes black
    // with alpha 222, and the 70 % below then applies to that too.
    if (lightBackground && text.lightnessF() > 0.5)
        text = QColor(0, 0, 0, qRound(255 * 0.87));
    return withOpacity(text, 0.7);
}

// At rest, the width beyond the label is 40 without a mark, 56 with the dot (gap 8 and dot 8) and
// 66 with the check (gap 8 and check 18). The height allows for the check even when none is shown,
// so a mark never changes it.
QSize TabButton::sizeHint() const
{
    const QFontMetrics metrics(labelFont());
    const qreal reserved
        = std::max(markWidth(mark()), isMarkChanging() ? markWidth(m_previousMark) : 0);
    const int markSpace = reserved > 0 ? markGap + qCeil(reserved) : 0;
    const int height = std::max(metrics.height(), qCeil(checkSize));
    return { horizontalPadding * 2 + metrics.horizontalAdvance(m_label) + markSpace,
        verticalPadding * 2 + height };
}

void TabButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = palette().color(QPalette::Highlight);
    const qreal selection = m_selection->currentValue().toReal();

    // Both parts follow the animated value: at 0.5 the tint has 5 % opacity and the underline 50
    // %.
    if (selection > 0) {
        QPainterPath background;
        background.addRoundedRect(QRectF(rect()), tabCornerRadius, tabCornerRadius);
        painter.fillPath(background, withOpacity(accent, 0.1 * selection));
        painter.fillRect(QRectF(0, height() - underlineHeight, width(), underlineHeight),
            withOpacity(accent, selection));
    }

    if (hasFocus()) {
        painter.setPen(QPen(accent, 1.0));
        painter.setBrush(Qt::NoBrush);
        // The half-pixel inset centres the one-pixel pen on whole pixels and keeps the ring inside
        // the widget.
        painter.drawRoundedRect(
            QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), tabCornerRadius, tabCornerRadius);
    }

    // Weight and ink follow m_selected and switch at once; only the background and underline are
    // animated.
    painter.setFont(labelFont());
    painter.setPen(m_selected ? ReadableInk::toward(palette().color(QPalette::Window), accent)
                              : plainTextColor());
    const QFontMetrics metrics(painter.font());
    const QRectF textRect(horizontalPadding, 0, metrics.horizontalAdvance(m_label), height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, m_label);

    // At rest the change counts as complete, so the old mark takes no room and is not drawn.
    const qreal change = isMarkChanging() ? m_markChange->currentValue().toReal() : 1.0;
    const qreal reserved
        = std::max(markWidth(mark()), change < 1.0 ? markWidth(m_previousMark) : 0);
    const QPointF centre(textRect.right() + markGap + reserved / 2, height() / 2.0);
    // The two marks share a centre and their amounts add up to 1: at 0.25 the old one is drawn at
    // 0.75 and the new one at 0.25.
    if (change < 1.0)
        paintMark(painter, m_previousMark, centre, 1.0 - change);
    paintMark(painter, mark(), centre, change);
}

// Draws `mark` around `centre` at `amount` of its size and opacity (0: gone, 1: full).
void TabButton::paintMark(QPainter& painter, Mark mark, QPointF centre, qreal amount) const
{
    if (mark == Mark::none || amount <= 0)
        return;
    painter.save();
    painter.setOpacity(amount);
    // Moving the origin to the centre first makes the scaling shrink the mark towards its middle
    // and lets the shapes below use coordinates around zero.
    painter.translate(centre);
    painter.scale(amount, amount);
    painter.setPen(Qt::NoPen);
    if (mark == Mark::dirty) {
        painter.setBrush(dirtyOrange);
        painter.drawEllipse(QPointF(0, 0), tabDotSize / 2, tabDotSize / 2);
    } else {
        painter.setBrush(savedGreen);
        painter.drawEllipse(QPointF(0, 0), checkSize / 2, checkSize / 2);
        QPen tick(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(tick);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(
            QPolygonF({ QPointF(-4.5, 0.5), QPointF(-1.5, 3.5), QPointF(4.5, -3) }));
    }
    painter.restore();
}

void TabButton::mousePressEvent(QMouseEvent* event)
{
    // A left press is kept here; presses of other buttons are passed on to the parent.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void TabButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The release must fall inside the button, so dragging off it before letting go cancels the
    // tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped();
    QWidget::mouseReleaseEvent(event);
}

void TabButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Enter:
    case Qt::Key_Return:
        // A held key taps once; its repeats are swallowed here and do not reach the base class.
        if (!event->isAutoRepeat())
            emit tapped();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TabButton::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void TabButton::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}
