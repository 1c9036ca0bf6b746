#pragma once

#include <QLayout>
#include <QList>

// The layout of two columns that share the width by their stretches (three tenths and seven
// tenths, say) where the width holds both at their minimum widths, and stand one above the
// other, each the full width, where it does not (a 1200-wide window with both sidebars open
// leaves a record view about 480 pixels), so that nothing of either lies past the right edge.
// Side by side, each column keeps to the top with the height it needs. The choice is made for
// each width the layout is given, so that its height for that width is known before it is
// laid out.
//
//     auto* columns = new AdaptiveColumnsLayout(3, 7, 24);
//     outer->addLayout(columns);
//     columns->addWidget(header);
//     columns->addWidget(cards);
class AdaptiveColumnsLayout : public QLayout
{
    Q_OBJECT
public:
    AdaptiveColumnsLayout(int firstStretch, int secondStretch, int spacing);
    ~AdaptiveColumnsLayout() override;

    // The narrowest width at which the first two items stand side by side.
    int sideBySideWidth() const;

    // Lays out the first two items; any other is left where it is.
    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the items out in `rect` (only measures when `apply` is false); answers the height.
    int _layout(const QRect& rect, bool apply) const;
    // The width of the first item side by side in `width`.
    int _firstWidth(int width) const;

    int m_firstStretch;
    int m_secondStretch;
    QList<QLayoutItem*> m_items;
};
