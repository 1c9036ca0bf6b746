#include "presentation/kit/list_detail_panes.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QResizeEvent>

#include <algorithm>

namespace {
// Stacked, the list takes two parts of the height that is left and the other pane three.
constexpr int stackedListStretch = 2;
constexpr int stackedDetailStretch = 3;
// The narrowest the panes get before their view scrolls sideways (a last resort).
constexpr int narrowestWidth = 320;
} // namespace

ListDetailPanes::ListDetailPanes(
    QWidget* list, QWidget* detail, int listWidth, int minimumDetailWidth, QWidget* parent)
    : QWidget(parent)
    , m_list(list)
    , m_detail(detail)
    , m_listWidth(listWidth)
    , m_minimumDetailWidth(minimumDetailWidth)
    , m_border(new QFrame(this))
    , m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this))
{
    // Set here, the minimum keeps the side-by-side widths from holding the view wide open.
    setMinimumWidth(narrowestWidth);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_list);
    m_layout->addWidget(m_border);
    m_layout->addWidget(m_detail);
    m_list->installEventFilter(this);
    _arrange(false);
}

int ListDetailPanes::sideBySideWidth() const
{
    return m_listWidth + 1 + m_minimumDetailWidth;
}

void ListDetailPanes::setStackedDetailFirst(bool detailFirst)
{
    m_detailFirst = detailFirst;
    _arrange(m_stacked);
}

void ListDetailPanes::setDetailIdle(bool idle)
{
    if (idle == m_detailIdle)
        return;
    m_detailIdle = idle;
    _arrange(m_stacked);
}

bool ListDetailPanes::eventFilter(QObject* watched, QEvent* event)
{
    // The list pane's content changed: what it needs may have grown past its cap.
    if (watched == m_list && event->type() == QEvent::LayoutRequest)
        _limitStackedList();
    return QWidget::eventFilter(watched, event);
}

void ListDetailPanes::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool stacked = event->size().width() < sideBySideWidth();
    if (stacked != m_stacked) {
        _arrange(stacked);
        emit stackedChanged(stacked);
    } else {
        _limitStackedList();
    }
}

void ListDetailPanes::_limitStackedList()
{
    if (!m_stacked || !m_detailFirst || m_detailIdle) {
        if (m_stacked)
            m_list->setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    // Never below what the list pane needs to show its controls whole.
    const int half = (height() - m_border->sizeHint().height()) / 2;
    m_list->setMaximumHeight(std::max(m_list->minimumSizeHint().height(), half));
}

void ListDetailPanes::_arrange(bool stacked)
{
    m_stacked = stacked;
    m_layout->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_border->setFrameShape(stacked ? QFrame::HLine : QFrame::VLine);
    if (stacked) {
        m_list->setMinimumWidth(0);
        m_list->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        m_list->setFixedWidth(m_listWidth);
        m_list->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    _limitStackedList();
    int listStretch = m_detailFirst ? 0 : stackedListStretch;
    int detailStretch = stackedDetailStretch;
    // An idle other pane gives the list what it does not need.
    if (m_detailIdle) {
        listStretch = 1;
        detailStretch = 0;
    }
    m_layout->setStretchFactor(m_list, stacked ? listStretch : 0);
    m_layout->setStretchFactor(m_detail, stacked ? detailStretch : 1);
}
