#pragma once

#include "data/models/agenda_rdvs_response.h"
#include "data/models/day_template.h"

#include <QWidget>

class AppContainer;
class QScrollArea;
class RendezVousGrid;
class TimePeriods;

// One day of the agenda in a scrolling area: the time ruler and the day's time grid side by side,
// both on the window of the reply's day templates. The grid follows the area's width.
class AgendaColumnView : public QWidget
{
    Q_OBJECT
public:
    AgendaColumnView(AgendaRdvsResponse reply, DayTemplate dayTemplate, AppContainer* container,
        QWidget* parent = nullptr);

    RendezVousGrid* grid() const { return m_grid; }
    TimePeriods* ruler() const { return m_ruler; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _build();

    AgendaRdvsResponse m_reply;
    DayTemplate m_dayTemplate;
    AppContainer* m_container;
    QScrollArea* m_scroll;
    RendezVousGrid* m_grid = nullptr;
    TimePeriods* m_ruler = nullptr;
    int m_builtWidth = -1;
};
