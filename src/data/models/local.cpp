/*
 * Builds a Local from a JSON object and gives its fields out by name, leaving what it shares with
 * other lookup records to readBase and ReferenceItem.
 */
#include "data/models/local.h"

#include "data/models/json_readers.h"

using namespace JsonRead;

Local Local::fromJson(const Json& json)
{
    Local local;
    readBase(json, local);
    local.name = optionalText(json, "name");
    // Both 5 and "5" give 5, and an unreadable value gives none, so these five integers cannot end
    // the read; a name, note, key or value of another type does.
    local.idSite = intFromText(json, "id_site");
    local.idType = intFromText(json, "id_type");
    local.maxQuantity = intFromText(json, "max_quantity");
    local.alertQuantity = intFromText(json, "alert_quantity");
    local.isRdv = intFromText(json, "is_rdv");
    local.note = textOr(json, "note", {});
    local.key = textOr(json, "key", {});
    local.value = textOr(json, "value", {});
    return local;
}

// Names are the C++ ones, "idSite" and not "id_site".
QVariant Local::member(const QString& memberName) const
{
    if (memberName == QLatin1String("alertQuantity"))
        return optionalVariant(alertQuantity);
    if (memberName == QLatin1String("idSite"))
        return optionalVariant(idSite);
    if (memberName == QLatin1String("idType"))
        return optionalVariant(idType);
    if (memberName == QLatin1String("isRdv"))
        return optionalVariant(isRdv);
    if (memberName == QLatin1String("key"))
        return key;
    if (memberName == QLatin1String("maxQuantity"))
        return optionalVariant(maxQuantity);
    if (memberName == QLatin1String("note"))
        return note;
    if (memberName == QLatin1String("value"))
        return value;
    return ReferenceItem::member(memberName);
}
