#pragma once

#include "json_reading.h"

#include <string>

namespace testserver {

// The times of day that agenda rows carry, from which the program builds a day's slots: a day
// type's and an agenda day's opening and closing times ("key", "value" of "agenda.day" and
// "agenda.day_template"), a period's and an appointment's start and end ("start_time",
// "end_time" of "agenda.periode" and "agenda.rdv"). Each is "HH:mm" from "00:00" to "24:00";
// periods and appointments may add seconds ("HH:mm:ss"). Absent, null or empty leaves it unset.
// A day type ("agenda.day") that carries both times starts before it ends.
// Throws RequestError (400) for a row of `table` that carries any other time; rows of other
// tables pass.
void checkAgendaTimes(const std::string& table, const Json& row);

} // namespace testserver
