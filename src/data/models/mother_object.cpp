/*
 * Writes the six base keys of a record and looks up base members by name. The two writers treat
 * gaps differently: toJson builds a whole object and fills most of them with defaults, while
 * writeIsoBaseKeys adds to an object that the caller has created and keeps absent values null.
 * Derived classes handle their own names in member and pass the rest to the lookup here.
 */
#include "data/models/mother_object.h"

#include "data/models/json_readers.h"
#include "data/models/pure_helper.h"

Json MotherObject::toJson() const
{
    Json json = Json::object();
    json["id"] = id.value_or(0);
    json["id_client"] = idClient;
    json["is_deleted"] = isDeleted ? Json(*isDeleted) : Json(nullptr);
    // The clock is read once for each absent date, so two absent dates can be written a second
    // apart.
    json["create_date"] = PureHelper::getStringFromDatetimeWithtime(
        createDate.value_or(QDateTime::currentDateTime()))
                              .toStdString();
    json["update_date"] = PureHelper::getStringFromDatetimeWithtime(
        updateDate.value_or(QDateTime::currentDateTime()))
                              .toStdString();
    json["userid_create"] = useridCreate ? Json(*useridCreate) : Json(nullptr);
    return json;
}

void MotherObject::writeIsoBaseKeys(Json& json) const
{
    json["id"] = JsonWrite::orNull(id);
    json["id_client"] = idClient;
    json["is_deleted"] = JsonWrite::orNull(isDeleted);
    json["create_date"] = JsonWrite::isoDateOrNull(createDate);
    json["update_date"] = JsonWrite::isoDateOrNull(updateDate);
    json["userid_create"] = JsonWrite::orNull(useridCreate);
}

QVariant MotherObject::member(const QString& name) const
{
    if (name == QLatin1String("id"))
        return optionalVariant(id);
    if (name == QLatin1String("idClient"))
        return idClient;
    if (name == QLatin1String("isDeleted"))
        return optionalVariant(isDeleted);
    if (name == QLatin1String("createDate"))
        return optionalVariant(createDate);
    if (name == QLatin1String("updateDate"))
        return optionalVariant(updateDate);
    if (name == QLatin1String("useridCreate"))
        return optionalVariant(useridCreate);
    // Answered through the virtual call, so the name is the one the derived class chooses.
    if (name == QLatin1String("getFullname"))
        return getFullname();
    return {};
}
