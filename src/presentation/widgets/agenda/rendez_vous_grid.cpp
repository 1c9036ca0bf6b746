/*
 * Shows one column of the agenda: the day's periods stacked as slots, with the appointment tiles
 * laid over them. _layout() rebuilds the tiles from the day template when the view mode, the
 * settings or the filters change; the grid then paints them itself and forwards pointer events to
 * them in tile coordinates. Presses on free slots publish the day to the shared providers, and
 * openings are emitted as openAppointmentRequested. During a drag, dragEntered() must find the
 * appointment first, dragMovedTo() then keeps the target and the shared start time current, and
 * dropped() turns that state into a move.
 */
#include "presentation/widgets/agenda/rendez_vous_grid.h"

#include "data/platform/toast_host.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/rdv_notifier.h"
#include "data/providers/resize_delta_manager.h"
#include "data/providers/selected_professional_id_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/sidebar_providers.h"
#include "data/providers/view_mode.h"
#include "data/services/app_logger.h"
#include "presentation/kit/plain_tool_tip.h"
#include "presentation/widgets/agenda/agenda_drag_rules.h"
#include "presentation/widgets/agenda/period_menu.h"
#include "presentation/widgets/agenda/rdv_position_save.h"
#include "presentation/widgets/agenda/rdv_tile.h"
#include "utils/helper.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

// The saved periods drawn over the appointments; lets every pointer event pass.
class PeriodOverlayLayer : public QWidget
{
public:
    using Painter = std::function<void(QPainter&)>;
    // The painter runs again at each repaint, so whatever it captures must stay valid as long as
    // this layer lives.
    PeriodOverlayLayer(Painter painter, QWidget* parent)
        : QWidget(parent)
        , m_painter(std::move(painter))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_painter(painter);
    }

private:
    Painter m_painter;
};

// Cuts seconds off, so "09:30:00" becomes "09:30"; a string of five characters or fewer comes back
// unchanged.
QString hhmm(const QString& time)
{
    return time.left(5);
}

// Joins a yyyy-MM-dd date and a time into one moment. A date that cannot be parsed gives an
// invalid QDateTime, while a valid date with an unreadable time gives midnight, by Qt's own rule.
QDateTime dayAt(const QString& date, const QString& time)
{
    return QDateTime(QDate::fromString(date, QStringLiteral("yyyy-MM-dd")),
        QTime::fromString(hhmm(time), QStringLiteral("HH:mm")));
}

} // namespace

// The period menu is built from m_inputs and m_container, not from the parameters, because inputs
// has been moved from by then. Members are initialised in the order the class declares them, so
// both must be declared before m_periodMenu.
RendezVousGrid::RendezVousGrid(
    RendezVousGridInputs inputs, AppContainer* container, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_container(container)
    , m_tilePaint(font())
    , m_periodMenu(
          new PeriodMenu(m_inputs.dayTemplate, m_inputs.window.granularity, m_container, this))
{
    setAcceptDrops(true);
    // Without tracking, Qt sends move events only while a button is held, and _hover() would not
    // follow the pointer over the tiles.
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
    // The keyboard walks the slots: Tab reaches the grids as one stop, the arrows choose a slot
    // (Left and Right go to the grid beside), Enter opens it.
    if (!m_inputs.periods.isEmpty())
        setFocusPolicy(Qt::StrongFocus);
    // The menu knows only the start time; the grid adds its own room and professional. The empty
    // optional means that no existing appointment is being edited.
    connect(
        m_periodMenu, &PeriodMenu::newAppointmentRequested, this, [this](const QDateTime& start) {
            emit openAppointmentRequested(start, std::nullopt, m_inputs.roomName, m_inputs.profId);
        });
    // Pixels per minute. With a slotHeight of 30 and a granularity of 15 this is 2, so a period of
    // 45 minutes is 90 pixels high. slotRect() takes its heights from pixelsPerMinute(), and the
    // two scales must agree for the slots to meet without gaps.
    const double perSlot = m_inputs.window.slotHeight / m_inputs.window.granularity;
    for (const Period& slot : m_inputs.periods) {
        m_slotTops.append(m_totalHeight);
        m_totalHeight += slot.duration * perSlot;
    }
    // Must follow the loop, because sizeHint() reads the total height summed there.
    setFixedSize(sizeHint());
    // The slots cover the grid (paintEvent fills the fraction of a pixel they may leave): nothing
    // under it needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent, m_totalHeight > 0);

    AgendaProviders* agenda = m_container->agenda();
    auto relayout = [this] { _layout(); };
    connect(agenda->viewModeProvider(), &NotifierBase::changed, this, relayout);
    connect(m_container->appSettingsProvider(), &NotifierBase::changed, this, relayout);
    connect(agenda->showDeletedRdvProvider(), &NotifierBase::changed, this, relayout);
    // A grid with its own professional ignores the shared selection, as _professional() shows, so
    // a change of selection gives it nothing to lay out again.
    if (!m_inputs.profId)
        connect(agenda->selectedProfessionalIdProvider(), &NotifierBase::changed, this, relayout);
    // A resize changes only tile heights, so the existing tiles are adjusted in place rather than
    // deleted and rebuilt as _layout() would do.
    connect(m_container->sidebars()->resizeDeltaManagerProvider(), &NotifierBase::changed, this,
        &RendezVousGrid::_applyResizeDeltas);
    connect(
        agenda->canDragProvider(), &NotifierBase::changed, this, &RendezVousGrid::_updateCursor);
    _layout();
}

// The height is rounded up so that the last slot is not cut: 100.4 gives 101. With no height to
// show, 60 pixels are kept so that the message painted in place of the slots has room.
QSize RendezVousGrid::sizeHint() const
{
    return { static_cast<int>(std::round(m_inputs.width)),
        std::max(static_cast<int>(std::ceil(m_totalHeight)), m_totalHeight > 0 ? 0 : 60) };
}

RdvLayout::Mode RendezVousGrid::_mode() const
{
    const QString mode = m_container->agenda()->viewModeProvider()->state();
    if (mode == QLatin1String("week"))
        return RdvLayout::Mode::week;
    if (mode == QLatin1String("room"))
        return RdvLayout::Mode::room;
    // Any other view mode, including one this grid does not know, is laid out as a day.
    return RdvLayout::Mode::day;
}

int RendezVousGrid::_professional() const
{
    if (m_inputs.profId)
        return *m_inputs.profId;
    return m_container->agenda()->selectedProfessionalIdProvider()->state();
}

// Finds the slot by a walk from the top. QRectF counts its edges as inside, so a point exactly on
// the border of two slots belongs to the upper one. Below the last slot, or outside the width,
// there is no slot.
std::optional<qsizetype> RendezVousGrid::slotAt(QPointF pos) const
{
    if (pos.x() < 0 || pos.x() >= width())
        return std::nullopt;
    for (qsizetype i = 0; i < m_slotTops.size(); ++i) {
        if (slotRect(i).contains(pos))
            return i;
    }
    return std::nullopt;
}

// The index is not checked here, so callers must pass one that is valid for m_inputs.periods.
QRectF RendezVousGrid::slotRect(qsizetype slot) const
{
    const double height = m_inputs.periods[slot].duration * m_inputs.window.pixelsPerMinute();
    return { 0, m_slotTops[slot], m_inputs.width, height };
}

// ---- Layout ----

void RendezVousGrid::_layout()
{
    // The old tiles are deleted at once, so the lists and the hover and press marks that refer to
    // them are emptied before anything else runs. A press in progress is dropped with its tile.
    qDeleteAll(m_tiles);
    m_tiles.clear();
    m_hovered.clear();
    m_pressed.clear();
    m_tilePaint.clearTexts();
    delete m_overlays;
    m_overlays = nullptr;
    m_shown.clear();
    m_columns.clear();
    // The lists are already empty here, so a grid without slots has no tiles to hit, and
    // paintEvent() shows its message instead.
    if (m_totalHeight <= 0) {
        update();
        return;
    }
    const RdvLayout::Mode mode = _mode();
    m_shown = RdvLayout::shownRdvs(m_inputs.dayTemplate.lstRdv, mode, _professional(),
        m_container->agenda()->showDeletedRdvProvider()->state());
    // m_columns runs parallel to m_shown: entry i gives the column of appointment i. The two must
    // be rebuilt together.
    m_columns = RdvLayout::columns(m_shown, mode);
    _placeTiles();
    const bool showBelow = m_container->appSettingsProvider()->getSetting<bool>(
        QStringLiteral("agenda.showPeriodBelowRdv"), false);
    AppLogger::info(QStringLiteral("showPeriodBelow is ") + (showBelow ? "true" : "false"));
    // The layer is a child widget, and Qt paints children after their parent. It therefore covers
    // the tiles, which the grid draws in its own paintEvent().
    if (showBelow)
        m_overlays = _overlayLayer();
    update();
}

void RendezVousGrid::_placeTiles()
{
    const bool room = _mode() == RdvLayout::Mode::room;
    const QMap<int, double>& deltas
        = m_container->sidebars()->resizeDeltaManagerProvider()->state();
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        const Rdv& rdv = m_shown[i];
        // Appointments of other rooms are skipped here rather than taken out of m_shown, which
        // keeps index i matched with m_columns. An appointment without a room counts as having an
        // empty room name.
        if (room && rdv.local.value_or(QString()) != m_inputs.roomName)
            continue;
        const RdvGeometry place
            = RdvLayout::geometry(rdv, m_columns[i], m_inputs.width, m_inputs.window);
        RdvTileInputs tileInputs { rdv, place.width, place.height, m_columns[i].count > 1,
            m_inputs.roomName, m_inputs.profId };
        auto* tile
            = new RdvTile(tileInputs, m_inputs.window, m_container, &m_colours, &m_tilePaint, this);
        // A resize in progress is carried over to the new tile, with a floor of 15 pixels: a
        // height of 40 with a delta of -30 gives 15, not 10.
        const double height = std::max(place.height + deltas.value(rdv.id.value_or(0), 0.0), 15.0);
        tile->setGeometry(QRectF(place.left, place.top, place.width, height).toRect());
        connect(tile, &RdvTile::editRequested, this,
            [this](const Rdv& edited, const QString& roomName, std::optional<int> profId) {
                // The start comes from the appointment as the tile hands it over, not from the
                // slot under the tile.
                emit openAppointmentRequested(
                    dayAt(edited.dateRdv, edited.startTime), edited, roomName, profId);
            });
        // A drag begun before the hold moves nothing: the grid keeps no mark that would look
        // like a place to drop.
        connect(tile, &RdvTile::movedBeforeHold, this, [this] {
            m_keyboard.focusRdv(std::nullopt);
            m_focusedSlot.reset();
            update();
        });
        m_tiles.append(tile);
    }
}

void RendezVousGrid::_applyResizeDeltas()
{
    const QMap<int, double>& deltas
        = m_container->sidebars()->resizeDeltaManagerProvider()->state();
    for (RdvTile* tile : std::as_const(m_tiles)) {
        const double delta = deltas.value(tile->rdv().id.value_or(0), 0.0);
        // The height starts again from the appointment's duration, not from the tile's present
        // height, so deltas do not add up. For a tile of 60 pixels, a delta of 10 followed by one
        // of 20 gives 80, not 90.
        const double height = m_inputs.window.heightOf(std::max(tile->rdv().time, 0));
        const QRect place = tile->geometry();
        tile->setGeometry(QRect(place.topLeft(),
            QSize(place.width(), static_cast<int>(std::round(std::max(height + delta, 15.0))))));
    }
}

// Collects the saved periods that overlap at least one appointment shown in this grid and returns
// a layer that draws them half transparent. The selection is made once, so the layer has to be
// rebuilt when the appointments change, which _layout() does.
QWidget* RendezVousGrid::_overlayLayer()
{
    const bool room = _mode() == RdvLayout::Mode::room;
    QList<Period> covering;
    for (const Period& slot : m_inputs.periods) {
        // Periods without a positive id are not drawn over the appointments.
        if (slot.id.value_or(0) <= 0)
            continue;
        const int start = Helper::timeToMinutes(slot.startTime);
        const bool overlapsRdv = std::any_of(m_shown.begin(), m_shown.end(), [&](const Rdv& rdv) {
            if (room && rdv.local.value_or(QString()) != m_inputs.roomName)
                return false;
            // Both comparisons are strict, so neighbours that only touch do not overlap. A slot
            // from 10:00 for 30 minutes runs from 600 to 630; an appointment at 630 fails the
            // second test, and one at 629 passes it.
            const int rdvStart = RdvLayout::startOf(rdv);
            return start < rdvStart + RdvLayout::layoutLength(rdv)
                && rdvStart < start + slot.duration;
        });
        if (overlapsRdv)
            covering.append(slot);
    }
    // The list is captured by value because it is local to this method and the painter runs long
    // after it returns. Capturing this is fine since the layer is a child of the grid.
    auto* layer = new PeriodOverlayLayer(
        [this, covering](QPainter& painter) {
            QFont bold = font();
            bold.setBold(true);
            painter.setFont(bold);
            for (const Period& slot : covering) {
                const QColor colour = m_colours.read(slot.color);
                const QRectF area(0, m_inputs.window.yOf(Helper::timeToMinutes(slot.startTime)),
                    m_inputs.width, m_inputs.window.heightOf(slot.duration));
                QColor fill = colour;
                fill.setAlphaF(0.4F);
                painter.fillRect(area, fill);
                painter.setPen(QPen(colour, 1));
                // A one-pixel pen is centred on its path, so the half-pixel inset keeps the border
                // on whole pixels inside the area.
                painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
                painter.setPen(Qt::white);
                // The two leading line breaks push the text down: with a one-line name and a
                // one-line note the block has four lines, and the name starts at the middle of the
                // area.
                painter.drawText(area.adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap,
                    QStringLiteral("\n\n") + slot.name + QStringLiteral("\n")
                        + slot.note.value_or(QString()));
            }
        },
        this);
    layer->setGeometry(rect());
    layer->raise();
    // A child created after its parent is already visible stays hidden until it is shown
    // explicitly.
    layer->show();
    return layer;
}

// ---- Painting ----

void RendezVousGrid::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (m_totalHeight <= 0) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(
            rect(), Qt::AlignCenter, QStringLiteral("Journée de travail non définie."));
        return;
    }
    for (qsizetype i = 0; i < m_inputs.periods.size(); ++i) {
        const QRectF area = slotRect(i);
        if (area.intersects(event->rect()))
            _paintSlot(painter, m_inputs.periods[i], area);
    }
    // The widget has whole-pixel sides while the slots may end on a fraction: a total height of
    // 100.4 in a widget of 101 leaves a strip of 0.6. As the grid is declared opaque, an unfilled
    // strip would keep old pixels.
    const QBrush background = palette().window();
    if (width() > m_inputs.width)
        painter.fillRect(QRectF(m_inputs.width, 0, width() - m_inputs.width, height()), background);
    if (height() > m_totalHeight)
        painter.fillRect(QRectF(0, m_totalHeight, width(), height() - m_totalHeight), background);
    _paintTiles(painter, event->rect());
    // Only one mark is drawn: a tile chosen by the keyboard hides the ring of the slot.
    if (hasFocus() && m_keyboard.focusedTile()) {
        m_keyboard.paintMark(painter);
    } else if (hasFocus() && m_focusedSlot && *m_focusedSlot < m_inputs.periods.size()) {
        QPen ring(palette().color(QPalette::Highlight), 2);
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(slotRect(*m_focusedSlot).adjusted(1, 1, -1, -1));
    }
}

void RendezVousGrid::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (m_inputs.periods.isEmpty())
        return;
    // The slot survives a loss of focus, so coming back lands on the same one; the first slot is
    // only the choice when there is none yet.
    if (!m_focusedSlot)
        m_focusedSlot = 0;
    // The keyboard's slot is brought into view so its ring shows. A press chooses its own slot, and
    // the window or a menu giving the focus back leaves the view where the user scrolled it.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::MouseFocusReason || reason == Qt::ActiveWindowFocusReason
        || reason == Qt::PopupFocusReason)
        update();
    else
        _focusSlot(std::min(*m_focusedSlot, m_inputs.periods.size() - 1));
}

// Moves Tab past the other grids to the next widget that can take it, so that a row of grids
// counts as a single stop. The focus chain is a ring, and the walk ends when it comes back to this
// grid.
bool RendezVousGrid::focusNextPrevChild(bool next)
{
    QWidget* top = window();
    for (QWidget* step = next ? nextInFocusChain() : previousInFocusChain(); step != this;
         step = next ? step->nextInFocusChain() : step->previousInFocusChain()) {
        const bool takesTab = (step->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
        if (!takesTab || step->focusProxy() || !step->isEnabled() || !step->isVisibleTo(top)
            || !top->isAncestorOf(step) || qobject_cast<RendezVousGrid*>(step))
            continue;
        step->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

void RendezVousGrid::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // The keyboard marks are drawn only while the grid has the focus, so they need a repaint to
    // disappear.
    update();
}

void RendezVousGrid::keyPressEvent(QKeyEvent* event)
{
    if (!m_keyboard.keyPressed(*event))
        QWidget::keyPressEvent(event);
}

// Puts the keyboard back on a slot and an appointment. The slot is clamped, so slot 12 in a grid
// of 10 periods becomes 9, and with no slot given the present one stays.
void RendezVousGrid::takeKeyboard(std::optional<qsizetype> slot, std::optional<int> rdvId)
{
    if (m_inputs.periods.isEmpty())
        return;
    if (slot)
        m_focusedSlot = std::clamp<qsizetype>(*slot, 0, m_inputs.periods.size() - 1);
    m_keyboard.focusRdv(rdvId);
    // Given back, not chosen: the view stays where the user had scrolled it.
    setFocus(Qt::ActiveWindowFocusReason);
    // setFocus() sends no event when the grid already has the focus, so the new mark needs its own
    // repaint.
    update();
}

void RendezVousGrid::_focusSlot(qsizetype slot)
{
    m_focusedSlot = slot;
    update();
    _bringIntoView(slotRect(slot).toAlignedRect());
}

// Scrolls the nearest enclosing scroll area until the whole height of the area shows, with 8
// pixels to spare. ensureVisible() takes a point and margins, so for an area 60 pixels high the
// centre is passed with a margin of 38.
void RendezVousGrid::_bringIntoView(const QRect& area)
{
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        auto* scroll = qobject_cast<QScrollArea*>(up);
        if (!scroll || !scroll->widget() || !scroll->widget()->isAncestorOf(this))
            continue;
        const QPoint centre = mapTo(scroll->widget(), area.center());
        scroll->ensureVisible(centre.x(), centre.y(), 0, area.height() / 2 + 8);
        return;
    }
}

// Gives the keyboard to the first grid in the focus chain that lies on the side asked, and does
// nothing when there is none. The current slot must be set, as its position is read here.
void RendezVousGrid::_focusNeighbour(bool next)
{
    QWidget* top = window();
    const int left = mapTo(top, QPoint(0, 0)).x();
    for (QWidget* step = next ? nextInFocusChain() : previousInFocusChain(); step != this;
         step = next ? step->nextInFocusChain() : step->previousInFocusChain()) {
        auto* grid = qobject_cast<RendezVousGrid*>(step);
        if (!grid || grid->m_inputs.periods.isEmpty() || !grid->isVisibleTo(top)
            || !top->isAncestorOf(grid))
            continue;
        // Only a grid on the side asked: the walk does not wrap round to the other end.
        const int gridLeft = grid->mapTo(top, QPoint(0, 0)).x();
        if (next ? gridLeft <= left : gridLeft >= left)
            continue;
        // The neighbour keeps the time of day: its slot is the one beside the current one.
        const QPointF beside(1, slotRect(*m_focusedSlot).center().y());
        // A neighbour with less height may have no slot at that position; its slot of the same
        // index is then used, or its last one. This is set before setFocus(), because the
        // neighbour's focusInEvent() scrolls to the slot it finds there.
        grid->m_focusedSlot = grid->slotAt(beside).value_or(
            std::min(*m_focusedSlot, grid->m_inputs.periods.size() - 1));
        grid->m_keyboard.focusRdv(std::nullopt);
        grid->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void RendezVousGrid::_paintTiles(QPainter& painter, const QRect& dirty) const
{
    // In placing order: a later tile lies over an earlier one.
    for (const RdvTile* tile : m_tiles) {
        const QRect place = tile->geometry();
        if (!place.intersects(dirty))
            continue;
        // Each tile paints from its own top left corner and is clipped to its size; restoring the
        // painter keeps the shift and the clip from reaching the next tile.
        painter.save();
        painter.translate(place.topLeft());
        painter.setClipRect(QRect(QPoint(0, 0), place.size()));
        tile->paint(painter);
        painter.restore();
    }
}

void RendezVousGrid::_paintSlot(QPainter& painter, const Period& slot, const QRectF& area)
{
    QColor fill = m_colours.read(slot.color);
    const QColor text = Helper::adaptiveTextColor(fill);
    // The index comes from the address, so slot must be a reference into m_inputs.periods itself;
    // a copy of the period would give a meaningless number.
    const qsizetype index = &slot - m_inputs.periods.constData();
    if (m_acceptingSlot == index) {
        // The grid paints opaquely (nothing is cleared before it paints): the translucent
        // highlight goes over the window's background, never over what was drawn there before,
        // such as the box that follows the pointer during a drag.
        painter.fillRect(area, palette().window());
        fill.setAlphaF(0.4F);
    }
    painter.fillRect(area, fill);
    QColor divider = palette().color(QPalette::Mid);
    divider.setAlphaF(0.6F);
    // A one-pixel fill, not a line: a translucent line is drawn pixel by pixel, and a long one
    // is handed to the raster engine's worker threads, which costs far more than the line.
    painter.fillRect(QRectF(area.left(), area.bottom() - 1, area.width(), 1), divider);
    // A period without an id, or with id 0, gets its colour and divider but no label.
    if (slot.id.value_or(0) == 0)
        return;
    const bool closed = slot.value == QLatin1String("1");
    QFont labelFont = font();
    painter.setPen(text);
    const QString icon = closed ? QStringLiteral("⚠") : QStringLiteral("ⓘ");
    const QFontMetricsF metrics(labelFont);
    // Room for the name after the 20 pixels of the icon, the gap of 3 and 8 to spare: a slot 100
    // pixels wide leaves 69, and a longer name is elided.
    const double textWidth = area.width() - 20 - 3 - 8;
    const QString name = metrics.elidedText(slot.name, Qt::ElideRight, textWidth);
    const bool withNote = !closed && slot.note && !slot.note->isEmpty();
    const double lineHeight = 20;
    // Centres one row of 20 pixels, or two when there is a note: the first row starts 10 pixels
    // above the middle, or 20 with the note below it.
    const double top = area.center().y() - (withNote ? lineHeight : lineHeight / 2);
    const double rowWidth = 20 + 3 + metrics.horizontalAdvance(name);
    const double left = area.center().x() - rowWidth / 2;
    QFont iconFont = labelFont;
    iconFont.setPixelSize(16);
    painter.setFont(iconFont);
    painter.drawText(QRectF(left, top, 20, lineHeight), Qt::AlignCenter, icon);
    painter.setFont(labelFont);
    painter.drawText(
        QRectF(left + 23, top, rowWidth - 23, lineHeight), Qt::AlignVCenter | Qt::AlignLeft, name);
    if (withNote) {
        QFont noteFont = labelFont;
        noteFont.setPixelSize(12);
        painter.setFont(noteFont);
        painter.drawText(QRectF(area.left() + 4, top + lineHeight, area.width() - 8, lineHeight),
            Qt::AlignCenter,
            QFontMetricsF(noteFont).elidedText(*slot.note, Qt::ElideRight, area.width() - 8));
    }
}

// ---- Pointer on the slots ----

QString RendezVousGrid::slotTooltip(const Period& slot)
{
    // Only a saved period whose value is "1" has a tooltip. A missing value compares as different
    // from "1", so it gives an empty text, which event() takes as nothing to show.
    if (slot.id.value_or(0) == 0 || slot.value != QLatin1String("1"))
        return {};
    return slot.startTime + QLatin1Char(':') + slot.endTime + QStringLiteral("\nRdv not allowed!");
}

bool RendezVousGrid::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    // Tiles are asked before slots because they lie on top. A tile with an empty tip hides the
    // tooltip and does not let the slot beneath show its own.
    if (RdvTile* tile = tileAt(help->pos())) {
        const QString tip = tile->tooltipAt(help->pos() - tile->geometry().topLeft());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), plainToolTip(tip), this, tile->geometry());
        return true;
    }
    const std::optional<qsizetype> slot = slotAt(help->pos());
    const QString tip = slot ? slotTooltip(m_inputs.periods[*slot]) : QString();
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), plainToolTip(tip), this, slotRect(*slot).toRect());
    return true;
}

RdvTile* RendezVousGrid::tileAt(QPointF pos) const
{
    const QPoint point = pos.toPoint();
    // Searched from the last tile to the first, the reverse of the painting order, so that the
    // tile seen on top is the one found.
    for (auto tile = m_tiles.crbegin(); tile != m_tiles.crend(); ++tile) {
        if ((*tile)->geometry().contains(point))
            return *tile;
    }
    return nullptr;
}

void RendezVousGrid::mousePressEvent(QMouseEvent* event)
{
    if (RdvTile* tile = tileAt(event->position())) {
        // The tile keeps the press, and every move until its release.
        m_pressed = tile;
        m_keyboard.focusRdv(tile->rdv().id);
        tile->pressed(*event, event->position() - tile->geometry().topLeft());
        event->accept();
        return;
    }
    _pressSlot(event);
}

void RendezVousGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressed && event->buttons() != Qt::NoButton) {
        m_pressed->moved(*event, event->position() - m_pressed->geometry().topLeft());
        return;
    }
    // No button held: the press ended where the grid could not see it (a drag takes the
    // release).
    m_pressed.clear();
    _hover(*event);
}

void RendezVousGrid::mouseReleaseEvent(QMouseEvent* event)
{
    // m_pressed is emptied before released() runs, so events set off by the release do not find an
    // old press. A tile deleted in the meantime reads as null and is skipped.
    if (QPointer<RdvTile> tile = std::exchange(m_pressed, nullptr))
        tile->released(*event, event->position() - tile->geometry().topLeft());
    if (event->buttons() == Qt::NoButton)
        _hover(*event);
}

void RendezVousGrid::_hover(const QMouseEvent& event)
{
    // The position is kept because _updateCursor() also runs when canDragProvider() changes, with
    // no pointer event to read it from.
    m_pointer = event.position();
    RdvTile* tile = tileAt(m_pointer);
    // The old tile is told that the pointer left before the new one hears of the move, so two
    // tiles are not hovered at once.
    if (m_hovered && m_hovered != tile)
        m_hovered->left();
    m_hovered = tile;
    if (tile)
        tile->moved(event, m_pointer - tile->geometry().topLeft());
    _updateCursor();
}

void RendezVousGrid::_updateCursor()
{
    const Qt::CursorShape shape = m_hovered
        ? m_hovered->cursorAt(m_pointer - m_hovered->geometry().topLeft())
        : Qt::ArrowCursor;
    if (cursor().shape() != shape)
        setCursor(shape);
}

void RendezVousGrid::leaveEvent(QEvent* event)
{
    if (m_hovered)
        m_hovered->left();
    m_hovered.clear();
    _updateCursor();
    QWidget::leaveEvent(event);
}

void RendezVousGrid::contextMenuEvent(QContextMenuEvent* event)
{
    // A menu asked for by key belongs to the appointment the keyboard has chosen, wherever the
    // pointer may be.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        m_keyboard.showMenu();
        return;
    }
    // A right click on a free slot needs nothing here: _pressSlot() has already opened the period
    // menu on the press.
    if (RdvTile* tile = tileAt(event->pos()))
        tile->showMenu(event->globalPos());
}

void RendezVousGrid::_pressSlot(QMouseEvent* event)
{
    const std::optional<qsizetype> slot = slotAt(event->position());
    if (!slot)
        return;
    // A copy, so the period does not depend on the list while the state changes or the menu below
    // run.
    const Period period = m_inputs.periods[*slot];
    m_focusedSlot = *slot;
    m_keyboard.focusRdv(std::nullopt);
    if (event->button() == Qt::LeftButton) {
        _tapSlot(period);
    } else if (event->button() == Qt::RightButton) {
        m_periodMenu->popUp(period, event->globalPosition().toPoint());
    }
}

void RendezVousGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (tileAt(event->position())) {
        // On a tile, a second press is just a press.
        mousePressEvent(event);
        return;
    }
    // Qt delivers the second press of a double click as this event instead of a press, so the
    // first one has already gone through _pressSlot().
    const std::optional<qsizetype> slot = slotAt(event->position());
    if (!slot || event->button() != Qt::LeftButton)
        return;
    m_focusedSlot = *slot;
    _openSlot(*slot);
}

void RendezVousGrid::_openSlot(qsizetype slot)
{
    const Period period = m_inputs.periods[slot];
    // The tap comes first so that the shared date and day template already describe this day when
    // the appointment request goes out.
    _tapSlot(period);
    AppLogger::info(period.date + QLatin1Char(' ') + period.startTime);
    emit openAppointmentRequested(
        dayAt(period.date, period.startTime), std::nullopt, m_inputs.roomName, m_inputs.profId);
}

// Publishes this grid's day as the current one. A date that cannot be parsed leaves the focused
// date as it was, and a template without a day type leaves the type alone.
void RendezVousGrid::_tapSlot(const Period& slot)
{
    const DayTemplate& day = m_inputs.dayTemplate;
    AppLogger::info(QStringLiteral("click on period ") + slot.startTime + QLatin1Char(' ')
        + QString::number(slot.duration) + QStringLiteral("min ") + slot.name + QLatin1Char(' ')
        + day.day + QLatin1Char(' ') + slot.value.value_or(QString()));
    AgendaProviders* agenda = m_container->agenda();
    const QDate date = QDate::fromString(day.day, QStringLiteral("yyyy-MM-dd"));
    if (date.isValid())
        agenda->focusedDateProvider()->setState(QDateTime(date, QTime(0, 0)));
    agenda->dayTemplateProvider()->setState(day);
    if (day.dayType)
        agenda->dayTypeProvider()->setState(*day.dayType);
}

// ---- Drag and drop ----

QList<Rdv> RendezVousGrid::_stateRdvs() const
{
    RdvNotifier* rdvs = m_container->agenda()->rdvNotifierProvider();
    // An empty list stands in while the notifier has no value, so a dragged appointment is then
    // looked up in the day template alone.
    return rdvs->state().hasValue() ? rdvs->state().value().lstRdv : QList<Rdv>();
}

// Returns false when the id matches no known appointment; m_dragged then stays empty and the later
// drag events are ignored. Otherwise the first target is shown at once, without waiting for a
// move.
bool RendezVousGrid::dragEntered(int id, QPointF pos)
{
    m_dragged = AgendaDragRules::findDragged(id, _stateRdvs(), m_inputs.dayTemplate.lstRdv);
    if (!m_dragged) {
        m_road = DropRoad::none;
        return false;
    }
    dragMovedTo(pos);
    return true;
}

bool RendezVousGrid::_refusesDragged() const
{
    // A move keeps the professional: a column of another professional takes nothing.
    return m_dragged && m_inputs.profId && m_dragged->idProf.value_or(0) != *m_inputs.profId;
}

// Chooses between three outcomes: no target in another professional's column, the start of a slot
// that accepts the appointment, or else a start computed from the height of the pointer. The start
// is shared through currentDragStartTimeProvider().
void RendezVousGrid::dragMovedTo(QPointF pos)
{
    if (!m_dragged)
        return;
    const std::optional<qsizetype> before = m_acceptingSlot;
    m_acceptingSlot.reset();
    if (_refusesDragged()) {
        m_road = DropRoad::none;
        m_container->agenda()->currentDragStartTimeProvider()->setState(std::nullopt);
        if (before)
            update();
        return;
    }
    const bool overTile = std::any_of(m_tiles.begin(), m_tiles.end(),
        [&](RdvTile* tile) { return tile->geometry().contains(pos.toPoint()); });
    QString start;
    // Over a tile no slot is offered, so the start follows the pointer's height.
    const std::optional<qsizetype> slot = overTile ? std::nullopt : slotAt(pos);
    if (slot
        && AgendaDragRules::slotAccepts(
            hhmm(m_inputs.periods[*slot].startTime), *m_dragged, m_shown)) {
        m_road = DropRoad::slot;
        m_acceptingSlot = slot;
        start = hhmm(m_inputs.periods[*slot].startTime);
    } else {
        m_road = DropRoad::grid;
        start = Helper::minutesToTime(m_inputs.window.startAtY(pos.y(), m_totalHeight));
    }
    StateNotifier<std::optional<QString>>* held
        = m_container->agenda()->currentDragStartTimeProvider();
    // Pointer moves arrive in quick succession, so the shared time is set only when it differs
    // from the one held.
    if (held->state() != start)
        held->setState(start);
    if (before != m_acceptingSlot)
        update();
}

// Clears the drag state of this grid only. The shared start time is left alone, because dropped()
// calls this first and reads that time afterwards.
void RendezVousGrid::dragLeft()
{
    m_dragged.reset();
    m_road = DropRoad::none;
    if (m_acceptingSlot) {
        m_acceptingSlot.reset();
        update();
    }
}

void RendezVousGrid::dropped()
{
    AgendaProviders* agenda = m_container->agenda();
    // The drag state is copied, and the refusal worked out, before dragLeft() empties it.
    const std::optional<Rdv> dragged = m_dragged;
    const DropRoad road = m_road;
    const std::optional<qsizetype> slot = m_acceptingSlot;
    const bool refused = _refusesDragged();
    dragLeft();
    if (refused) {
        Helper::showToaster(ToasterColor::orange,
            QStringLiteral("Un rendez-vous garde son professionnel : déplacez-le dans sa propre "
                           "colonne."));
    } else if (dragged && road == DropRoad::slot && slot) {
        _move(*dragged, Helper::timeToMinutes(m_inputs.periods[*slot].startTime));
    } else if (dragged && road == DropRoad::grid) {
        AppLogger::info(QStringLiteral("Update position there"));
        AppLogger::info(QStringLiteral("Date: ")
            + agenda->focusedDateProvider()->state().toString(QStringLiteral("yyyy-MM-dd")));
        const std::optional<QString> start = agenda->currentDragStartTimeProvider()->state();
        // A drop outside an accepting slot moves the appointment only while dragging is allowed
        // and a start time is held.
        if (agenda->canDragProvider()->state() && start)
            _move(*dragged, Helper::timeToMinutes(*start));
    }
    // Reset whatever the outcome, and only after the start has been read above, so the next drag
    // begins without an old time or permission.
    agenda->currentDragStartTimeProvider()->setState(std::nullopt);
    agenda->canDragProvider()->setState(false);
}

void RendezVousGrid::_move(const Rdv& rdv, int start)
{
    // The day is that of the grid dropped on, so a drop in another day's column changes the date
    // as well as the time.
    RdvPositionSave::move(m_container, rdv, m_inputs.dayTemplate.day, start);
}

void RendezVousGrid::dragEnterEvent(QDragEnterEvent* event)
{
    bool ok = false;
    // The payload is the appointment's id written as decimal text. Data of another kind, or none,
    // fails the conversion and the drag is ignored.
    const int id = event->mimeData()->data(RdvTile::mimeType).toInt(&ok);
    if (ok && dragEntered(id, event->position()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void RendezVousGrid::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_dragged) {
        event->ignore();
        return;
    }
    dragMovedTo(event->position());
    // Accepted even over a column that refuses the appointment: Qt then still delivers the drop,
    // and dropped() can tell the user why nothing moved.
    event->acceptProposedAction();
}

void RendezVousGrid::dragLeaveEvent(QDragLeaveEvent*)
{
    dragLeft();
}

void RendezVousGrid::dropEvent(QDropEvent* event)
{
    if (!m_dragged) {
        event->ignore();
        return;
    }
    // The target is worked out once more at the drop position, which need not be that of the last
    // move event.
    dragMovedTo(event->position());
    dropped();
    event->acceptProposedAction();
}
