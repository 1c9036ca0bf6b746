/*
 * Edits a copy of the map and publishes it whole through setState(), so the held map is not
 * changed in place.
 */
#include "data/providers/resize_delta_manager.h"

void ResizeDeltaManager::updateDelta(int id, double delta)
{
    QMap<int, double> next = state();
    next.insert(id, delta);
    setState(std::move(next));
}

void ResizeDeltaManager::clearDelta(int id)
{
    if (!state().contains(id))
        return;
    QMap<int, double> next = state();
    next.remove(id);
    setState(std::move(next));
}
