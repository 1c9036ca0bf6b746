#pragma once

#include "data/models/agenda_rdvs_response.h"
#include "data/models/json.h"
#include "data/models/rdv.h"
#include "data/models/reference_data.h"
#include "presentation/widgets/agenda/rdv_creation_dialog/rdv_form_state.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

// The rules of the appointment dialog, from the reference data and the inputs to the form, and
// from the form to the appointment it saves.
namespace RdvFormRules {

// The duration step of `date`: the "period_time" of the day type of that day's template in
// `reply`, else `granularity`; a step below 1 becomes 15.
int step(const std::optional<AgendaRdvsResponse>& reply, const QDate& date, int granularity);

// A new appointment at `start`: the default bookable site with `roomName` or its first bookable
// room, the "unconfirmed" status, and the professional whose contact id is `professionalId`.
RdvFormState createState(const ReferenceData& reference, const QDateTime& start,
    const QString& roomName, std::optional<int> professionalId, int step);
// The form of appointment `rdv`; its clients are provisional (names from the rows).
RdvFormState editState(const ReferenceData& reference, const Rdv& rdv, int step);

// The dropdowns' entries: distinct names in the order of the reference lists.
QStringList siteNames(const ReferenceData& reference);
QStringList roomNames(const ReferenceData& reference);
QStringList statusNames(const ReferenceData& reference);
QStringList typeNames(const ReferenceData& reference);
QStringList professionalNames(const ReferenceData& reference);
QStringList productNames(const ReferenceData& reference);
QStringList priorities();

// Adds the first professional named `name` unless a professional with that login is there.
QList<User> withProfessional(
    const QList<User>& chosen, const ReferenceData& reference, const QString& name);

// At least one client, one professional and a site that is not empty.
bool isValid(const RdvFormState& state);
// Start plus duration, hours and minutes only (it wraps past midnight).
QTime endTime(const RdvFormState& state);

// The participant rows to send. With stored rows, a client or professional without a live row of
// its kind gets a new row, a live row whose person is no longer chosen is marked deleted, and new
// rows marked deleted are dropped; a deleted row is never brought back. Without stored rows, one
// row per client and then per professional.
QList<RdvContact> participantRows(
    const RdvFormState& state, int rdvId, int tenant, const QDateTime& now);

// The whole appointment to save. An edited appointment keeps its id, deletion flag, creation
// date, bill link, mail flag and password.
Rdv buildRdv(const RdvFormState& state, const std::optional<Rdv>& edited,
    const ReferenceData& reference, int tenant, int userId, const QDateTime& now);

// The appointment as an attempt of a save stored it: its id and its participant rows with the
// ids the server gave them.
struct StoredRdv
{
    int id = 0;
    QList<RdvContact> participants;
};
// Reads it from the row that the server answered; none when that row has no id or does not read
// as an appointment.
std::optional<StoredRdv> storedRdv(const Json& answered);
// buildRdv for the next attempt of a save that an earlier attempt stored: the appointment takes
// the stored id (`stored`, else `storedId`) when it has none of its own, and its participants are
// the stored rows (a participant still chosen keeps its row, one no longer chosen has it marked
// deleted), so that the attempt updates what was stored rather than storing it again.
Rdv boundRdv(RdvFormState state, const std::optional<Rdv>& edited,
    const std::optional<StoredRdv>& stored, std::optional<int> storedId,
    const ReferenceData& reference, int tenant, int userId, const QDateTime& now);

} // namespace RdvFormRules
