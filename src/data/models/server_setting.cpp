/*
 * Converts a settings row between its JSON form and the record, and makes changed copies of it.
 * Reading goes through the constructor for the main fields and then fills the public ones; the
 * first value of a wrong type throws, so no half-read record reaches the caller. Writing emits
 * each key even when its field is absent. The two directions are not mirror images for bytes and
 * dates: bytes come in as Base64 or integers but leave as Base64, and dates leave as local time.
 */
#include "data/models/server_setting.h"

#include "data/models/json_readers.h"
#include "data/models/pure_helper.h"

namespace {
// Bytes sent as a Base64 text (white space ignored) or as a list of integers, one byte each.
std::optional<QByteArray> readBytes(const Json& json)
{
    const Json* value = JsonRead::find(json, "bytes");
    // An absent key and a null both mean no bytes, which differs from an empty list: that one
    // gives a present but empty array.
    if (!value || value->is_null())
        return std::nullopt;
    if (value->is_string()) {
        const std::optional<QByteArray> decoded
            = PureHelper::decodeBase64(QByteArray::fromStdString(value->get<std::string>()));
        if (!decoded)
            throw JsonTypeError("\"bytes\" is not a Base64 text");
        return decoded;
    }
    if (!value->is_array())
        throw JsonTypeError("\"bytes\" must be a Base64 text or a list of integers");
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(value->size()));
    for (const Json& element : *value) {
        if (!element.is_number_integer())
            throw JsonTypeError("\"bytes\" must hold integers only");
        // Keeps the low eight bits, so 255 and -1 both give the byte 0xFF and 256 gives 0; a
        // number out of the byte range is not refused.
        bytes.append(static_cast<char>(element.get<long long>() & 0xFF));
    }
    return bytes;
}

// ISO-8601 of the local time, without a zone, even for a date held in UTC.
Json localIsoDateOrNull(const std::optional<QDateTime>& value)
{
    if (!value)
        return nullptr;
    // Converted to local time first because the text carries no zone: 10:00 UTC is written as
    // 12:00 on a machine two hours ahead. A reader must therefore assume the same zone to get the
    // same instant.
    return PureHelper::toIso8601String(value->toLocalTime()).toStdString();
}
} // namespace

ServerSetting::ServerSetting()
{
    // The inherited flag is optional; setting it makes a new row be written with "is_deleted" 0
    // rather than null.
    isDeleted = 0;
}

ServerSetting::ServerSetting(std::optional<int> rowId, int tenant, std::optional<int> user,
    std::optional<QString> resourceKey, std::optional<QString> settingText)
    : idUser(user)
    , resource(std::move(resourceKey))
    , text(std::move(settingText))
{
    // These three are inherited members, which an initialiser list cannot name, so they are
    // assigned in the body.
    id = rowId;
    idClient = tenant;
    isDeleted = 0;
}

ServerSetting ServerSetting::fromJson(const Json& json)
{
    using namespace JsonRead;
    ServerSetting s(optionalInt(json, "id"), intOr(json, "id_client", 0),
        optionalInt(json, "id_user"), optionalText(json, "resource"), optionalText(json, "text"));
    s.name = optionalText(json, "name");
    s.resourceName = optionalText(json, "resource_name");
    s.idResource = optionalInt(json, "id_resource");
    s.key = optionalText(json, "key");
    s.value = optionalText(json, "value");
    s.date = strictDate(json, "date");
    s.note = optionalText(json, "note");
    s.ordre = optionalInt(json, "ordre");
    s.isnotModifiable = intOr(json, "isnot_modifiable", 0);
    // Replaces the 0 set by the constructor; a reply without the key still ends at 0, so a row
    // read from JSON has this flag present.
    s.isDeleted = intOr(json, "is_deleted", 0);
    s.useridCreate = optionalInt(json, "userid_create");
    s.createDate = strictDate(json, "create_date");
    s.updateDate = strictDate(json, "update_date");
    s.path = optionalText(json, "path");
    s.bytes = readBytes(json);
    return s;
}

Json ServerSetting::toJson() const
{
    using JsonWrite::orNull;
    // Optional fields pass through a helper that turns absence into null; "id_client" and
    // "isnot_modifiable" are plain integers and are written as they are.
    Json json = Json::object();
    json["id"] = orNull(id);
    json["id_client"] = idClient;
    json["id_user"] = orNull(idUser);
    json["name"] = orNull(name);
    json["resource"] = orNull(resource);
    json["resource_name"] = orNull(resourceName);
    json["id_resource"] = orNull(idResource);
    json["key"] = orNull(key);
    json["value"] = orNull(value);
    json["date"] = localIsoDateOrNull(date);
    json["text"] = orNull(text);
    json["note"] = orNull(note);
    json["ordre"] = orNull(ordre);
    json["isnot_modifiable"] = isnotModifiable;
    json["is_deleted"] = orNull(isDeleted);
    json["userid_create"] = orNull(useridCreate);
    json["create_date"] = localIsoDateOrNull(createDate);
    json["update_date"] = localIsoDateOrNull(updateDate);
    // Written as Base64 whichever form was read: bytes received as [72,105] go out as "SGk=".
    json["bytes"] = JsonWrite::base64OrNull(bytes);
    json["path"] = orNull(path);
    return json;
}

ServerSetting ServerSetting::copyWith(
    std::optional<QDateTime> newUpdateDate, const Changes& changes) const
{
    // Starts from a full copy, so fields that Changes does not list, such as the id, the key and
    // the bytes, carry over. As an absent change means "keep", this method can replace a listed
    // field but cannot clear it.
    ServerSetting copy = *this;
    copy.updateDate = std::move(newUpdateDate);
    if (changes.idClient)
        copy.idClient = *changes.idClient;
    if (changes.idUser)
        copy.idUser = changes.idUser;
    if (changes.resource)
        copy.resource = changes.resource;
    if (changes.resourceName)
        copy.resourceName = changes.resourceName;
    if (changes.text)
        copy.text = changes.text;
    return copy;
}

QString ServerSetting::getFullname() const
{
    return name.value_or(QString());
}

QString ServerSetting::className() const
{
    return QStringLiteral("ServerSetting");
}
