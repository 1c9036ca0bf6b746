#include "config/themes/focus_ring_style.h"

#include "data/models/readable_ink.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QFocusFrame>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOption>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionSlider>
#include <QStyleOptionSpinBox>
#include <QStyleOptionToolButton>

namespace {
// The width of the focus frame's outer band, drawn over the control's edge.
constexpr int frameRingWidth = 2;

// `option` as a plain button when it is a default button without the focus.
QStyleOptionButton withoutIdleDefault(const QStyleOptionButton& option)
{
    QStyleOptionButton plain = option;
    if (!(plain.state & QStyle::State_HasFocus))
        plain.features &= ~QStyleOptionButton::DefaultButton;
    return plain;
}

// Draws with a copy of `option`, of its own type, whose palette is the one `palettes` keeps for
// it. Answers false, drawing nothing, when `option` is not an `Option`.
template<typename Option, typename Draw>
bool drawWithSharedPalette(const QStyleOption* option, SharedPalettes& palettes, Draw draw)
{
    const auto* typed = qstyleoption_cast<const Option*>(option);
    if (!typed)
        return false;
    Option copy(*typed);
    copy.palette = palettes.shared(copy.palette);
    draw(&copy);
    return true;
}

// Whether `widget` is a list or table that neither holds the focus nor holds the control that
// does (an editor open in one of its cells).
bool listWithoutFocus(const QWidget* widget)
{
    const auto* view = qobject_cast<const QAbstractItemView*>(widget);
    if (!view || view->hasFocus())
        return false;
    const QWidget* focused = QApplication::focusWidget();
    return !focused || !view->isAncestorOf(focused);
}

// `option` as a row of a list without the focus is drawn: in the palette's inactive group, whose
// highlight is the quiet selection colour.
template<typename Option> Option quietRow(const Option& option)
{
    Option quiet = option;
    quiet.state &= ~QStyle::State_Active;
    quiet.palette.setCurrentColorGroup(QPalette::Inactive);
    return quiet;
}
} // namespace

FocusRingStyle::FocusRingStyle()
    : QProxyStyle(QStringLiteral("Fusion"))
{ }

void FocusRingStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
    QPainter* painter, const QWidget* widget) const
{
    const auto draw = [&](const QStyleOptionComplex* shared) {
        QProxyStyle::drawComplexControl(control, shared, painter, widget);
    };
    // The controls that views build again and again, whose look Fusion caches by palette.
    const bool drawn = drawWithSharedPalette<QStyleOptionSlider>(option, m_palettes, draw)
        || drawWithSharedPalette<QStyleOptionComboBox>(option, m_palettes, draw)
        || drawWithSharedPalette<QStyleOptionToolButton>(option, m_palettes, draw)
        || drawWithSharedPalette<QStyleOptionSpinBox>(option, m_palettes, draw);
    if (!drawn)
        draw(option);
    if (control != CC_ToolButton || !(option->state & State_HasFocus))
        return;
    const QColor highlight = option->palette.color(QPalette::Highlight);
    const QRectF area(option->rect);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    // The outer band in the look's colour, made to read on the window; the inner band in black
    // or white, which reads on the look's colour where the button stands on it or is filled
    // with it.
    painter->setPen(QPen(ringColour(option->palette.color(QPalette::Window), highlight), 2));
    painter->drawRoundedRect(area.adjusted(1, 1, -1, -1), 3, 3);
    painter->setPen(QPen(ReadableInk::on(highlight, highlight), 1));
    painter->drawRoundedRect(area.adjusted(2.5, 2.5, -2.5, -2.5), 2, 2);
    painter->restore();
}

void FocusRingStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // A list is drawn again when the focus enters or leaves it, so that its selection turns
    // quiet or full.
    if (qobject_cast<QAbstractItemView*>(widget))
        widget->installEventFilter(this);
}

void FocusRingStyle::unpolish(QWidget* widget)
{
    if (qobject_cast<QAbstractItemView*>(widget))
        widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

bool FocusRingStyle::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        if (auto* view = qobject_cast<QAbstractItemView*>(watched))
            view->viewport()->update();
    }
    return QProxyStyle::eventFilter(watched, event);
}

void FocusRingStyle::drawControl(ControlElement element, const QStyleOption* option,
    QPainter* painter, const QWidget* widget) const
{
    if (element == CE_ItemViewItem && listWithoutFocus(widget)) {
        if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option)) {
            if (item->state & State_Selected) {
                const QStyleOptionViewItem quiet = quietRow(*item);
                QProxyStyle::drawControl(element, &quiet, painter, widget);
                return;
            }
        }
    }
    if (element == CE_FocusFrame) {
        // Drawn over the control's own edge, where no neighbour and no scroll area clips it: the
        // outer band reads on the window.
        // The colours round the control are those of its parent: the frame may stand in a
        // scroll area's viewport of other colours.
        const auto* frame = qobject_cast<const QFocusFrame*>(widget);
        const QWidget* control = frame ? frame->widget() : nullptr;
        const QPalette& around = control && control->parentWidget()
            ? control->parentWidget()->palette()
            : option->palette;
        QColor ring = ringColour(around.color(QPalette::Window), around.color(QPalette::Highlight));
        // The ring lies over the control's edge: a field filled with its own colour (a
        // translucent one over a light window) must read it too.
        if (qobject_cast<const QLineEdit*>(control)
            || qobject_cast<const QAbstractSpinBox*>(control)) {
            const QColor base = control->palette().color(QPalette::Base);
            QColor opaque = base;
            opaque.setAlpha(255);
            const QColor fill
                = ReadableInk::blended(around.color(QPalette::Window), opaque, base.alphaF());
            if (ReadableInk::contrastRatio(ring, fill) < 3.0)
                ring = ReadableInk::toward(fill, ring);
        }
        const QRectF area(option->rect);
        const qreal outer = frameRingWidth;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(ring, outer, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter->drawRect(area.adjusted(outer / 2, outer / 2, -outer / 2, -outer / 2));
        // Black or white, whichever stands farther from the ring: where a control paints its
        // own background, unlike its window, one of the two bands reads on it. A button filled
        // with a colour of its own takes the one that stands farther from its fill, which the
        // inner band lies on.
        QColor inner = ReadableInk::on(ring, ring);
        const auto* button = qobject_cast<const QAbstractButton*>(control);
        if (button && button->palette().isBrushSet(QPalette::Active, QPalette::Button)) {
            const QColor fill = button->palette().color(QPalette::Button);
            inner = ReadableInk::on(fill, Qt::black);
        }
        painter->setPen(QPen(inner, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter->drawRect(area.adjusted(outer + 0.5, outer + 0.5, -outer - 0.5, -outer - 0.5));
        painter->restore();
        return;
    }
    if (element == CE_PushButton || element == CE_PushButtonBevel) {
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            QStyleOptionButton plain = withoutIdleDefault(*button);
            plain.palette = m_palettes.shared(plain.palette);
            QProxyStyle::drawControl(element, &plain, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void FocusRingStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
    QPainter* painter, const QWidget* widget) const
{
    // A table fills a selected row's panel before it draws each of the row's cells over it.
    const bool rowOrItem = element == PE_PanelItemViewItem || element == PE_PanelItemViewRow;
    if (rowOrItem && (option->state & State_Selected) && listWithoutFocus(widget)) {
        if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option)) {
            const QStyleOptionViewItem quiet = quietRow(*item);
            QProxyStyle::drawPrimitive(element, &quiet, painter, widget);
            return;
        }
    }
    if (element == PE_PanelButtonCommand) {
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            QStyleOptionButton plain = withoutIdleDefault(*button);
            plain.palette = m_palettes.shared(plain.palette);
            QProxyStyle::drawPrimitive(element, &plain, painter, widget);
            return;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    const bool box = element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton;
    if (!box || (option->state & (State_On | State_NoChange)))
        return;
    // Fusion outlines an empty box in a shade of the window, which vanishes on a dark panel.
    const QColor window = option->palette.color(QPalette::Window);
    const QColor outline = ReadableInk::toward(
        window, ReadableInk::blended(window, option->palette.color(QPalette::WindowText), 0.6));
    const QRectF area = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(outline, 1));
    if (element == PE_IndicatorRadioButton)
        painter->drawEllipse(area);
    else
        painter->drawRoundedRect(area, 1, 1);
    painter->restore();
}

int FocusRingStyle::pixelMetric(
    PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    // The focus frame lies over the control, not round it.
    if (metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin)
        return 0;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QIcon FocusRingStyle::standardIcon(
    StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const
{
    if (option)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    const Qt::LayoutDirection direction
        = widget ? widget->layoutDirection() : QApplication::layoutDirection();
    const std::pair<int, int> key(standardIcon, direction);
    if (const auto found = m_standardIcons.constFind(key); found != m_standardIcons.constEnd())
        return *found;
    const QIcon icon = QProxyStyle::standardIcon(standardIcon, nullptr, widget);
    m_standardIcons.insert(key, icon);
    return icon;
}

int FocusRingStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
    QStyleHintReturn* returnData) const
{
    // Over the control, which would hide it.
    if (hint == SH_FocusFrame_AboveWidget)
        return 1;
    if (hint == SH_FocusFrame_Mask && option) {
        // The frame covers its two bands only: the control shows through inside.
        if (auto* mask = qstyleoption_cast<QStyleHintReturnMask*>(returnData)) {
            const int bands = frameRingWidth + 1;
            mask->region = QRegion(option->rect)
                - QRegion(option->rect.adjusted(bands, bands, -bands, -bands));
        }
        return 1;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QColor FocusRingStyle::ringColour(const QColor& background, const QColor& highlight)
{
    return ReadableInk::toward(background, highlight);
}
