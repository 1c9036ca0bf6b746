/*
 * Draws the ruler of hours and minutes as a widget of fixed size. The labels are worked out once,
 * in the constructor, and their number then sets both the height and the cells that paintEvent
 * walks through, so a different window needs a new ruler.
 */
#include "presentation/widgets/agenda/time_periods.h"

#include "utils/helper.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

TimePeriods::TimePeriods(const AgendaWindow& window, QWidget* parent)
    : QWidget(parent)
    , m_window(window)
    , m_labels(labels(window))
{
    setFixedSize(sizeHint());
}

QList<TimePeriods::Label> TimePeriods::labels(const AgendaWindow& window)
{
    // A window from 480 to 540 by steps of 15 gives "08:00" in bold, then "15", "30" and "45". The
    // step is at least 1, since a granularity of 0 would never end the loop; a start at or past
    // the end gives no label.
    QList<Label> made;
    for (int start = window.startMinutes; start < window.endMinutes;
         start += std::max(window.granularity, 1)) {
        if (start % 60 == 0)
            made.append({ Helper::minutesToTime(start), true });
        else
            made.append({ Helper::minutesToTime(start).mid(3), false });
    }
    return made;
}

QSize TimePeriods::sizeHint() const
{
    // Rounded up so that the last cell is not cut: 3 cells of 20.5 make 61.5, hence 62.
    return { rulerWidth,
        static_cast<int>(std::ceil(static_cast<double>(m_labels.size()) * m_window.slotHeight)) };
}

void TimePeriods::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    QColor divider = palette().color(QPalette::Mid);
    divider.setAlphaF(0.5F);
    const QColor text = palette().color(QPalette::WindowText);
    QFont normal = font();
    normal.setPixelSize(12);
    QFont bold = normal;
    bold.setBold(true);
    const double height = m_window.slotHeight;
    for (qsizetype i = 0; i < m_labels.size(); ++i) {
        const QRectF cell(0, static_cast<double>(i) * height, rulerWidth, height);
        // Cells outside the area to repaint are skipped, so a small update does not draw the whole
        // day.
        if (!cell.intersects(event->rect()))
            continue;
        painter.setPen(QPen(divider, 0.5));
        painter.drawLine(cell.topLeft(), cell.topRight());
        painter.setPen(text);
        painter.setFont(m_labels[i].bold ? bold : normal);
        painter.drawText(
            cell.adjusted(0, 1, -5, 0), Qt::AlignTop | Qt::AlignRight, m_labels[i].text);
    }
}
