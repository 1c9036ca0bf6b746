#pragma once

#include "data/models/day_template.h"
#include "presentation/widgets/agenda/agenda_colours.h"

#include <QList>
#include <QWidget>

class AppContainer;

// The row of day titles above the week and room columns: after a 50-pixel gap facing the
// ruler, one title per day of the reply on the day's colour (its date, and its day type unless
// it is the default one), the focused day framed. A click focuses that day; nothing is fetched.
class AgendaDayTitle : public QWidget
{
    Q_OBJECT
public:
    static constexpr int titleHeight = 44;

    AgendaDayTitle(double columnWidth, AppContainer* container, QWidget* parent = nullptr);

    void setColumnWidth(double columnWidth);
    // The titles shown, in order; empty before the reply.
    const QList<DayTemplate>& days() const { return m_days; }
    QRectF titleRect(qsizetype index) const;
    // The second line of a day's title: "(<day type>)", empty for the default type or none.
    static QString typeLine(const DayTemplate& day);
    // Focuses the day of title `index`.
    void focusDay(qsizetype index);

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void _rebuild();

    double m_columnWidth;
    AppContainer* m_container;
    AgendaColours m_colours;
    QList<DayTemplate> m_days;
    double m_titleWidth = 0;
};
