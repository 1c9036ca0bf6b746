/*
 * Builds the whole grid once, in the constructor: each cell becomes an InfoRow with an empty
 * value, reached afterwards through row().
 */
#include "presentation/widgets/record/info_grid.h"

#include "presentation/widgets/record/info_row.h"
#include "presentation/widgets/record/section_divider.h"

#include <QGridLayout>

InfoGrid::InfoGrid(const QList<Line>& lines, int columns, QWidget* parent)
    : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(6);
    int gridRow = 0;
    for (const Line& line : lines) {
        // A divider takes a grid row of its own: after one plain line, a divided line puts its
        // divider in row 1 and its cells in row 2.
        if (line.dividerBefore)
            grid->addWidget(newSectionDivider(this), gridRow++, 0, 1, columns);
        int column = 0;
        for (const Cell& cell : line.cells) {
            auto* row = new InfoRow(QString::fromUtf8(cell.label), QString(), this);
            // Labels must be unique within a grid, since a repeated one replaces the earlier entry
            // in the map.
            m_rows.insert(QString::fromUtf8(cell.label), row);
            grid->addWidget(row, gridRow, column, 1, cell.span);
            column += cell.span;
        }
        ++gridRow;
    }
    for (int column = 0; column < columns; ++column)
        grid->setColumnStretch(column, 1);
}
