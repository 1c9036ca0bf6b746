#pragma once

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class CardFlowLayout;
class LazyBatches;
class ListFocusKeeper;
class QLabel;

// A scrolling grid of cards of one fixed height and a bounded width, or one centred text when
// there is no card. The cards are built a batch at a time: the first at once, the next as the
// grid is scrolled or tabbed through to the last card built. A batch built then stops early once
// it has taken `turnBudget`, so that scrolling never freezes the window for long: what it left
// comes at the next turn of the event loop. Tab goes through the cards in their order, right after
// the controls before the grid, wherever the window built other widgets between two batches.
// When the card that holds the keyboard goes (deleted, the grid made again), the keyboard goes
// to the card that takes its place, as the kit's list focus keeper does.
class AdminCardGrid : public QScrollArea
{
    Q_OBJECT
public:
    // Builds the card of row `index` as a child of `parent`.
    using CardBuilder = std::function<QWidget*(qsizetype index, QWidget* parent)>;
    static constexpr int batchSize = 48;
    static constexpr std::chrono::milliseconds turnBudget { 12 };

    AdminCardGrid(
        int maxCardWidth, int cardHeight, const QString& emptyText, QWidget* parent = nullptr);

    // Replaces the cards with those of `count` rows, which `build` makes as they come into
    // reach; none shows the empty text.
    void setCards(qsizetype count, CardBuilder build);
    // The cards built so far, in row order.
    const QList<QWidget*>& cards() const { return m_cards; }
    // How many rows the grid lists, built or not.
    qsizetype rowCount() const { return m_count; }
    bool showsEmptyText() const;

private:
    // Builds the cards up to row `count`; with a budget, stops once it has run out (after one card
    // at the least).
    void _buildUpTo(qsizetype count, std::optional<std::chrono::milliseconds> budget = {});

    QWidget* m_content;
    QWidget* m_cardsHolder;
    CardFlowLayout* m_flow;
    QLabel* m_empty;
    LazyBatches* m_batches;
    ListFocusKeeper* m_focusKeeper;
    QList<QWidget*> m_cards;
    qsizetype m_count = 0;
    CardBuilder m_build;
    // The last card's last widget that takes Tab focus: the next batch follows it.
    QPointer<QWidget> m_tabTail;
};
