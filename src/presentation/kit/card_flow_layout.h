#pragma once

#include <QLayout>
#include <QList>

// The wrapping grid of the administration cards: cards of one fixed height, as many to a line as
// fit without any card growing wider than the largest width, all of a line equally wide, 16
// pixels between cards and between lines. Every card takes its place, shown or not yet shown:
// a grid grows by whole batches of cards, which take their room before they show. Measuring it
// costs the same however many cards it holds, and laying it out again places only the cards
// added since, unless its width changed: a grid that grows a batch at a time is not laid out
// whole for each batch.
class CardFlowLayout : public QLayout
{
    Q_OBJECT
public:
    static constexpr int spacingPixels = 16;

    CardFlowLayout(int maxCardWidth, int cardHeight, QWidget* parent = nullptr);
    ~CardFlowLayout() override;

    // How many cards a line of `available` pixels holds (at least one).
    int columnsFor(int available) const;
    // The width of each card in a line of `available` pixels.
    int cardWidthFor(int available) const;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // The height of the cards in lines of `width` pixels.
    int _height(int width) const;
    // Places the card of `index` in `rect`.
    void _place(qsizetype index, const QRect& rect) const;

    int m_maxCardWidth;
    int m_cardHeight;
    QList<QLayoutItem*> m_items;
    // The rectangle last laid out, and how many cards stand placed in it (those added after wait).
    QRect m_placedIn;
    qsizetype m_placed = 0;
};
