#pragma once

#include "presentation/widgets/agenda/agenda_window.h"

#include <QList>
#include <QString>
#include <QWidget>

// The 50-pixel column of hours and minutes drawn beside the agenda's grids: one cell per slot of
// the window from its start while the cell starts before the window's end (the last cell is
// whole even when it reaches past the end), each a slot high.
class TimePeriods : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rulerWidth = 50;

    // One cell's label: "HH:mm" in bold at a full hour, else the minutes alone.
    struct Label
    {
        QString text;
        bool bold = false;
    };

    explicit TimePeriods(const AgendaWindow& window, QWidget* parent = nullptr);

    // The labels of the cells of `window`, top to bottom.
    static QList<Label> labels(const AgendaWindow& window);

    const AgendaWindow& window() const { return m_window; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AgendaWindow m_window;
    QList<Label> m_labels;
};
