#include "presentation/kit/focus_return.h"

#include <QApplication>

namespace {

bool canTakeFocus(const QWidget* widget)
{
    return widget && widget->isVisible() && widget->isEnabled();
}

} // namespace

FocusReturn::FocusReturn(const QWidget* screen)
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !screen || !screen->isAncestorOf(focused))
        return;
    m_origin = focused;
    m_noted = true;
}

void FocusReturn::giveBack(const std::function<QWidget*()>& replacement) const
{
    if (!m_noted)
        return;
    QWidget* target = m_origin.data();
    if (!canTakeFocus(target) && replacement)
        target = replacement();
    // In a window that is not active yet (the dialog just closed), the control takes the focus
    // when the window is active again.
    if (canTakeFocus(target))
        target->setFocus(Qt::OtherFocusReason);
}
