/*
 * Reads a site with its rooms from JSON and answers its fields by name. The reader fills the
 * inherited part first, then the site's own fields, each with its own rule for absence: texts
 * become empty, the photo and the two optional numbers stay absent, the room list becomes empty.
 * The lookup tries a table of text fields, then the other fields one by one, and leaves the
 * remaining names to the base class.
 */
#include "data/models/site.h"

#include "data/models/json_readers.h"

#include <QHash>

using namespace JsonRead;

namespace {
bool isOne(const Json* value)
{
    // An absent key, null, a text such as "1" or a number such as 2 all give false; unlike the
    // other readers, this one does not throw on an unexpected type.
    if (!value)
        return false;
    if (value->is_boolean())
        return value->get<bool>();
    return value->is_number() && value->get<double>() == 1.0;
}
} // namespace

Site Site::fromJson(const Json& json)
{
    Site site;
    readBase(json, site);
    site.name = optionalText(json, "name");
    // Each room is built by the reader of Local; an absent list becomes an empty one, so callers
    // can loop over the rooms without testing for presence.
    site.lstLocals
        = recordList<Local>(json, "lstLocals", &Local::fromJson).value_or(QList<Local>());
    site.idType = intFromText(json, "id_type");
    site.key = textOr(json, "key", {});
    site.value = textOr(json, "value", {});
    site.note = textOr(json, "note", {});
    site.phone = textOr(json, "phone", {});
    site.email = textOr(json, "email", {});
    site.fax = textOr(json, "fax", {});
    site.street = textOr(json, "street", {});
    site.postalCode = textOr(json, "postal_code", {});
    site.city = textOr(json, "city", {});
    site.province = textOr(json, "province", {});
    site.country = textOr(json, "country", {});
    site.bytePhotos = binary(json, "byte_photos");
    site.isRdv = isOne(find(json, "is_rdv"));
    site.isDefault = intFromText(json, "is_default");
    // Called only for the type check, with the result dropped: a number under either key makes the
    // whole read fail.
    optionalText(json, "shortname");
    optionalText(json, "image_name");
    return site;
}

QVariant Site::member(const QString& memberName) const
{
    // Maps names to pointers to members, built once on the first call and shared by all sites. The
    // names are those of the class, not of the JSON: "postalCode" here, "postal_code" in the
    // reader.
    static const QHash<QString, QString Site::*> texts {
        { QStringLiteral("city"), &Site::city },
        { QStringLiteral("country"), &Site::country },
        { QStringLiteral("email"), &Site::email },
        { QStringLiteral("fax"), &Site::fax },
        { QStringLiteral("key"), &Site::key },
        { QStringLiteral("note"), &Site::note },
        { QStringLiteral("phone"), &Site::phone },
        { QStringLiteral("postalCode"), &Site::postalCode },
        { QStringLiteral("province"), &Site::province },
        { QStringLiteral("street"), &Site::street },
        { QStringLiteral("value"), &Site::value },
    };
    // The first dereference takes the member pointer out of the table, the second applies it to
    // this site.
    if (const auto text = texts.constFind(memberName); text != texts.cend())
        return this->*(*text);
    if (memberName == QLatin1String("bytePhotos"))
        return optionalVariant(bytePhotos);
    if (memberName == QLatin1String("idType"))
        return optionalVariant(idType);
    if (memberName == QLatin1String("isDefault"))
        return optionalVariant(isDefault);
    if (memberName == QLatin1String("isRdv"))
        return isRdv;
    return ReferenceItem::member(memberName);
}
