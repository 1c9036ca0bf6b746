#include "presentation/kit/focus_mark.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFocusFrame>

namespace {
constexpr const char* markName = "focusMark";

bool wantsRing(const QWidget* widget, Qt::FocusReason reason)
{
    return reason != Qt::MouseFocusReason && !widget->isWindow() && widget->parentWidget()
        && !qobject_cast<const QFocusFrame*>(widget);
}
} // namespace

void FocusMark::install(QApplication& app)
{
    if (app.findChild<FocusMark*>(QLatin1String(markName), Qt::FindDirectChildrenOnly))
        return;
    app.installEventFilter(new FocusMark(&app));
}

FocusMark::FocusMark(QObject* parent)
    : QObject(parent)
{
    setObjectName(QLatin1String(markName));
}

bool FocusMark::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        _markOnly(wantsRing(widget, reason) ? widget : nullptr);
    } else if (event->type() == QEvent::FocusOut && m_frame && watched == m_frame->widget()) {
        _markOnly(nullptr);
    }
    return QObject::eventFilter(watched, event);
}

void FocusMark::_markOnly(QWidget* widget)
{
    if (!widget) {
        if (m_frame)
            m_frame->setWidget(nullptr);
        return;
    }
    if (!m_frame)
        m_frame = new QFocusFrame(widget->parentWidget());
    m_frame->setWidget(widget);
    // Set above a scroll area's contents, the frame is no sibling of the control, which Qt
    // would stack it over; taken away from one control, it stays hidden when it moves to the
    // next in the same parent.
    m_frame->raise();
    m_frame->setVisible(widget->isVisible());
}
