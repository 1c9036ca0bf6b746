/*
 * Paints the month's days as a grid of 7 columns and 6 rows and reports clicks on them by date.
 * setCells() supplies the content, and a cell's place in that list decides where it is drawn.
 * Painting, clicks and tool tips share cellRect(), so what is hit matches what is seen.
 */
#include "presentation/widgets/agenda/month_days_grid.h"

#include "presentation/kit/plain_tool_tip.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {
constexpr int columns = 7;
constexpr int rows = 6;
} // namespace

MonthDaysGrid::MonthDaysGrid(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(gridHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MonthDaysGrid::setCells(QList<MonthDayCell> cells)
{
    m_cells = std::move(cells);
    update();
}

QSize MonthDaysGrid::sizeHint() const
{
    // The height is fixed; the width is a wish of 42 pixels a column, and the cells stretch with
    // the widget.
    return { 7 * 42, gridHeight };
}

QRectF MonthDaysGrid::cellRect(qsizetype index) const
{
    // Fractional sizes spread the remainder over the columns: 300 pixels give about 42.86 each,
    // with no strip left at the right. Index 9 falls in column 2 of row 1.
    const double w = static_cast<double>(width()) / columns;
    const double h = static_cast<double>(height()) / rows;
    return { static_cast<double>(index % columns) * w, static_cast<double>(index / columns) * h, w,
        h };
}

std::optional<qsizetype> MonthDaysGrid::cellAt(QPoint pos) const
{
    // QRectF::contains() includes the edges, so a point on a shared edge matches two cells and the
    // lower index wins: with columns 40 wide, x = 40 belongs to the left one.
    for (qsizetype i = 0; i < m_cells.size(); ++i) {
        if (cellRect(i).contains(pos))
            return i;
    }
    return std::nullopt;
}

void MonthDaysGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (qsizetype i = 0; i < m_cells.size(); ++i)
        _paintCell(painter, m_cells[i], cellRect(i));
}

void MonthDaysGrid::_paintCell(QPainter& painter, const MonthDayCell& cell, const QRectF& area)
{
    painter.fillRect(area, cell.background);
    painter.setPen(QPen(palette().color(QPalette::Mid), 0.5));
    painter.drawRect(area);
    QFont number = font();
    number.setPixelSize(10);
    number.setBold(true);
    painter.setFont(number);
    // Days of a neighbouring month have a red number and grey figures, whatever their background.
    painter.setPen(cell.inMonth ? cell.text : QColor(Qt::red));
    painter.drawText(area.adjusted(3, 2, -3, -2), Qt::AlignTop | Qt::AlignLeft,
        QString::number(cell.date.day()));
    QFont figures = font();
    figures.setPixelSize(9);
    painter.setFont(figures);
    QColor faded = cell.text;
    faded.setAlphaF(0.8F);
    painter.setPen(cell.inMonth ? faded : QColor(Qt::gray));
    painter.drawText(area.adjusted(1, 0, -1, -2), Qt::AlignBottom | Qt::AlignHCenter,
        QString::number(cell.count) + QStringLiteral(" / ") + QString::number(cell.quarters));
    if (!cell.message.isEmpty()) {
        // A small speech bubble at the top right.
        const QRectF bubble(area.right() - 12, area.top() + 3, 9, 7);
        painter.setPen(QPen(cell.text, 1));
        painter.drawRoundedRect(bubble, 1.5, 1.5);
        painter.drawLine(QPointF(bubble.left() + 2, bubble.bottom()),
            QPointF(bubble.left() + 2, bubble.bottom() + 2.5));
    }
    // Today's bands take precedence: when today is also the focused day, no red frame is drawn.
    // Both come last so that they lie over the background and the text.
    if (cell.isToday) {
        const QColor yellow(0xFF, 0xEB, 0x3B);
        painter.fillRect(QRectF(area.left(), area.top(), area.width(), 2), yellow);
        painter.fillRect(QRectF(area.left(), area.bottom() - 2, area.width(), 2), yellow);
    } else if (cell.isFocused) {
        painter.setPen(QPen(Qt::red, 2));
        painter.drawRect(area.adjusted(1, 1, -1, -1));
    }
}

bool MonthDaysGrid::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const std::optional<qsizetype> cell = cellAt(help->pos());
    // The cell's rectangle bounds the tip, which goes once the pointer leaves it. Over a day
    // without a message, a tip still showing is hidden.
    if (cell && !m_cells[*cell].message.isEmpty())
        QToolTip::showText(help->globalPos(), plainToolTip(m_cells[*cell].message), this,
            cellRect(*cell).toRect());
    else
        QToolTip::hideText();
    return true;
}

void MonthDaysGrid::mousePressEvent(QMouseEvent* event)
{
    const std::optional<qsizetype> cell = cellAt(event->position().toPoint());
    if (!cell)
        return;
    // Other buttons on a day are ignored. The menu needs the global position because it opens as a
    // window of its own.
    if (event->button() == Qt::LeftButton)
        emit dayClicked(m_cells[*cell].date);
    else if (event->button() == Qt::RightButton)
        emit dayMenuRequested(m_cells[*cell].date, event->globalPosition().toPoint());
}
