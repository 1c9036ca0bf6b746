#pragma once

#include <QLayout>
#include <QList>

// The wrapping grid of the administration cards: cards of one fixed height, as many to a line as
// fit without any card growing wider than the largest width, all of a line equally wide, 16
// pixels between cards and between lines.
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
    // Lays the cards out in `rect` (only measures when `apply` is false); answers the height.
    int _layout(const QRect& rect, bool apply) const;
    int _visibleCount() const;

    int m_maxCardWidth;
    int m_cardHeight;
    QList<QLayoutItem*> m_items;
};
