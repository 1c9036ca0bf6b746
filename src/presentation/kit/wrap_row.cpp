#include "presentation/kit/wrap_row.h"

#include <QBoxLayout>
#include <QResizeEvent>

WrapRow::WrapRow(QWidget* parent)
    : QWidget(parent)
    , m_lead(new QWidget(this))
    , m_tail(new QWidget(this))
    , m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this))
{
    // The row's minimum is its own (minimumSizeHint), not the sum of both groups side by side,
    // which would hold the row wide open instead of letting it wrap.
    m_layout->setSizeConstraint(QLayout::SetNoConstraint);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_lead, 1);
    m_layout->addWidget(m_tail);
}

QSize WrapRow::minimumSizeHint() const
{
    const QSize lead = m_lead->minimumSizeHint();
    const QSize tail = m_tail->minimumSizeHint();
    const int height = m_wrapped ? lead.height() + m_layout->spacing() + tail.height()
                                 : qMax(lead.height(), tail.height());
    const QMargins margins = contentsMargins();
    return { qMax(lead.width(), tail.width()) + margins.left() + margins.right(),
        height + margins.top() + margins.bottom() };
}

bool WrapRow::event(QEvent* event)
{
    // A group that asks for another width (a longer title) may change the arrangement.
    if (event->type() == QEvent::LayoutRequest)
        _arrange(width());
    return QWidget::event(event);
}

void WrapRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _arrange(event->size().width());
}

void WrapRow::_arrange(int width)
{
    const int sideBySide
        = m_lead->sizeHint().width() + m_layout->spacing() + m_tail->sizeHint().width();
    const QMargins margins = contentsMargins();
    const bool wrapped = width - margins.left() - margins.right() < sideBySide;
    if (wrapped == m_wrapped)
        return;
    m_wrapped = wrapped;
    m_layout->setDirection(wrapped ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    updateGeometry();
}
