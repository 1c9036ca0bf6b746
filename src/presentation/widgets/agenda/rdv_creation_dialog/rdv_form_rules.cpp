/*
 * Turns reference data or an existing appointment into the state of a form, and that state back
 * into the appointment to send. createState or editState fills an RdvFormState, the name lists
 * feed its choices, and isValid, endTime and withProfessional work on what it holds. buildRdv then
 * looks the chosen names up again to find their ids and calls participantRows for the
 * participants, while boundRdv wraps it for a repeated attempt, using what storedRdv read from an
 * earlier answer. Nothing is kept between calls: each function works from its arguments alone. An
 * id of 0 stands throughout for a record that is not stored yet.
 */
#include "presentation/widgets/agenda/rdv_creation_dialog/rdv_form_rules.h"

#include <nlohmann/json.hpp>

#include <QSet>

#include <exception>

namespace RdvFormRules {
namespace {

const QString clientKind = QStringLiteral("client");
// The spelling is part of the data: editState and participantRows compare rows with this exact
// text, so respelling it would stop rows that carry it from being recognised.
const QString professionalKind = QStringLiteral("professionnal");

// A missing flag counts as not deleted, and so does any value other than 1.
bool deleted(const std::optional<int>& isDeleted)
{
    return isDeleted.value_or(0) == 1;
}

// `names` without repeats or empty names, in order.
QStringList distinct(const QStringList& names)
{
    QStringList out;
    for (const QString& name : names) {
        if (!name.isEmpty() && !out.contains(name))
            out.append(name);
    }
    return out;
}

bool isRdvEntry(const NamedReferenceItem& item)
{
    return !deleted(item.isDeleted) && item.resource == QLatin1String("rdv");
}

std::optional<QString> nonEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// Searches by contact id, not by user id, because appointments and participant rows refer to
// professionals by contact. Deleted users are found too, so an old appointment can still show its
// professional.
std::optional<User> userWithContact(const ReferenceData& reference, int contactId)
{
    for (const User& user : reference.lstUsers) {
        if (user.idContact == contactId)
            return user;
    }
    return std::nullopt;
}

// A participant row holds one name only, so the whole of it goes into the first name and the last
// name is set to empty. Phone, email and address stay unset.
Contact provisionalClient(int id, const QString& name, int tenant)
{
    Contact client;
    client.id = id;
    client.idClient = tenant;
    client.firstname = name;
    client.lastname = QString();
    return client;
}

// The row id 0 marks a participant that is not stored yet; participantRows relies on it to tell
// new rows from stored ones.
RdvContact newRow(const QString& kind, int contactId, const QString& name,
    const RdvFormState& state, int rdvId, int tenant, const QDateTime& now)
{
    RdvContact row;
    row.id = 0;
    row.idClient = tenant;
    row.idRdv = rdvId;
    row.idStatus = 0;
    row.idContact = contactId;
    row.idList = 0;
    row.typeContact = kind;
    row.contactName = name;
    row.sitePosition = state.site.value_or(QString());
    row.isAnonyme = 0;
    row.isCancelled = 0;
    row.isDeleted = 0;
    row.createDate = now;
    row.updateDate = now;
    return row;
}

// Both ids are optional, so a missing contact id matches a live row of that kind whose contact id
// is missing as well.
bool hasLiveRow(const QList<RdvContact>& rows, const QString& kind, std::optional<int> contactId)
{
    for (const RdvContact& row : rows) {
        if (row.typeContact == kind && !deleted(row.isDeleted) && row.idContact == contactId)
            return true;
    }
    return false;
}

QTime readStart(const Rdv& rdv)
{
    // Keeps hours and minutes only: "09:30:00" is read as "09:30".
    const QString time = rdv.startTime.left(5);
    const QDateTime read = QDateTime::fromString(
        rdv.dateRdv.left(10) + QLatin1Char(' ') + time, QStringLiteral("yyyy-MM-dd HH:mm"));
    // When the date part cannot be read, the time is parsed alone, so a bad date does not lose the
    // start.
    return read.isValid() ? read.time() : QTime::fromString(time, QStringLiteral("HH:mm"));
}

template<typename T>
std::optional<T> byName(const QList<T>& items, const std::optional<QString>& name)
{
    if (!name)
        return std::nullopt;
    for (const T& item : items) {
        if (item.name == *name)
            return item;
    }
    return std::nullopt;
}

} // namespace

// The duration step in minutes for `date`: the period of that day's type when there is one, else
// `granularity`. With a granularity of 20, a day type of 30 gives 30.
int step(const std::optional<AgendaRdvsResponse>& reply, const QDate& date, int granularity)
{
    int found = granularity;
    if (reply) {
        const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
        for (const DayTemplate& candidate : reply->lstDayTemplate) {
            if (candidate.day != day)
                continue;
            if (candidate.dayType && candidate.dayType->periodTime)
                found = *candidate.dayType->periodTime;
            // Only the first template of the day counts, even when it has no day type or period.
            break;
        }
    }
    // A period below 1 gives 15 and does not go back to the granularity: a day type of 0 with a
    // granularity of 20 still gives 15.
    return found < 1 ? 15 : found;
}

// The form of a new appointment, lasting one step. `professionalId` is a contact id, and it is
// ignored when it matches no user or one who is not a professional.
RdvFormState createState(const ReferenceData& reference, const QDateTime& start,
    const QString& roomName, std::optional<int> professionalId, int step)
{
    RdvFormState state;
    state.date = start.date();
    // Drops seconds and milliseconds, so the start is a whole minute.
    state.start = QTime(start.time().hour(), start.time().minute());
    state.step = step;
    state.duration = step;
    std::optional<Site> site;
    for (const Site& candidate : reference.lstSites) {
        if (deleted(candidate.isDeleted) || !candidate.isRdv)
            continue;
        // The first usable site is a fallback; the loop goes on because a later one marked as
        // default replaces it.
        if (!site)
            site = candidate;
        if (candidate.isDefault == 1) {
            site = candidate;
            break;
        }
    }
    // Without a usable site the room stays unset too, even when `roomName` was given. A given room
    // is taken as it is, without looking for it among the site's rooms.
    if (site) {
        state.site = site->name.value_or(QString());
        if (!roomName.isEmpty()) {
            state.room = roomName;
        } else {
            for (const Local& room : site->lstLocals) {
                if (room.isRdv == 1 && !deleted(room.isDeleted)) {
                    state.room = room.name.value_or(QString());
                    break;
                }
            }
        }
    }
    for (const Status& status : reference.lstStatus) {
        if (status.resource == QLatin1String("rdv")
            && status.alias == QLatin1String("unconfirmed")) {
            state.status = status.name;
            break;
        }
    }
    if (professionalId) {
        const std::optional<User> user = userWithContact(reference, *professionalId);
        if (user && user->isProfessional())
            state.professionals.append(*user);
    }
    return state;
}

// The form of an existing appointment. Clients and professionals come from its live participant
// rows first, and from the appointment's own customer and professional fields when the rows yield
// none.
RdvFormState editState(const ReferenceData& reference, const Rdv& rdv, int step)
{
    RdvFormState state;
    state.step = step;
    state.date = QDate::fromString(rdv.dateRdv.left(10), QStringLiteral("yyyy-MM-dd"));
    state.start = readStart(rdv);
    state.duration = rdv.time;
    state.reason = rdv.reason.value_or(QString());
    state.note = rdv.note.value_or(QString());
    for (const Site& site : reference.lstSites) {
        // The check on rdv.idSite is needed because two missing ids compare equal: without it, an
        // appointment with no site would take the first site that has no id.
        if (rdv.idSite && site.id == rdv.idSite) {
            state.site = site.name;
            break;
        }
    }
    state.room = rdv.local;
    // "S/O" is read as no status, so the form opens with none chosen.
    if (rdv.statusRdv != QLatin1String("S/O"))
        state.status = nonEmpty(rdv.statusRdv);
    state.type = nonEmpty(rdv.typeRdv);
    state.priority = rdv.priority.value_or(QStringLiteral("Normal"));
    state.product = nonEmpty(rdv.itemName);
    state.urgent = rdv.urgency.value_or(false);
    state.confidential = rdv.isConfidential == 1;
    // All rows are kept, deleted ones included, because participantRows later compares them with
    // the people chosen in the form.
    state.rows = rdv.lstRdvContacts.value_or(QList<RdvContact>());
    for (const RdvContact& row : state.rows) {
        if (deleted(row.isDeleted) || !row.idContact)
            continue;
        if (row.typeContact == clientKind) {
            state.clients.append(provisionalClient(
                *row.idContact, row.contactName.value_or(QString()), rdv.idClient));
        } else if (row.typeContact == professionalKind) {
            if (const std::optional<User> user = userWithContact(reference, *row.idContact))
                state.professionals.append(*user);
        }
    }
    // An id of 0 means no customer here, just as a missing one does.
    if (state.clients.isEmpty() && rdv.idCustomer.value_or(0) > 0)
        state.clients.append(provisionalClient(*rdv.idCustomer, rdv.customerName, rdv.idClient));
    if (state.professionals.isEmpty() && rdv.idProf.value_or(0) > 0) {
        std::optional<User> user = userWithContact(reference, *rdv.idProf);
        // The professional is not among the known users, so a minimal one is made from the
        // appointment. Its contact id and key are what buildRdv and participantRows read, so
        // saving keeps the same professional.
        if (!user) {
            user = User();
            user->id = rdv.idProf;
            user->idContact = rdv.idProf;
            user->key = rdv.profName;
        }
        state.professionals.append(*user);
    }
    return state;
}

QStringList siteNames(const ReferenceData& reference)
{
    QStringList names;
    for (const Site& site : reference.lstSites) {
        if (!deleted(site.isDeleted))
            names.append(site.name.value_or(QString()));
    }
    return distinct(names);
}

QStringList roomNames(const ReferenceData& reference)
{
    QStringList names;
    // Lists the rooms of the whole reference data, not just those of the chosen site.
    for (const Local& room : reference.lstLocals) {
        if (!deleted(room.isDeleted))
            names.append(room.name.value_or(QString()));
    }
    return distinct(names);
}

QStringList statusNames(const ReferenceData& reference)
{
    QStringList names;
    for (const Status& status : reference.lstStatus) {
        if (isRdvEntry(status))
            names.append(status.name.value_or(QString()));
    }
    return distinct(names);
}

QStringList typeNames(const ReferenceData& reference)
{
    QStringList names;
    for (const Type& type : reference.lstTypes) {
        if (isRdvEntry(type))
            names.append(type.nameFr.value_or(QString()));
    }
    return distinct(names);
}

QStringList professionalNames(const ReferenceData& reference)
{
    QStringList names;
    for (const User& user : reference.lstUsers) {
        if (user.isProfessional() && !deleted(user.isDeleted))
            names.append(user.key);
    }
    return distinct(names);
}

QStringList productNames(const ReferenceData& reference)
{
    QStringList names;
    for (const Item& product : reference.lstPublicProducts)
        names.append(product.name.value_or(QString()));
    return distinct(names);
}

QStringList priorities()
{
    return { QStringLiteral("Normal"), QStringLiteral("Haute"), QStringLiteral("Basse") };
}

// Adds the first user whose key is `name`. The list comes back unchanged when that key is already
// chosen or no user has it.
QList<User> withProfessional(
    const QList<User>& chosen, const ReferenceData& reference, const QString& name)
{
    for (const User& user : chosen) {
        if (user.key == name)
            return chosen;
    }
    QList<User> out = chosen;
    for (const User& user : reference.lstUsers) {
        if (user.key == name) {
            out.append(user);
            break;
        }
    }
    return out;
}

// A form needs at least one client, one professional and a non-empty site; the other fields are
// not checked here.
bool isValid(const RdvFormState& state)
{
    return !state.clients.isEmpty() && !state.professionals.isEmpty() && state.site
        && !state.site->isEmpty();
}

// The time wraps at midnight: a start of 23:45 with a duration of 30 ends at 00:15.
QTime endTime(const RdvFormState& state)
{
    const QTime end = state.start.addSecs(static_cast<qint64>(state.duration) * 60);
    return QTime(end.hour(), end.minute());
}

// The rows to send so that the participants match the form. Stored rows keep their ids, added
// people get a row with id 0, and removed people keep their row with the deleted flag set. For
// example, if row 11 holds client 5 and the form now holds client 8, the result is row 11 marked
// deleted and a new row for client 8.
QList<RdvContact> participantRows(
    const RdvFormState& state, int rdvId, int tenant, const QDateTime& now)
{
    QList<RdvContact> rows;
    // With no earlier rows there is nothing to compare, so each chosen person simply gets a new
    // row.
    if (state.rows.isEmpty()) {
        for (const Contact& client : state.clients)
            rows.append(newRow(clientKind, client.id.value_or(0), client.getFullname(), state,
                rdvId, tenant, now));
        for (const User& user : state.professionals)
            rows.append(newRow(
                professionalKind, user.idContact.value_or(0), user.key, state, rdvId, tenant, now));
        return rows;
    }
    rows = state.rows;
    QSet<int> clientIds;
    for (const Contact& client : state.clients) {
        clientIds.insert(client.id.value_or(0));
        // Only a live row counts: someone removed earlier and chosen again gets a new row beside
        // the deleted one.
        if (!hasLiveRow(rows, clientKind, client.id))
            rows.append(newRow(clientKind, client.id.value_or(0), client.getFullname(), state,
                rdvId, tenant, now));
    }
    QSet<int> professionalIds;
    for (const User& user : state.professionals) {
        professionalIds.insert(user.idContact.value_or(0));
        if (!hasLiveRow(rows, professionalKind, user.idContact))
            rows.append(newRow(
                professionalKind, user.idContact.value_or(0), user.key, state, rdvId, tenant, now));
    }
    // Runs after the additions, whose ids are already in the sets, so new rows survive. Rows of
    // any other kind are left as they are.
    for (RdvContact& row : rows) {
        if (deleted(row.isDeleted))
            continue;
        const int contactId = row.idContact.value_or(0);
        if ((row.typeContact == clientKind && !clientIds.contains(contactId))
            || (row.typeContact == professionalKind && !professionalIds.contains(contactId)))
            row.isDeleted = 1;
    }
    QList<RdvContact> sent;
    for (const RdvContact& row : rows) {
        // A row that is both deleted and without an id was never stored, so there is nothing to
        // delete and it is left out.
        if (!(row.id.value_or(0) == 0 && deleted(row.isDeleted)))
            sent.append(row);
    }
    return sent;
}

// Builds the whole appointment from an empty one, so whatever must survive an edit has to be
// copied from `edited` explicitly.
Rdv buildRdv(const RdvFormState& state, const std::optional<Rdv>& edited,
    const ReferenceData& reference, int tenant, int userId, const QDateTime& now)
{
    // Cuts the time to a whole second, 10:15:30.482 becoming 10:15:30.000; the appointment and its
    // new participant rows share this value.
    const QDateTime second = now.addMSecs(-now.time().msec());
    // An edited appointment without an id is treated as new: it gets a fresh creation date and
    // none of the values carried over below.
    const int id = edited ? edited->id.value_or(0) : 0;
    Rdv rdv;
    rdv.id = id;
    rdv.idClient = tenant;
    rdv.isDeleted = edited ? edited->isDeleted.value_or(0) : 0;
    rdv.createDate = id != 0 && edited && edited->createDate ? *edited->createDate : second;
    rdv.updateDate = second;
    rdv.useridCreate = userId;

    // The form holds names, so the id is looked up by name; a name that is not found gives 0.
    const std::optional<Site> site = byName(reference.lstSites, state.site);
    rdv.idSite = site ? site->id.value_or(0) : 0;
    std::optional<Type> type;
    for (const Type& candidate : reference.lstTypes) {
        // Deleted types and those of another resource are passed over, since they could bear the
        // same name.
        if (state.type && candidate.nameFr == *state.type && isRdvEntry(candidate)) {
            type = candidate;
            break;
        }
    }
    rdv.idType = type ? type->id.value_or(0) : 0;
    rdv.statusRdv = state.status.value_or(QString());
    rdv.typeRdv = state.type.value_or(QString());
    rdv.startTime = state.start.toString(QStringLiteral("HH:mm"));
    rdv.endTime = endTime(state).toString(QStringLiteral("HH:mm"));
    rdv.time = state.duration;
    rdv.dateRdv = state.date.toString(QStringLiteral("yyyy-MM-dd"));
    rdv.reason = state.reason.trimmed();
    rdv.note = state.note.trimmed();
    // White is used unless a type was found with an id of at least 1 and a non-empty colour.
    rdv.color = type && type->id.value_or(0) >= 1 && type->color && !type->color->isEmpty()
        ? *type->color
        : QStringLiteral("#FFFFFF");
    rdv.urgency = state.urgent;
    rdv.priority = state.priority;
    rdv.isConfidential = state.confidential ? 1 : 0;
    rdv.local
        = state.room ? std::optional<QString>(state.room->trimmed()) : std::optional<QString>();
    rdv.site = state.site.value_or(QString()).trimmed();

    // The appointment's own fields describe one professional and one client, the first of each
    // list, so the order of the lists matters. The others appear only in the participant rows.
    const User* professional
        = state.professionals.isEmpty() ? nullptr : &state.professionals.first();
    rdv.profName = professional ? professional->key : QString();
    rdv.idProf = professional ? professional->idContact.value_or(0) : 0;
    const Contact* client = state.clients.isEmpty() ? nullptr : &state.clients.first();
    rdv.key = client ? client->phone : std::optional<QString>();
    rdv.value = client ? client->email : std::optional<QString>();
    rdv.customerName = client ? client->getFullname() : QString();
    rdv.idCustomer = client ? client->id.value_or(0) : 0;
    // Trimming removes the joining space when the street or the city is missing.
    rdv.customerAddress = client
        ? (client->street.value_or(QString()) + QLatin1Char(' ') + client->city.value_or(QString()))
              .trimmed()
        : QString();
    rdv.customerDdn = client ? client->ddn.value_or(QString()) : QString();

    const std::optional<Item> product = byName(reference.lstPublicProducts, state.product);
    rdv.idItem = product ? product->id.value_or(0) : 0;
    rdv.itemName = state.product.value_or(QString());
    rdv.idBill = edited && id != 0 ? edited->idBill.value_or(0) : 0;
    // The form does not show these values, so they are copied from the edited appointment;
    // otherwise saving would send them unset.
    if (edited && id != 0) {
        rdv.billName = edited->billName;
        rdv.mailSent = edited->mailSent;
        rdv.password = edited->password;
    }
    rdv.lstRdvContacts = participantRows(state, id, tenant, second);
    return rdv;
}

// Reads the id and participants out of a server answer. An answer that cannot be parsed, or has no
// positive id, gives none instead of throwing.
std::optional<StoredRdv> storedRdv(const Json& answered)
{
    try {
        const Rdv rdv = Rdv::fromJson(answered);
        if (rdv.id.value_or(0) <= 0)
            return std::nullopt;
        return StoredRdv { *rdv.id, rdv.lstRdvContacts.value_or(QList<RdvContact>()) };
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Builds the appointment for one attempt, tied to what an earlier attempt stored. If that attempt
// stored a new appointment as 42, this one is sent with id 42 and updates it instead of creating a
// second.
Rdv boundRdv(RdvFormState state, const std::optional<Rdv>& edited,
    const std::optional<StoredRdv>& stored, std::optional<int> storedId,
    const ReferenceData& reference, int tenant, int userId, const QDateTime& now)
{
    // The stored rows carry their ids, so participantRows matches the form against them and does
    // not add the same people again. `state` is a copy, so the caller's form keeps its own rows.
    if (stored)
        state.rows = stored->participants;
    Rdv rdv = buildRdv(state, edited, reference, tenant, userId, now);
    // What was read from an answer takes precedence over `storedId`, which serves when only the id
    // is known.
    const std::optional<int> id = stored ? std::optional<int>(stored->id) : storedId;
    // An edited appointment already has its id and keeps it.
    if (rdv.id.value_or(0) == 0 && id)
        rdv.id = id;
    return rdv;
}

} // namespace RdvFormRules
