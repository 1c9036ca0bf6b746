#pragma once

#include "presentation/widgets/agenda/month_calendar_rules.h"

#include <QList>
#include <QWidget>

// The 6 × 7 days of the month calendar, painted from their cells: the day's number, its count of
// appointments over its slots, the message mark and the marks of today and of the focused day.
class MonthDaysGrid : public QWidget
{
    Q_OBJECT
public:
    static constexpr int gridHeight = 250;

    explicit MonthDaysGrid(QWidget* parent = nullptr);

    void setCells(QList<MonthDayCell> cells);
    const QList<MonthDayCell>& cells() const { return m_cells; }
    // The cell under `pos`; none outside the cells.
    std::optional<qsizetype> cellAt(QPoint pos) const;
    QRectF cellRect(qsizetype index) const;

    QSize sizeHint() const override;

signals:
    void dayClicked(QDate date);
    void dayMenuRequested(QDate date, QPoint globalPos);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void _paintCell(QPainter& painter, const MonthDayCell& cell, const QRectF& area);

    QList<MonthDayCell> m_cells;
};
