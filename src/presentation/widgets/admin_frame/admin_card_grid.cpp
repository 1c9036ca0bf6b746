#include "presentation/widgets/admin_frame/admin_card_grid.h"

#include "presentation/kit/card_flow_layout.h"
#include "presentation/widgets/shared/plain_text.h"

#include <QLabel>
#include <QVBoxLayout>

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
    auto* cardsHolder = new QWidget(m_content);
    m_flow = new CardFlowLayout(maxCardWidth, cardHeight, cardsHolder);
    column->addWidget(cardsHolder);
    m_empty = plainTextLabel(emptyText, m_content);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setEnabled(false);
    column->addWidget(m_empty, 1);
    column->addStretch();
    setWidget(m_content);
}

void AdminCardGrid::setCards(const QList<QWidget*>& cards)
{
    qDeleteAll(m_cards);
    m_cards = cards;
    for (QWidget* card : m_cards)
        m_flow->addWidget(card);
    m_empty->setVisible(m_cards.isEmpty());
}

bool AdminCardGrid::showsEmptyText() const
{
    return !m_empty->isHidden();
}
