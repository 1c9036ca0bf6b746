#pragma once

#include <QList>
#include <QString>

#include <optional>

class RendezVousGrid;

// Keeps the keyboard's place while an agenda view builds its grids anew (the reload after a
// save, another week): the new grid that shows the appointment whose tile had the keyboard
// takes it back, else the grid of the same day and room, else the one at the same place, on the
// same slot. It acts only when one of the old grids had the keyboard of its window, also while
// a dialog of that window was open, so that closing the dialog brings the keyboard back there.
class GridFocusKeeper
{
public:
    // Notes which of the `grids` about to go has the keyboard. An empty list (the view waits
    // for its days) keeps what was noted before.
    void note(const QList<RendezVousGrid*>& grids);
    // Gives the keyboard to one of the new `grids` as noted, once.
    void giveBack(const QList<RendezVousGrid*>& grids);

private:
    struct Place
    {
        QString day;
        QString room;
        std::optional<int> profId;
        qsizetype index = 0;
        std::optional<qsizetype> slot;
        std::optional<int> rdvId;
    };

    std::optional<Place> m_place;
};
