#pragma once

#include "data/models/day_template.h"
#include "data/models/period.h"
#include "presentation/widgets/agenda/agenda_colours.h"
#include "presentation/widgets/agenda/agenda_window.h"
#include "presentation/widgets/agenda/grid_keyboard.h"
#include "presentation/widgets/agenda/rdv_layout.h"
#include "presentation/widgets/agenda/tile_paint_cache.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class AppContainer;
class PeriodMenu;
class RdvTile;

// What one grid shows: a day of one professional, or one room.
struct RendezVousGridInputs
{
    DayTemplate dayTemplate;
    // The column's slots in time order (AgendaLogic::generateTimePeriods).
    QList<Period> periods;
    // The room of a room column; empty otherwise.
    QString roomName;
    double width = 200;
    // The column's professional; none in the week and room views (the selected one is used).
    std::optional<int> profId;
    AgendaWindow window;
};

// The time grid of one agenda column: its slots from top to bottom, the day's appointments laid
// over them as tiles (side by side where they overlap), and, when the setting asks for it, the
// saved periods drawn over the appointments they cover. Slots and the whole grid take dragged
// appointments; a slot's menu (PeriodMenu) plans, re-types and deletes periods. The grid keeps
// nothing between builds: a change of what it watches lays it out again.
class RendezVousGrid : public QWidget
{
    Q_OBJECT
public:
    // Where a dragged appointment goes if dropped now.
    enum class DropRoad { none, slot, grid };

    RendezVousGrid(RendezVousGridInputs inputs, AppContainer* container, QWidget* parent = nullptr);

    const RendezVousGridInputs& inputs() const { return m_inputs; }
    // The grid's height: the slots' lengths at the window's scale.
    double totalHeight() const { return m_totalHeight; }
    const QList<Rdv>& shownRdvs() const { return m_shown; }
    QList<RdvTile*> tiles() const { return m_tiles; }
    // The tile under `pos`, the topmost where tiles overlap; none over the slots alone.
    RdvTile* tileAt(QPointF pos) const;
    // The slot under `pos`, by position in the slot list; none outside the slots.
    std::optional<qsizetype> slotAt(QPointF pos) const;
    QRectF slotRect(qsizetype slot) const;

    // The tooltip of a saved period closed to appointments: its hours and "Rdv not allowed!";
    // empty for every other slot.
    static QString slotTooltip(const Period& slot);

    // The menu that a slot's right button opens.
    PeriodMenu* periodMenu() const { return m_periodMenu; }

    // ---- Dragging over the grid (driven by the drag events; public for tests) ----
    // A drag of appointment `id` enters: false when the appointment cannot be found.
    bool dragEntered(int id, QPointF pos);
    void dragMovedTo(QPointF pos);
    void dragLeft();
    // Drops where the last move said; the holders end cleared.
    void dropped();
    DropRoad dropRoad() const { return m_road; }
    std::optional<qsizetype> acceptingSlot() const { return m_acceptingSlot; }

    // ---- The keyboard (see GridKeyboard) ----
    // The slot that Enter opens; the last one chosen by the keyboard or pressed.
    std::optional<qsizetype> focusedSlot() const { return m_focusedSlot; }
    // The appointment whose tile has the keyboard; none while a bare slot has it.
    std::optional<int> focusedRdv() const { return m_keyboard.focusedRdv(); }
    // Gives the grid the focus on `slot`, or on the tile of `rdvId` when the grid shows it. In a
    // window that is not active, the grid takes the focus when the window is active again.
    void takeKeyboard(std::optional<qsizetype> slot, std::optional<int> rdvId);

    QSize sizeHint() const override;

signals:
    // Open the appointment dialog: a new appointment at `start` when `rdv` is none.
    void openAppointmentRequested(const QDateTime& start, const std::optional<Rdv>& rdv,
        const QString& roomName, std::optional<int> profId);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // Tab leaves the grids together: the other grids of the view are no stops of their own.
    bool focusNextPrevChild(bool next) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class GridKeyboard;

    RdvLayout::Mode _mode() const;
    int _professional() const;
    void _layout();
    void _placeTiles();
    void _applyResizeDeltas();
    void _paintSlot(QPainter& painter, const Period& slot, const QRectF& area);
    void _paintTiles(QPainter& painter, const QRect& dirty) const;
    // Follows the pointer over the tiles: hover, and the pointer's shape.
    void _hover(const QMouseEvent& event);
    void _pressSlot(QMouseEvent* event);
    void _updateCursor();
    void _tapSlot(const Period& slot);
    // Asks for the appointment dialog of a new appointment at the start of `slot`.
    void _openSlot(qsizetype slot);
    // Makes `slot` the keyboard's slot and scrolls it into view.
    void _focusSlot(qsizetype slot);
    // Scrolls the view around the grid to show `area` of the grid.
    void _bringIntoView(const QRect& area);
    // Hands the keyboard to the grid beside this one (the next one when `next`), on the same slot.
    void _focusNeighbour(bool next);
    void _move(const Rdv& rdv, int start);
    // The dragged appointment belongs to another professional than this column's.
    bool _refusesDragged() const;
    QList<Rdv> _stateRdvs() const;
    QWidget* _overlayLayer();

    RendezVousGridInputs m_inputs;
    AppContainer* m_container;
    AgendaColours m_colours;
    TilePaintCache m_tilePaint;
    QList<double> m_slotTops;
    // The slot that Enter opens; the last one chosen by the keyboard or pressed.
    std::optional<qsizetype> m_focusedSlot;
    double m_totalHeight = 0;
    QList<Rdv> m_shown;
    QList<RdvColumn> m_columns;
    QList<RdvTile*> m_tiles;
    // The tile under the pointer, and the one that took the press until its release.
    QPointer<RdvTile> m_hovered;
    QPointer<RdvTile> m_pressed;
    QPointF m_pointer;
    QWidget* m_overlays = nullptr;
    // The slots' period menu, a child of the grid.
    PeriodMenu* m_periodMenu;
    // The drag over this grid.
    std::optional<Rdv> m_dragged;
    DropRoad m_road = DropRoad::none;
    std::optional<qsizetype> m_acceptingSlot;
    GridKeyboard m_keyboard { this };
};
