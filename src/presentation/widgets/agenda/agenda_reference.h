#pragma once

#include "data/models/local.h"
#include "data/models/user.h"

#include <QList>

class AppContainer;

// What the agenda views show of the reference data that the container holds: none while the
// bundle has not loaded.
namespace AgendaReference {

// The professionals that get a column, in the order of the bundle.
QList<User> activeProfessionals(AppContainer* container);
// The day view's choice of professionals: those that get a column, then "Tous"; none while there
// is no such professional.
QList<User> dayProfessionals(AppContainer* container);
// The rooms that can be booked, in the order of the bundle.
QList<Local> bookableRooms(AppContainer* container);

} // namespace AgendaReference
