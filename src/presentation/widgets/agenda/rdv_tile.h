#pragma once

#include "data/models/rdv.h"
#include "presentation/widgets/agenda/agenda_window.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <functional>
#include <optional>

class AgendaColours;
class AppContainer;
class DragCursorBox;
class TilePaintCache;
class QDrag;
class QMenu;
class QMouseEvent;
class QPainter;
class QWidget;

// What the grid gives a tile.
struct RdvTileInputs
{
    Rdv rdv;
    double width = 0;
    // Without the running resize.
    double height = 0;
    // The appointment shares its time with others: the tile uses smaller texts.
    bool isOverlapping = false;
    QString roomName;
    std::optional<int> profId;
};

// One appointment inside a time grid, which places it, paints it and hands it the pointer
// events that fall on it (a grid shows hundreds of tiles: they are not widgets of their own). It
// shows the times, the status, the customer, the reason and note, the site and the room. A press
// of 2 seconds on its body starts a drag carrying the appointment's id (a press that moves off
// sooner moves nothing and shows how to move it); the bar at its foot resizes its end; its menu
// edits it.
class RdvTile : public QObject
{
    Q_OBJECT
public:
    // The drag's data: the appointment id as text.
    static const QString mimeType;

    // `host` is the grid that places and paints the tile; `colours` and `paint` belong to it and
    // outlive the tile.
    RdvTile(RdvTileInputs inputs, const AgendaWindow& window, AppContainer* container,
        AgendaColours* colours, TilePaintCache* paint, QWidget* host);
    ~RdvTile() override;

    const Rdv& rdv() const { return m_inputs.rdv; }
    bool isOverlapping() const { return m_inputs.isOverlapping; }
    bool isSaving() const { return m_isSaving; }
    // The drawn height: the given one plus the running resize, never below 15 pixels.
    double drawnHeight() const;

    // Where the tile stands in its grid.
    QRect geometry() const { return m_geometry; }
    void setGeometry(const QRect& geometry);
    int width() const { return m_geometry.width(); }
    int height() const { return m_geometry.height(); }
    // Repaints the tile's area of the grid.
    void update();

    // The foot's height: 16 pixels for an appointment of 15 minutes or less, else 21.
    static int footHeight(const Rdv& rdv);
    // "09:00-09:45": both times padded and cut to 5 characters.
    static QString timesText(const Rdv& rdv);
    // The customer's name as shown: in a crowded tile outside the day view a name of 16
    // characters or more is cut to 13 and "..".
    static QString shownName(const Rdv& rdv, bool isOverlapping, bool dayView);
    // The information tooltip: the participants and details, or the professional's name.
    static QString infoTooltip(const Rdv& rdv);
    // How the header row shares its width between the times (left) and the status chip (right).
    struct HeaderSplit
    {
        double timesWidth = 0;
        double chipWidth = 0;
        // False when the chip is too narrow for its text and shows as a bare colour mark.
        bool chipText = true;
    };
    // The times come first: the chip takes at most what its text needs and half the row, and
    // only the room the times leave; when that is short it shrinks, down to a bare colour mark.
    static HeaderSplit splitHeader(double rowWidth, double timesAdvance, double chipAdvance);
    // The menu entries, in order ("Modifier le Status" and "Modifier de Type" hold submenus).
    static QStringList menuEntries(bool showPeriodBelowRdv);

    // Asks for the appointment dialog on this appointment, as "Modifier le Rdv" does.
    void open();
    // The right-click menu, built for this appointment as it is now; the caller owns it.
    QMenu* buildMenu();

    // The 24-pixel zone at the middle of the foot that resizes the end, in tile coordinates.
    QRectF resizeZone() const;
    // Why the appointment cannot be moved or resized from here: the appointment state holds
    // only the selected professional's appointments, and only those can be saved. None when it
    // can.
    std::optional<QString> whyFixed() const;

    // ---- What the grid hands over (positions in tile coordinates) ----
    // Paints the tile with its top left corner at the painter's origin.
    void paint(QPainter& painter) const;
    // A press on the tile; a right press is kept by the tile (its menu comes with the context
    // menu event), never reaching the grid's period menu.
    void pressed(const QMouseEvent& event, QPointF pos);
    void moved(const QMouseEvent& event, QPointF pos);
    void released(const QMouseEvent& event, QPointF pos);
    // The pointer left the tile.
    void left();
    // Below this width a tile shows the client's name and the start only, its whole text as tip.
    static constexpr int narrowWidth = 64;
    bool isNarrow() const { return width() < narrowWidth; }
    // The tooltip under `pos`: the information tooltip over the round "i" (anywhere on a narrow
    // tile, after its whole text), else nothing.
    QString tooltipAt(QPointF pos) const;
    // The pointer's shape over `pos`.
    Qt::CursorShape cursorAt(QPointF pos) const;
    void showMenu(QPoint globalPos);

    // ---- The steps of a drag (driven by the mouse; public for the grid's tests) ----
    // Sets the drag flag.
    void beginDrag();
    // Clears both drag holders, whether a grid took the appointment or not.
    void endDrag();
    // Starts a drag at once, as the long press does, and runs it through the drag runner.
    void startDrag(QPoint grabOffset);
    // Runs a prepared drag; QDrag::exec unless replaced (tests).
    using DragRunner = std::function<Qt::DropAction(QDrag&)>;
    void setDragRunner(DragRunner runner) { m_dragRunner = std::move(runner); }

    // ---- The steps of a resize ----
    void startResize();
    void moveResize(double dy);
    // Clears the delta and saves the new end (or refuses it).
    void finishResize();

    // The hint shown when the pointer leaves a tile it pressed before the hold that starts a drag.
    static QString holdHint();

signals:
    // "Modifier le Rdv": the appointment dialog on this appointment.
    void editRequested(const Rdv& rdv, const QString& roomName, std::optional<int> profId);
    // The pointer moved away from its press before the hold that starts a drag: nothing moves,
    // and the program has said how to move the appointment.
    void movedBeforeHold();

private:
    // `ink`: the text colour that reads on the appointment's colour.
    void _paintHeader(QPainter& painter, const QRectF& area, const QColor& ink) const;
    void _paintCentre(QPainter& painter, const QRectF& area, const QColor& ink) const;
    // A tile too narrow for its header: the client's name, then the start.
    void _paintNarrow(QPainter& painter, const QRectF& area, const QColor& ink) const;
    void _paintFoot(QPainter& painter, const QRectF& area) const;
    QRectF _nameRect() const;
    QRectF _infoIconRect() const;
    // Saves the appointment changed from the menu, with the saving mark on meanwhile.
    // `failureHeading` names what failed in the notice (the holder's own when empty).
    void _saveFromMenu(Rdv changed, QString failureHeading = QString());
    void _openCustomer();
    bool _showPeriodBelowRdv() const;
    bool _dayView() const;

    QWidget* m_host;
    RdvTileInputs m_inputs;
    AgendaWindow m_window;
    QRect m_geometry;
    AppContainer* m_container;
    AgendaColours* m_colours;
    TilePaintCache* m_paint;
    double m_resizeDelta = 0;
    bool m_isHovered = false;
    bool m_isSaving = false;
    bool m_dragging = false;
    bool m_resizing = false;
    double m_lastResizeY = 0;
    QPoint m_pressPos;
    QTimer m_longPress;
    DragRunner m_dragRunner;
    QPointer<DragCursorBox> m_cursorBox;
};
