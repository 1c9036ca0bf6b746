/*
 * Computes what the agenda's views show and what a saved day holds, from values passed in and
 * without touching widgets or providers. The template choosers prefer the held day and fall back
 * on the reply, the saving functions share one stamping step, and the column functions merge a
 * reply into days and divide the window's width. An unset id or deleted flag is read as 0, that
 * is, as a new day or a record not deleted.
 */
#include "presentation/widgets/agenda/agenda_view_rules.h"

#include <QLocale>
#include <QSet>

#include <algorithm>

namespace AgendaViewRules {

namespace {

std::optional<DayTemplate> replyDay(
    const QString& focusedDay, const std::optional<AgendaRdvsResponse>& reply)
{
    if (!reply)
        return std::nullopt;
    for (const DayTemplate& day : reply->lstDayTemplate) {
        if (day.day == focusedDay)
            return day;
    }
    return std::nullopt;
}

// Shared by saving and retyping. A day without an id is new and gets its creation date here; a
// stored one keeps its own, while the message, the update date and the author are replaced each
// time.
DayTemplate stamped(DayTemplate day, const QString& message, const DayStamp& stamp)
{
    if (day.id.value_or(0) == 0)
        day.createDate = stamp.now;
    if (day.idClient == 0)
        day.idClient = stamp.tenant;
    day.useridCreate = stamp.userId;
    day.dayMessage = message;
    // A stored day stays its professional's, even saved while the agenda shows every
    // professional ("Tous", contact 0); a new one is filed under the professional followed.
    if (day.id.value_or(0) == 0 || day.idContact == 0)
        day.idContact = stamp.professional;
    day.updateDate = stamp.now;
    day.author = stamp.login;
    return day;
}

} // namespace

DayTemplate headerTemplate(const QString& focusedDay, const DayTemplate& held,
    const std::optional<AgendaRdvsResponse>& reply)
{
    if (held.day == focusedDay)
        return held;
    // When the reply is missing or has no template of the focused day, the held one is returned
    // although its date differs, so the caller always gets a template.
    return replyDay(focusedDay, reply).value_or(held);
}

DayTemplate messageTemplate(const QString& focusedDay, const DayTemplate& held,
    const std::optional<AgendaRdvsResponse>& reply)
{
    if (held.day == focusedDay)
        return held;
    // A single template is taken without comparing its date with the focused day.
    if (reply && reply->lstDayTemplate.size() == 1)
        return reply->lstDayTemplate.first();
    return replyDay(focusedDay, reply).value_or(held);
}

QString messageLabel(const DayTemplate& day, bool dayView)
{
    // With an author but an empty message, the day view still names the author, while the week
    // header says that there is no message.
    const bool labelled = !day.author.isEmpty() && (dayView || !day.dayMessage.isEmpty());
    return labelled ? QStringLiteral("Message du Jour (auteur: ") + day.author + QLatin1Char(')')
                    : QStringLiteral("Aucun message pour la journée");
}

QString notSavedMark()
{
    return QStringLiteral(" — non enregistré");
}

DayTemplate savedDay(
    DayTemplate day, const QString& dayText, const QString& message, const DayStamp& stamp)
{
    day = stamped(std::move(day), message, stamp);
    // The date is set last and from the argument, so a template held for another day is saved
    // under `dayText`.
    day.day = dayText;
    return day;
}

DayTemplate retypedDay(
    DayTemplate day, const DayType& type, const QString& message, const DayStamp& stamp)
{
    day.dayType = type;
    // The type's fields are copied into the day beside the type itself, so they must change
    // together. The day's own date is left as it is.
    day.idDay = type.id.value_or(0);
    day.color = type.color;
    day.key = type.key;
    day.value = type.value;
    return stamped(std::move(day), message, stamp);
}

QList<User> headerProfessionals(const QList<User>& users, const User& tous)
{
    QList<User> made;
    for (const User& user : users) {
        if (user.isProfessional())
            made.append(user);
    }
    made.append(tous);
    return made;
}

std::optional<User> headerChoice(
    const QList<User>& users, int selected, const QString& professionalName, const User& tous)
{
    // Deleted professionals match here, so an agenda already set on one keeps showing that name;
    // only the last fallback leaves them out.
    for (const User& user : users) {
        if (user.isProfessional() && user.idContact == selected)
            return user;
    }
    // 0 is every professional's agenda: the list shows "Tous", whoever signed in.
    if (selected == 0 || professionalName == QLatin1String("Tous"))
        return tous;
    for (const User& user : users) {
        if (user.isProfessional() && user.isDeleted.value_or(0) == 0)
            return user;
    }
    return std::nullopt;
}

QList<User> activeProfessionals(const QList<User>& users)
{
    QList<User> made;
    for (const User& user : users) {
        if (user.isProfessional() && user.isDeleted.value_or(0) == 0)
            made.append(user);
    }
    return made;
}

QList<User> dayProfessionals(const QList<User>& users, const User& tous)
{
    QList<User> made = activeProfessionals(users);
    made.append(tous);
    return made;
}

QList<Local> bookableRooms(const QList<Local>& rooms)
{
    QList<Local> made;
    for (const Local& room : rooms) {
        // The two defaults differ in effect: a room with no deleted flag stays, one with no
        // `isRdv` value is left out.
        if (room.isDeleted.value_or(0) == 0 && room.isRdv.value_or(0) == 1)
            made.append(room);
    }
    return made;
}

QList<Period> columnPeriods(const DayTemplate& day, int professional)
{
    QList<Period> made;
    for (const Period& period : day.lstPeriod) {
        if ((period.idUser == professional || period.idUser == 0)
            && period.isDeleted.value_or(0) == 0)
            made.append(period);
    }
    return made;
}

DayTemplate withRdvs(DayTemplate day, const QList<Rdv>& rdvs)
{
    // A day that carries even one appointment is returned untouched, so the reply's list never
    // adds to it.
    if (!day.lstRdv.isEmpty())
        return day;
    for (const Rdv& rdv : rdvs) {
        // The first ten characters are the date, as in "2024-03-06", so a time after it does not
        // prevent a match.
        if (rdv.dateRdv.left(10) == day.day.left(10))
            day.lstRdv.append(rdv);
    }
    return day;
}

// `days`, `dates` and `seen` run in parallel: one index stands for the same date in all three. Two
// templates of 2024-03-06 carrying appointments 1, 2 and 2, 3 give one day with 1, 2, 3.
QList<DayTemplate> shownDays(const AgendaRdvsResponse& reply)
{
    QList<DayTemplate> days;
    QList<QString> dates;
    QList<QSet<int>> seen;
    for (const DayTemplate& day : reply.lstDayTemplate) {
        const QString date = day.day.left(10);
        qsizetype at = dates.indexOf(date);
        if (at < 0) {
            DayTemplate first = day;
            // The copy starts without appointments because the loop below adds them, those of this
            // first template included; otherwise they would appear twice.
            first.lstRdv.clear();
            days.append(first);
            dates.append(date);
            seen.append(QSet<int>());
            at = days.size() - 1;
        }
        for (const Rdv& rdv : day.lstRdv) {
            // Appointments without an id cannot be compared, so each one is kept.
            if (rdv.id && seen[at].contains(*rdv.id))
                continue;
            if (rdv.id)
                seen[at].insert(*rdv.id);
            days[at].lstRdv.append(rdv);
        }
    }
    // This waits until the templates are merged: only a date for which none of them carried an
    // appointment takes those of the reply's own list.
    for (DayTemplate& day : days)
        day = withRdvs(std::move(day), reply.lstRdv);
    return days;
}

double weekColumnWidth(
    double window, double left, bool rightCollapsed, double right, qsizetype columns)
{
    // With a window of 1400, left 200, an open right sidebar of 300 and 5 columns: (1400 - 200 -
    // 290 - 60) / 5 = 170; collapsed, 228.
    const double taken = rightCollapsed ? 0 : right - 10;
    return (window - left - taken - 50 - 10) / static_cast<double>(std::max<qsizetype>(columns, 1));
}

double dayColumnWidth(
    double window, double left, bool rightCollapsed, double right, qsizetype columns)
{
    // Here the collapsed sidebar still takes 10. With the same window and sidebars, 2 columns get
    // (1400 - 200 - 300 - 50) / 2 = 425, or 570 when collapsed.
    const double taken = rightCollapsed ? 10 : right;
    return (window - left - taken - 50) / static_cast<double>(std::max<qsizetype>(columns, 1));
}

QStringList dayHeadingShorterForms(const QDate& day)
{
    // The locale is fixed, so day and month names are French whatever the system's language.
    const QLocale french(QLocale::French, QLocale::France);
    return { french.toString(day, QStringLiteral("ddd d MMMM yyyy")),
        french.toString(day, QStringLiteral("ddd d MMM yyyy")) };
}

QStringList columnDateShorterForms(const QDate& day)
{
    return { day.toString(QStringLiteral("MM-dd")), day.toString(QStringLiteral("dd")) };
}

} // namespace AgendaViewRules
