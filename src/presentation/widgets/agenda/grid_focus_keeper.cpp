/*
 * Carries the keyboard focus over a rebuild: note() runs while the old grids exist, giveBack()
 * once the new ones do. The place is kept as plain values, not as a grid pointer, because the old
 * grids may be deleted in between.
 */
#include "presentation/widgets/agenda/grid_focus_keeper.h"

#include "presentation/widgets/agenda/rdv_tile.h"
#include "presentation/widgets/agenda/rendez_vous_grid.h"

#include <algorithm>

namespace {

bool shows(const RendezVousGrid* grid, int rdvId)
{
    const QList<RdvTile*> tiles = grid->tiles();
    return std::any_of(tiles.begin(), tiles.end(),
        [rdvId](const RdvTile* tile) { return tile->rdv().id == rdvId; });
}

} // namespace

void GridFocusKeeper::note(const QList<RendezVousGrid*>& grids)
{
    // Keeps the earlier place, so the focus outlasts a build that showed no grids.
    if (grids.isEmpty())
        return;
    m_place.reset();
    for (qsizetype i = 0; i < grids.size(); ++i) {
        RendezVousGrid* grid = grids[i];
        if (grid->window()->focusWidget() != grid)
            continue;
        const RendezVousGridInputs& inputs = grid->inputs();
        m_place = Place { inputs.dayTemplate.day, inputs.roomName, inputs.profId, i,
            grid->focusedSlot(), grid->focusedRdv() };
        return;
    }
}

void GridFocusKeeper::giveBack(const QList<RendezVousGrid*>& grids)
{
    if (!m_place || grids.isEmpty())
        return;
    // Emptied as it is read, so one noted place is given back once.
    const Place place = *std::exchange(m_place, std::nullopt);
    const auto sameColumn = [&place](const RendezVousGrid* grid) {
        const RendezVousGridInputs& inputs = grid->inputs();
        return inputs.dayTemplate.day == place.day && inputs.roomName == place.room
            && inputs.profId == place.profId;
    };
    auto found = grids.end();
    // The appointment comes before the column, as it may now be in another one.
    if (place.rdvId) {
        found = std::find_if(grids.begin(), grids.end(),
            [&place](const RendezVousGrid* grid) { return shows(grid, *place.rdvId); });
    }
    if (found == grids.end())
        found = std::find_if(grids.begin(), grids.end(), sameColumn);
    // The last resort is the old position, cut to the list: index 4 among 3 grids gives index 2.
    RendezVousGrid* grid
        = found != grids.end() ? *found : grids[std::min(place.index, grids.size() - 1)];
    grid->takeKeyboard(place.slot, place.rdvId);
}
