/*
 * Converts a role and its rights to and from JSON, and finds some of its members by name. The
 * rights may arrive as an array or as a text that itself holds a JSON array; readRights brings
 * both to one list of texts, and toJson writes an array in either case.
 */
#include "data/models/role.h"

#include "data/models/json_readers.h"
#include "data/models/json_text.h"
#include "data/models/mother_object.h"

using namespace JsonRead;
using JsonWrite::orNull;

namespace {
// The texts of an array, or none when one element is not a text.
std::optional<QStringList> textsOf(const Json& array)
{
    // One element of another type discards the whole list, so a caller never gets part of the
    // rights; it decides itself whether that is an error.
    QStringList texts;
    for (const Json& element : array) {
        if (!element.is_string())
            return std::nullopt;
        texts << toQString(element.get_ref<const std::string&>());
    }
    return texts;
}

// The two forms differ in strictness. The array ["a", 1] throws, while the same array sent inside
// a text gives no rights, as does a text that is empty or holds something other than an array.
QStringList readRights(const Json& json)
{
    const Json* value = find(json, "rights");
    if (!value)
        return {};
    if (value->is_array()) {
        std::optional<QStringList> rights = textsOf(*value);
        // Throwing here fails the whole role, since fromJson does not catch it.
        if (!rights)
            throw JsonTypeError("\"rights\" must hold texts only");
        return *rights;
    }
    if (value->is_string() && !value->get_ref<const std::string&>().empty()) {
        const std::optional<Json> decoded
            = JsonText::tryParse(value->get_ref<const std::string&>());
        if (decoded && decoded->is_array())
            return textsOf(*decoded).value_or(QStringList());
    }
    return {};
}
} // namespace

Role Role::fromJson(const Json& json)
{
    Role role;
    role.id = strictInt(json, "id");
    role.idClient = optionalInt(json, "id_client");
    role.name = strictText(json, "name");
    role.description = optionalText(json, "description");
    role.note = optionalText(json, "note");
    role.isDeleted = optionalInt(json, "is_deleted");
    role.createDate = looseDate(json, "create_date");
    role.updateDate = looseDate(json, "update_date");
    role.useridCreate = optionalInt(json, "userid_create");
    role.isnotModifiable = optionalInt(json, "isnot_modifiable");
    role.rights = readRights(json);
    return role;
}

Json Role::toJson() const
{
    Json json = Json::object();
    json["id"] = id;
    json["id_client"] = orNull(idClient);
    json["name"] = JsonWrite::text(name);
    json["description"] = orNull(description);
    json["note"] = orNull(note);
    json["is_deleted"] = orNull(isDeleted);
    json["create_date"] = JsonWrite::isoDateOrNull(createDate);
    json["update_date"] = JsonWrite::isoDateOrNull(updateDate);
    json["userid_create"] = orNull(useridCreate);
    json["isnot_modifiable"] = orNull(isnotModifiable);
    // Created as an array explicitly, so a role without rights is written as [] and not as null,
    // which a default Json would be.
    Json rightList = Json::array();
    for (const QString& right : rights)
        rightList.push_back(right.toStdString());
    json["rights"] = std::move(rightList);
    return json;
}

QVariant Role::member(const QString& memberName) const
{
    if (memberName == QLatin1String("id"))
        return id;
    if (memberName == QLatin1String("isDeleted"))
        return optionalVariant(isDeleted);
    if (memberName == QLatin1String("name"))
        return name;
    if (memberName == QLatin1String("note"))
        return optionalVariant(note);
    if (memberName == QLatin1String("description"))
        return optionalVariant(description);
    // Other names, "rights" and "idClient" among them, give an invalid QVariant; no base class is
    // asked.
    return {};
}
