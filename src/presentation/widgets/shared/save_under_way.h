#pragma once

#include <QString>

// What an editor closed while its save was on its way tells the user: the save may be stored
// already, and the views read again what is. Once the server's answer comes, the outcome is told
// as any save's is.
namespace SaveUnderWay {

// The amber notice for the work named `work` ("la facture « 0012 »").
QString closedDuringSaveText(const QString& work);
// Shows it.
void tellClosedDuringSave(const QString& work);

} // namespace SaveUnderWay
