#pragma once

#include "data/models/agenda_rdvs_response.h"
#include "data/models/day_template.h"
#include "data/models/local.h"
#include "data/models/user.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of the agenda's views (header, day titles, footer, week, room and day columns),
// without widgets.
namespace AgendaViewRules {

// ---- Which template a part shows ----
// The focused day's template for the day header and the footer: the held template when it is
// of that day, else the reply's first template of that day, else the held template.
DayTemplate headerTemplate(const QString& focusedDay, const DayTemplate& held,
    const std::optional<AgendaRdvsResponse>& reply);
// The same for the day message field, except that a reply of exactly one template gives it.
DayTemplate messageTemplate(const QString& focusedDay, const DayTemplate& held,
    const std::optional<AgendaRdvsResponse>& reply);
// "Message du Jour (auteur: <author>)", or "Aucun message pour la journée". The week header
// wants an author and a message; the day view's field only an author.
QString messageLabel(const DayTemplate& day, bool dayView);
// Added to a message's label while its typed text is not saved.
QString notSavedMark();

// ---- Saving a day ----
// Who saves, and when.
struct DayStamp
{
    int userId = 0;
    QString login;
    int professional = 0;
    int tenant = 0;
    QDateTime now;
};
// The template as "Sauvegarder" stores it for `dayText` with `message`, signed by the stamp's
// user. A template of tenant 0 (not stored yet, or the built-in one) is filed under the signed-in
// tenant; a stored template of a professional stays under that professional, any other goes to
// the stamp's professional.
DayTemplate savedDay(
    DayTemplate day, const QString& dayText, const QString& message, const DayStamp& stamp);
// The template given day type `type` by the footer, with `message`.
DayTemplate retypedDay(
    DayTemplate day, const DayType& type, const QString& message, const DayStamp& stamp);

// ---- Professionals and rooms ----
// The header's choice: the professionals of `users`, deleted ones included, then `tous`.
QList<User> headerProfessionals(const QList<User>& users, const User& tous);
// Its value: the professional of contact `selected`; else `tous` when `selected` is 0 (every
// professional) or the name is "Tous"; else the first professional not deleted; none when there
// is neither.
std::optional<User> headerChoice(
    const QList<User>& users, int selected, const QString& professionalName, const User& tous);
// The professionals not deleted, in order.
QList<User> activeProfessionals(const QList<User>& users);
// The choice of the day view's header and columns: the professionals not deleted, then `tous`,
// so that a list on every professional (contact 0, chosen in the week view) shows it.
QList<User> dayProfessionals(const QList<User>& users, const User& tous);
// The rooms not deleted that take appointments, in order.
QList<Local> bookableRooms(const QList<Local>& rooms);

// ---- Columns ----
// The saved periods of a week or room column: those of `professional` or of nobody (0), not
// deleted, in order.
QList<Period> columnPeriods(const DayTemplate& day, int professional);
// `day` with the reply's appointments of its date when it carries none itself.
DayTemplate withRdvs(DayTemplate day, const QList<Rdv>& rdvs);
// The days of the week and room views, one per date in the reply's order: the first template of
// each date, carrying every appointment of that date once (those the date's templates carry, else
// the reply's). A reply for every professional ("Tous") holds one template per professional and
// day: they make one column a day.
QList<DayTemplate> shownDays(const AgendaRdvsResponse& reply);
// The width of one week or room column: (window − left − R − 50 − 10) / columns, R being 0 when
// the right sidebar is collapsed, else its width − 10. Columns below 1 count 1.
double weekColumnWidth(
    double window, double left, bool rightCollapsed, double right, qsizetype columns);
// The width of one day-view column: (window − left − R − 50) / columns, R being 10 when the
// right sidebar is collapsed, else its width.
double dayColumnWidth(
    double window, double left, bool rightCollapsed, double right, qsizetype columns);

// ---- Dates too long for their place ----
// The shorter forms of the heading "mercredi 6 mars 2024", longest first, each a whole date with
// its day of the week and its year: the day cut short ("jeu. 17 décembre 2026"), then the month
// too ("jeu. 17 déc. 2026").
QStringList dayHeadingShorterForms(const QDate& day);
// The shorter forms of a column's date "2024-03-06": "03-06", "06".
QStringList columnDateShorterForms(const QDate& day);

} // namespace AgendaViewRules
