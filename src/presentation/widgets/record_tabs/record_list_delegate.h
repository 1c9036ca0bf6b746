#pragma once

#include <QStyledItemDelegate>

// Draws a row of a record list tab: a document icon (a red bin when deactivated), the state dot
// and the title on one line cut with an ellipsis (bold and blue when selected, struck through when
// deactivated), the dimmed subtitle under it, and for the selected row a faint blue background
// and a forward arrow. Rows are parted by a thin line.
class RecordListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // The height of every row.
    static constexpr int rowHeight = 66;
    // The rows a list pane keeps in view however little room it has.
    static constexpr int rowsAlwaysShown = 3;
    static constexpr int shownRowsHeight = rowsAlwaysShown * rowHeight;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
