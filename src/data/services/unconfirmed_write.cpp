/*
 * Builds the exception's text with the mark in front: "timeout" becomes "Enregistrement non
 * confirmé : timeout".
 */
#include "data/services/unconfirmed_write.h"

UnconfirmedWrite::UnconfirmedWrite(const QString& networkText)
    : AppException(unconfirmedMark() + QStringLiteral(" : ") + networkText)
{ }

UnconfirmedWrite::~UnconfirmedWrite() = default;

QString UnconfirmedWrite::unconfirmedMark()
{
    return QStringLiteral("Enregistrement non confirmé");
}
