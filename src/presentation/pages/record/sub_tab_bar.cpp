#include "presentation/pages/record/sub_tab_bar.h"

#include "config/themes/fixed_palette.h"
#include "presentation/widgets/tab_button.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>

SubTabBar::SubTabBar(QWidget* parent)
    : QWidget(parent)
    , m_scroll(new QScrollArea(this))
    , m_row(new QWidget)
    , m_rowLayout(new QHBoxLayout(m_row))
{
    setFixedHeight(56);
    QScrollArea* scroll = m_scroll;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, FixedPalette::subTabBar());
    scroll->viewport()->setPalette(palette);
    m_row->setPalette(palette);
    m_rowLayout->setContentsMargins(16, 0, 16, 0);
    m_rowLayout->setSpacing(8);
    m_rowLayout->addStretch();
    scroll->setWidget(m_row);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 1);
    layout->addWidget(scroll);
}

void SubTabBar::addButton(TabButton* button)
{
    m_rowLayout->insertWidget(m_rowLayout->count() - 1, button, 0, Qt::AlignVCenter);
    // Tab goes from one sub-tab button to the next, whatever the sub-tabs' own fields are.
    if (!m_buttons.isEmpty())
        QWidget::setTabOrder(m_buttons.last(), button);
    m_buttons.append(button);
    button->installEventFilter(this);
}

void SubTabBar::ensureVisible(TabButton* button)
{
    if (m_buttons.contains(button))
        m_scroll->ensureWidgetVisible(button, 0, 0);
}

bool SubTabBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        ensureVisible(qobject_cast<TabButton*>(watched));
    return QWidget::eventFilter(watched, event);
}

void SubTabBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), FixedPalette::subTabBar());
    painter.fillRect(QRect(0, height() - 1, width(), 1), FixedPalette::white(10));
}
