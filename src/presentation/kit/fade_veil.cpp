/*
 * Covers a parent widget with a child that fills itself with one translucent colour. An event
 * filter on the parent keeps the veil's size and stacking in step with it.
 */
#include "presentation/kit/fade_veil.h"

#include <QChildEvent>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

FadeVeil::FadeVeil(qreal opacity, const QColor& behind, QWidget* parent)
    : QWidget(parent)
    , m_veil(behind)
{
    // The veil takes the rest of the opacity: 0.3 gives an alpha of 0.7.
    m_veil.setAlphaF(static_cast<float>(1.0 - std::clamp(opacity, 0.0, 1.0)));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // The filter sees only later resizes, so the first size is taken here; the parent must not be
    // null.
    setGeometry(parent->rect());
    parent->installEventFilter(this);
}

bool FadeVeil::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
        } else if (event->type() == QEvent::ChildAdded
            && static_cast<QChildEvent*>(event)->child() != this) {
            // A child made after the veil would lie above it.
            raise();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FadeVeil::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), m_veil);
}
