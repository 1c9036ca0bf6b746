#pragma once

#include <QMap>
#include <QString>

// The one way the program tells of the reference rows that the server kept back (a list past the
// rows or the bytes that one reply carries): the program works with the rows it has, and the
// user is told which lists are incomplete. `leftOut` counts the rows by list key
// ("lstReminders"), as ReferenceData::leftOut does.
namespace LeftOutRowsNotice {

// "Données de référence incomplètes, non chargés : 12 rappels, 1 salle."; empty when nothing
// was left out.
QString text(const QMap<QString, qint64>& leftOut);
// Logs the counts and, when there is any, shows text() as a warning notice.
void tell(const QMap<QString, qint64>& leftOut);

} // namespace LeftOutRowsNotice
