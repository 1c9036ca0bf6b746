#pragma once

#include <QtGlobal>

#include <optional>

class QKeyEvent;
class QPainter;
class RdvTile;
class RendezVousGrid;

// The keyboard on a time grid. Up and Down walk the slots and the appointments' tiles from top
// to bottom (a tile comes right after the slot where it begins), Left and Right go to the grid
// beside. Enter opens the focused appointment, or the one lying over the focused slot, else a new
// one on the slot; the menu key and Shift+F10 open that appointment's menu. Alt+Up and Alt+Down
// move it by the grid's step, Alt+Shift+Up and Alt+Shift+Down move its end, Alt+Left and
// Alt+Right move it a day: each is checked and saved as the pointer's drag or resize is.
// PageUp and PageDown show the previous or next week (day in the day and room views).
class GridKeyboard
{
public:
    explicit GridKeyboard(RendezVousGrid* grid);

    // The appointment whose tile has the keyboard; none while a bare slot has it.
    std::optional<int> focusedRdv() const { return m_rdv; }
    // Gives the keyboard to the tile of `id` (none: to the focused slot); a tile the grid does
    // not show leaves the slot with it.
    void focusRdv(std::optional<int> id);
    RdvTile* focusedTile() const;
    // The topmost tile lying over the middle of `slot`; none over a free slot.
    RdvTile* tileOver(qsizetype slot) const;

    // Handles a key pressed on the grid; false for a key that is not the grid's.
    bool keyPressed(const QKeyEvent& event);
    // The focused appointment's menu under its tile's top left corner.
    void showMenu();
    // The focused tile's mark: a dark ring and a light one inside it, so that one of them stands
    // out from the tile and from the slots around it whatever their colours.
    void paintMark(QPainter& painter) const;

private:
    // The tile that the keys act on: the focused one, else the one over the focused slot.
    RdvTile* _target() const;
    // The target, followed through reloads, when it may be moved or resized; none (and the
    // user told why) when it is fixed.
    RdvTile* _changeableTarget();
    void _walk(int direction);
    void _open();
    void _move(int minutes, int days);
    void _resize(int minutes);
    void _showFocused();

    RendezVousGrid* m_grid;
    std::optional<int> m_rdv;
};
