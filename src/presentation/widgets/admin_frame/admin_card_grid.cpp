#include "presentation/widgets/admin_frame/admin_card_grid.h"

#include "presentation/kit/card_flow_layout.h"
#include "presentation/kit/lazy_batches.h"
#include "presentation/kit/list_focus_keeper.h"
#include "presentation/widgets/shared/plain_text.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

AdminCardGrid::AdminCardGrid(
    int maxCardWidth, int cardHeight, const QString& emptyText, QWidget* parent)
    : QScrollArea(parent)
    , m_content(new QWidget)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(16, 8, 16, 16);
    m_cardsHolder = new QWidget(m_content);
    m_flow = new CardFlowLayout(maxCardWidth, cardHeight, m_cardsHolder);
    column->addWidget(m_cardsHolder);
    m_empty = plainTextLabel(emptyText, m_content);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setEnabled(false);
    column->addWidget(m_empty, 1);
    column->addStretch();
    setWidget(m_content);
    m_focusKeeper = new ListFocusKeeper(m_cardsHolder);
    m_batches = new LazyBatches(this, [this] { return m_cards.size() < m_count; });
    connect(m_batches, &LazyBatches::moreWanted, this,
        [this] { _buildUpTo(m_cards.size() + batchSize, turnBudget); });
}

void AdminCardGrid::setCards(qsizetype count, CardBuilder build)
{
    qDeleteAll(m_cards);
    m_cards.clear();
    m_tabTail = nullptr;
    m_count = std::max<qsizetype>(count, 0);
    m_build = std::move(build);
    _buildUpTo(batchSize);
    m_empty->setVisible(m_count == 0);
}

void AdminCardGrid::_buildUpTo(qsizetype count, std::optional<std::chrono::milliseconds> budget)
{
    const qsizetype wanted = std::min(count, m_count);
    QList<QWidget*> batch;
    QElapsedTimer spent;
    spent.start();
    // Each card shows as it is built, within the budget, and the grid is laid out once for the
    // batch: shown one by one later, as Qt shows a widget added to a layout on screen (each in a
    // call of its own), every card laid the whole grid out again.
    m_flow->setEnabled(false);
    for (qsizetype index = m_cards.size(); index < wanted; ++index) {
        if (budget && !batch.isEmpty() && std::chrono::nanoseconds(spent.nsecsElapsed()) >= *budget)
            break;
        QWidget* card = m_build(index, m_cardsHolder);
        m_flow->addWidget(card);
        card->show();
        m_cards.append(card);
        batch.append(card);
    }
    m_flow->setEnabled(true);
    if (m_cardsHolder->isVisible())
        m_flow->activate();
    // A card built later still comes, for Tab, right after the card before it; the first, at the
    // grid's place, also when the grid is made again once the window stands.
    QWidget* before = m_tabTail ? m_tabTail.data() : m_cardsHolder;
    m_tabTail = LazyBatches::chainAfter(before, batch);
    m_batches->setLastItem(m_cards.isEmpty() ? nullptr : m_cards.last());
    m_focusKeeper->setItems(m_cards);
}

bool AdminCardGrid::showsEmptyText() const
{
    return !m_empty->isHidden();
}
