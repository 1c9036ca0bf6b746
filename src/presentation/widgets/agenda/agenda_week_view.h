#pragma once

#include "data/models/agenda_rdvs_response.h"
#include "presentation/widgets/agenda/grid_focus_keeper.h"

#include <QList>
#include <QWidget>

struct AgendaBuild;
class AgendaDayFooter;
class AgendaDayHeader;
class AppContainer;
class QLabel;
class QScrollArea;
class RendezVousGrid;
class TabReadingOrder;
class TimePeriods;

// The week and room modes of the agenda under one time ruler: Monday to Friday of the selected
// professional (one column per day of the reply), or one column per bookable room on the focused
// day. Topped by the day header and the day titles, ended by the day footer. Fetches nothing:
// made with a reply, it lays out each new reply of the appointment state in place, keeping the
// scroll position.
class AgendaWeekView : public QWidget
{
    Q_OBJECT
public:
    AgendaWeekView(AgendaRdvsResponse reply, AppContainer* container, QWidget* parent = nullptr);

    AgendaDayHeader* header() const { return m_header; }
    AgendaDayFooter* footer() const { return m_footer; }
    TimePeriods* ruler() const { return m_ruler; }
    const QList<RendezVousGrid*>& grids() const { return m_grids; }
    // The message shown instead of the columns; null while columns show.
    QLabel* emptyMessage() const { return m_empty; }
    double columnWidth() const { return m_columnWidth; }
    QScrollArea* scrollArea() const { return m_scroll; }

    // The number of columns the width is shared by: the bookable rooms in room mode, 5 in week
    // mode, else 1.
    qsizetype columnCount() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _followReply();
    bool _roomMode() const;
    double _computeColumnWidth() const;
    void _scheduleBuild();
    void _buildColumns();
    // One column: the room's band in room mode, then the day's grid.
    QWidget* _legacyColumn(
        const AgendaBuild& build, const DayTemplate& day, const QString& roomName, QWidget* parent);

    AgendaRdvsResponse m_reply;
    AppContainer* m_container;
    AgendaDayHeader* m_header;
    QScrollArea* m_scroll;
    AgendaDayFooter* m_footer;
    TimePeriods* m_ruler = nullptr;
    QList<RendezVousGrid*> m_grids;
    QLabel* m_empty = nullptr;
    double m_columnWidth = 0;
    bool m_buildQueued = false;
    GridFocusKeeper m_focusKeeper;
    TabReadingOrder* m_tabOrder;
};
