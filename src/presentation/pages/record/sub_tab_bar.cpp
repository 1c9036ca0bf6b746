#include "presentation/pages/record/sub_tab_bar.h"

#include "config/themes/look_ink.h"
#include "presentation/kit/strip_arrows.h"
#include "presentation/widgets/tab_button.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

SubTabBar::SubTabBar(QWidget* parent)
    : QWidget(parent)
    , m_scroll(new QScrollArea(this))
    , m_row(new QWidget)
    , m_arrows(new StripArrows(m_scroll, this, [this](int direction) { _step(direction); }))
    , m_rowLayout(new QHBoxLayout(m_row))
{
    setFixedHeight(56);
    QScrollArea* scroll = m_scroll;
    scroll->setFrameShape(QFrame::NoFrame);
    // The buttons take the focus, not the row around them, whose focus would show nowhere.
    scroll->setFocusPolicy(Qt::NoFocus);
    // No scroll bar, which would eat into the buttons: the arrows scroll the row.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    // The bar's own shade shows through the row.
    scroll->viewport()->setAutoFillBackground(false);
    m_row->setAutoFillBackground(false);
    m_rowLayout->setContentsMargins(16, 0, 16, 0);
    m_rowLayout->setSpacing(8);
    m_rowLayout->addStretch();
    scroll->setWidget(m_row);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 1);
    layout->setSpacing(0);
    layout->addWidget(m_arrows->back());
    layout->addWidget(scroll, 1);
    layout->addWidget(m_arrows->forward());
    // Moved by the scroll or laid out again, the row shows only its whole buttons.
    m_row->installEventFilter(this);
    scroll->viewport()->installEventFilter(this);
}

QToolButton* SubTabBar::leftArrow() const
{
    return m_arrows->back();
}

QToolButton* SubTabBar::rightArrow() const
{
    return m_arrows->forward();
}

void SubTabBar::_step(int direction)
{
    const int shownFrom = m_scroll->horizontalScrollBar()->value();
    const int shownTo = shownFrom + m_scroll->viewport()->width();
    if (direction > 0) {
        for (TabButton* button : std::as_const(m_buttons)) {
            if (button->geometry().right() >= shownTo) {
                ensureVisible(button);
                return;
            }
        }
        return;
    }
    for (auto it = m_buttons.crbegin(); it != m_buttons.crend(); ++it) {
        if ((*it)->geometry().left() < shownFrom) {
            ensureVisible(*it);
            return;
        }
    }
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
    if (!m_buttons.contains(button))
        return;
    // The first and last buttons take the row's margin into view with them.
    QScrollBar* sideways = m_scroll->horizontalScrollBar();
    if (button == m_buttons.first())
        sideways->setValue(sideways->minimum());
    else if (button == m_buttons.last())
        sideways->setValue(sideways->maximum());
    else
        m_scroll->ensureWidgetVisible(button, 0, 0);
}

void SubTabBar::_hideCutButtons()
{
    // A button cut by either edge is not drawn at all (no half label), and takes no click: its
    // arrow, or its own focus, brings it whole into view.
    QWidget* viewport = m_scroll->viewport();
    const QRect shown = viewport->rect();
    QRegion drawn(shown);
    for (const TabButton* button : std::as_const(m_buttons)) {
        const QRect place(button->mapTo(viewport, QPoint(0, 0)), button->size());
        if (!shown.contains(place))
            drawn -= place;
    }
    if (drawn == QRegion(shown))
        viewport->clearMask();
    else
        viewport->setMask(drawn);
}

bool SubTabBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_row || watched == m_scroll->viewport()) {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize
            || event->type() == QEvent::LayoutRequest)
            _hideCutButtons();
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusIn)
        ensureVisible(qobject_cast<TabButton*>(watched));
    if (event->type() == QEvent::KeyPress)
        return _moveFocus(qobject_cast<TabButton*>(watched), static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

bool SubTabBar::_moveFocus(TabButton* from, const QKeyEvent* key)
{
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    int step = 0;
    if (key->key() == Qt::Key_Left)
        step = -1;
    else if (key->key() == Qt::Key_Right)
        step = 1;
    else
        return false;
    const qsizetype index = m_buttons.indexOf(from);
    TabButton* to = m_buttons.value(index + step);
    if (index < 0 || !to)
        return true;
    to->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
}

void SubTabBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), LookInk::shade(palette(), 3));
    painter.fillRect(QRect(0, height() - 1, width(), 1), LookInk::faint(palette(), 10));
}
