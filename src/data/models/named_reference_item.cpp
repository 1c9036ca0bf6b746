/*
 * Fills the names of a lookup entry from JSON and answers for them by member name. A derived class
 * calls readNames on the item it is building, since the function is static and protected.
 */
#include "data/models/named_reference_item.h"

#include "data/models/json_readers.h"

using namespace JsonRead;

void NamedReferenceItem::readNames(const Json& json, NamedReferenceItem& item)
{
    readBase(json, item);
    item.alias = optionalText(json, "alias");
    item.resource = optionalText(json, "resource");
    item.nameFr = optionalText(json, "name_fr");
    item.nameEn = optionalText(json, "name_en");
    item.nameEs = optionalText(json, "name_es");
    // Must follow the reading of "name_fr", and replaces any name set before it.
    item.name = item.nameFr;
}

QVariant NamedReferenceItem::member(const QString& memberName) const
{
    if (memberName == QLatin1String("alias"))
        return optionalVariant(alias);
    if (memberName == QLatin1String("nameEn"))
        return optionalVariant(nameEn);
    if (memberName == QLatin1String("nameEs"))
        return optionalVariant(nameEs);
    if (memberName == QLatin1String("nameFr"))
        return optionalVariant(nameFr);
    if (memberName == QLatin1String("resource"))
        return optionalVariant(resource);
    return ReferenceItem::member(memberName);
}
