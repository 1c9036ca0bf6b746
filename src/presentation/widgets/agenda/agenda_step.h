#pragma once

class AppContainer;
class QString;

// Moves the agenda by what its view shows: a week in the week view, a day in the day and room
// views. The selected and the focused day move together, and the agenda loads what they show.
namespace AgendaStep {

// The days one step covers in `viewMode` ("day", "week" or "room").
int daysPerStep(const QString& viewMode);
// Moves one step forward (`direction` 1) or back (-1).
void step(AppContainer* container, int direction);

} // namespace AgendaStep
