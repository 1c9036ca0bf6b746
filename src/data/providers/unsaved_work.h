#pragma once

#include <QString>
#include <QStringList>

class AppContainer;
class TabState;

// What a session that the server ended leaves unsaved, as its announcement lists it: the work
// whose save the server refused, then the open records whose changes were never saved.
namespace UnsavedWork {

// The open record tabs with changes not saved: "la fiche « … »" for the general part, "le
// formulaire en cours de la fiche « … »" for a form.
QStringList ofTabs(const TabState& tabs);
// `refused`, then each of `pending` not named already.
QStringList merged(const QStringList& refused, const QStringList& pending);
// What the session of `container` leaves unsaved now: the refused saves, then the open tabs,
// then the editors open over them.
QStringList ofSession(AppContainer& container);
// "Non enregistré :" then one "• " line per item (a quoted name never leaves its guillemets);
// empty for none.
QString text(const QStringList& work);

} // namespace UnsavedWork
