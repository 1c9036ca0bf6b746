/*
 * Sets up a flat icon button that runs one callback per click; the callback is called unchecked,
 * so it must not be empty.
 */
#include "presentation/widgets/left_sidebar/action_button.h"

ActionButton::ActionButton(
    const QIcon& icon, const QString& tooltip, std::function<void()> action, QWidget* parent)
    : QToolButton(parent)
{
    setIcon(icon);
    setIconSize(QSize(18, 18));
    setToolTip(tooltip);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QToolButton::clicked, this, [action = std::move(action)] { action(); });
}
