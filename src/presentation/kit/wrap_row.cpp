#include "presentation/kit/wrap_row.h"

#include <QBoxLayout>
#include <QResizeEvent>

#include <functional>
#include <utility>

namespace {

// The row's box, whose height follows its width as the row's arrangement does.
class WrapRowBox : public QBoxLayout
{
public:
    WrapRowBox(std::function<int(int)> height, QWidget* parent)
        : QBoxLayout(QBoxLayout::LeftToRight, parent)
        , m_height(std::move(height))
    { }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return m_height(width); }

private:
    std::function<int(int)> m_height;
};

} // namespace

WrapRow::WrapRow(QWidget* parent)
    : QWidget(parent)
    , m_lead(new QWidget(this))
    , m_tail(new QWidget(this))
    , m_layout(new WrapRowBox([this](int width) { return _groupsHeight(width); }, this))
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

bool WrapRow::_wrapsAt(int width) const
{
    const int sideBySide
        = m_lead->sizeHint().width() + m_layout->spacing() + m_tail->sizeHint().width();
    return width < sideBySide;
}

int WrapRow::_groupsHeight(int width) const
{
    const int lead = m_lead->sizeHint().height();
    const int tail = m_tail->sizeHint().height();
    return _wrapsAt(width) ? lead + m_layout->spacing() + tail : qMax(lead, tail);
}

void WrapRow::_arrange(int width)
{
    const QMargins margins = contentsMargins();
    const bool wrapped = _wrapsAt(width - margins.left() - margins.right());
    if (wrapped == m_wrapped)
        return;
    m_wrapped = wrapped;
    m_layout->setDirection(wrapped ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // The groups take their places now, in the height that the row was given for its width.
    m_layout->activate();
    updateGeometry();
}
