#pragma once

#include <QList>
#include <QScrollArea>
#include <QString>

class CardFlowLayout;
class QLabel;
class QStackedWidget;

// A scrolling grid of cards of one fixed height and a bounded width, or one centred text when
// there is no card.
class AdminCardGrid : public QScrollArea
{
    Q_OBJECT
public:
    AdminCardGrid(
        int maxCardWidth, int cardHeight, const QString& emptyText, QWidget* parent = nullptr);

    // Replaces the cards (the grid takes them); none shows the empty text.
    void setCards(const QList<QWidget*>& cards);
    const QList<QWidget*>& cards() const { return m_cards; }
    bool showsEmptyText() const;

private:
    QWidget* m_content;
    CardFlowLayout* m_flow;
    QLabel* m_empty;
    QList<QWidget*> m_cards;
};
