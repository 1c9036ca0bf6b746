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
    // The focus widget is known before its FocusIn is sent. Compared by address only: the other
    // objects that receive focus events (the web view's own items) are not touched.
    QWidget* focused = QApplication::focusWidget();
    if (event->type() == QEvent::FocusIn && focused && static_cast<QObject*>(focused) == watched) {
        QWidget* widget = focused;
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
