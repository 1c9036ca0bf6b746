#pragma once

class AppContainer;
class QString;
class Rdv;

// Saves an appointment's new place on the agenda, the one way that a drop and the keyboard do: an
// amber notice when its times would leave the day, else the save of the appointment state, which
// checks the move against the loaded agenda and reloads it.
namespace RdvPositionSave {

// `rdv` moved to `date` ("yyyy-MM-dd") at `start` minutes since midnight, keeping its length.
void move(AppContainer* container, const Rdv& rdv, const QString& date, int start);

} // namespace RdvPositionSave
