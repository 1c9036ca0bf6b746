/*
 * Turns key presses on a time grid into walking, opening, moving and resizing. The place is held
 * in two parts: the grid's m_focusedSlot and, here, the id of the focused appointment, if a tile
 * has the keyboard. keyPressed() makes sure there is a slot to stand on before the walking and
 * opening steps read it unchecked. Tiles are looked up by id each time instead of being kept as
 * pointers, so no pointer to a replaced tile is held. Moves go to RdvPositionSave, resizes through
 * the tile itself.
 */
#include "presentation/widgets/agenda/grid_keyboard.h"

#include "data/platform/toast_host.h"
#include "presentation/widgets/agenda/agenda_step.h"
#include "presentation/widgets/agenda/rdv_position_save.h"
#include "presentation/widgets/agenda/rdv_tile.h"
#include "presentation/widgets/agenda/rendez_vous_grid.h"
#include "utils/helper.h"

#include <QDate>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

// A place of the keyboard's walk: a slot, or the tile of an appointment beginning in it.
struct Stop
{
    qsizetype slot = 0;
    // Empty for the bare slot, so a slot and the tiles beginning in it are separate stops.
    std::optional<int> rdv;
};

} // namespace

GridKeyboard::GridKeyboard(RendezVousGrid* grid)
    : m_grid(grid)
{ }

// The id is stored before the lookup because focusedTile() searches by m_rdv, and it is dropped
// again when no tile matches. Otherwise the focused slot follows the tile, or stays as it was when
// slotAt() finds none.
void GridKeyboard::focusRdv(std::optional<int> id)
{
    m_rdv = id;
    RdvTile* tile = focusedTile();
    if (!tile) {
        m_rdv.reset();
        return;
    }
    // Inside the tile's top edge: its pixel place is rounded.
    const std::optional<qsizetype> slot = m_grid->slotAt(QPointF(1, tile->geometry().top() + 2));
    if (slot)
        m_grid->m_focusedSlot = slot;
}

RdvTile* GridKeyboard::focusedTile() const
{
    if (!m_rdv)
        return nullptr;
    for (RdvTile* tile : m_grid->m_tiles) {
        if (tile->rdv().id == m_rdv)
            return tile;
    }
    return nullptr;
}

RdvTile* GridKeyboard::tileOver(qsizetype slot) const
{
    if (slot < 0 || slot >= m_grid->m_inputs.periods.size())
        return nullptr;
    const double middle = m_grid->slotRect(slot).center().y();
    // Backwards, so that of several tiles over the slot the last one in m_tiles wins. The end is
    // top plus height because QRect::bottom() lies one pixel higher: a tile at 100 with height 30
    // still covers a middle of 129.5.
    for (auto tile = m_grid->m_tiles.crbegin(); tile != m_grid->m_tiles.crend(); ++tile) {
        const QRect place = (*tile)->geometry();
        if ((*tile)->rdv().id && place.top() <= middle && middle < place.top() + place.height())
            return *tile;
    }
    return nullptr;
}

RdvTile* GridKeyboard::_target() const
{
    if (RdvTile* tile = focusedTile())
        return tile;
    return m_grid->m_focusedSlot ? tileOver(*m_grid->m_focusedSlot) : nullptr;
}

bool GridKeyboard::keyPressed(const QKeyEvent& event)
{
    if (m_grid->m_inputs.periods.isEmpty())
        return false;
    // The first slot is the default place; _walk() and _open() dereference m_focusedSlot and count
    // on it.
    if (!m_grid->m_focusedSlot)
        m_grid->m_focusedSlot = 0;
    // Arrow keys can carry the keypad modifier, which would defeat the exact comparisons below.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const int step = m_grid->m_inputs.window.granularity;
    const int key = event.key();
    if (modifiers == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            _walk(key == Qt::Key_Down ? 1 : -1);
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
            // The appointment is let go before the step sideways, so this grid is left standing on
            // a bare slot.
            m_rdv.reset();
            m_grid->_focusNeighbour(key == Qt::Key_Right);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            _open();
            return true;
        case Qt::Key_Menu:
            showMenu();
            return true;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            AgendaStep::step(m_grid->m_container, key == Qt::Key_PageDown ? 1 : -1);
            return true;
        default:
            return false;
        }
    }
    if (modifiers == Qt::ShiftModifier && key == Qt::Key_F10) {
        showMenu();
        return true;
    }
    const bool up = key == Qt::Key_Up;
    if (modifiers == Qt::AltModifier && (up || key == Qt::Key_Down)) {
        _move(up ? -step : step, 0);
        return true;
    }
    if (modifiers == (Qt::AltModifier | Qt::ShiftModifier) && (up || key == Qt::Key_Down)) {
        _resize(up ? -step : step);
        return true;
    }
    if (modifiers == Qt::AltModifier && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        _move(0, key == Qt::Key_Right ? 1 : -1);
        return true;
    }
    return false;
}

void GridKeyboard::_walk(int direction)
{
    QList<RdvTile*> tiles;
    for (RdvTile* tile : m_grid->m_tiles) {
        if (tile->rdv().id)
            tiles.append(tile);
    }
    // Tiles side by side go from left to right; the stable sort keeps the grid's order for tiles
    // at the very same place.
    std::stable_sort(tiles.begin(), tiles.end(), [](const RdvTile* one, const RdvTile* other) {
        const QRect a = one->geometry();
        const QRect b = other->geometry();
        return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
    });
    const qsizetype slotCount = m_grid->m_inputs.periods.size();
    QList<Stop> stops;
    qsizetype next = 0;
    for (qsizetype slot = 0; slot < slotCount; ++slot) {
        stops.append({ slot, std::nullopt });
        const bool last = slot + 1 == slotCount;
        const double below = last ? 0 : m_grid->m_slotTops[slot + 1];
        // Both lists run downwards, so one pass merges them: slot tops 0, 20, 40 and tiles at 0
        // and 25 give slot 0, tile, slot 1, tile, slot 2. The last slot takes all tiles that
        // remain, and no top after it is read.
        for (; next < tiles.size() && (last || tiles[next]->geometry().top() < below); ++next)
            stops.append({ slot, tiles[next]->rdv().id });
    }
    const auto here = std::find_if(stops.cbegin(), stops.cend(), [this](const Stop& stop) {
        return m_rdv ? stop.rdv == m_rdv : !stop.rdv && stop.slot == *m_grid->m_focusedSlot;
    });
    // An appointment that is no longer shown has no stop; the walk then counts from the first
    // slot.
    const qsizetype index = here == stops.cend() ? 0 : here - stops.cbegin();
    // The walk halts at both ends instead of wrapping round. There is at least one stop, since
    // keyPressed() turns away a grid without periods.
    const Stop& chosen = stops[std::clamp<qsizetype>(index + direction, 0, stops.size() - 1)];
    m_grid->m_focusedSlot = chosen.slot;
    m_rdv = chosen.rdv;
    _showFocused();
}

void GridKeyboard::_showFocused()
{
    if (RdvTile* tile = focusedTile()) {
        m_grid->update();
        m_grid->_bringIntoView(tile->geometry());
        return;
    }
    m_grid->_focusSlot(*m_grid->m_focusedSlot);
}

void GridKeyboard::_open()
{
    if (RdvTile* tile = _target()) {
        tile->open();
        return;
    }
    m_grid->_openSlot(*m_grid->m_focusedSlot);
}

void GridKeyboard::showMenu()
{
    RdvTile* tile = _target();
    if (!tile)
        return;
    // When the target was found through the slot, the keyboard moves onto its tile, so the mark
    // shows whose menu is open.
    m_rdv = tile->rdv().id;
    m_grid->update();
    tile->showMenu(m_grid->mapToGlobal(tile->geometry().topLeft() + QPoint(8, 8)));
}

RdvTile* GridKeyboard::_changeableTarget()
{
    RdvTile* tile = _target();
    if (!tile)
        return nullptr;
    // The keyboard stays with the appointment wherever the reload shows it.
    m_rdv = tile->rdv().id;
    if (const std::optional<QString> why = tile->whyFixed()) {
        Helper::showToaster(ToasterColor::orange, *why);
        return nullptr;
    }
    return tile;
}

void GridKeyboard::_move(int minutes, int days)
{
    RdvTile* tile = _changeableTarget();
    if (!tile)
        return;
    const QString format = QStringLiteral("yyyy-MM-dd");
    const QString day = m_grid->m_inputs.dayTemplate.day;
    // A move within the day passes the day's text on untouched. Otherwise its first ten characters
    // are read as a date, so 2024-03-31 plus one day becomes 2024-04-01.
    const QString date
        = days == 0 ? day : QDate::fromString(day.left(10), format).addDays(days).toString(format);
    RdvPositionSave::move(m_grid->m_container, tile->rdv(), date,
        Helper::timeToMinutes(tile->rdv().startTime) + minutes);
}

void GridKeyboard::_resize(int minutes)
{
    RdvTile* tile = _changeableTarget();
    if (!tile)
        return;
    // The steps of a resize by the pointer, by the pixels of `minutes`.
    tile->startResize();
    // The sign gives the direction: at 2 pixels a minute, a step of 15 moves the end by 30 pixels,
    // or by -30 for Alt+Shift+Up.
    tile->moveResize(minutes * m_grid->m_inputs.window.pixelsPerMinute());
    tile->finishResize();
}

void GridKeyboard::paintMark(QPainter& painter) const
{
    const RdvTile* tile = focusedTile();
    if (!tile)
        return;
    // A pen 2 wide reaches 1 pixel to each side of its line, so the inset of 1 keeps the dark ring
    // inside the tile. The further 2 put the light ring right against it.
    const QRectF place = QRectF(tile->geometry()).adjusted(1, 1, -1, -1);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawRect(place);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawRect(place.adjusted(2, 2, -2, -2));
    painter.restore();
}
