#pragma once

#include "data/models/mother_object.h"

// One row of the activity log: who read, created, updated or deleted which record.
class Log : public MotherObject
{
public:
    std::optional<int> idUser;
    // "READ", "CREATE", "UPDATE" or "DELETE".
    std::optional<QString> action;
    // Kind of the record acted on: "person", "company" or "product".
    std::optional<QString> resource;
    // Upper-case kind of the record: "CONTACT", "COMPANY", "PRODUCT" or "CASE".
    std::optional<QString> key;
    std::optional<QString> value;
    // What was done, in words.
    std::optional<QString> data;
    std::optional<QString> ip;
    // Login of the user who acted.
    std::optional<QString> userName;
    std::optional<int> idResource;
    std::optional<QString> resourceName;

    // "id_client" must be a JSON integer; the other integers are JSON integers or none,
    // "is_deleted" defaulting to 0; texts are JSON texts or none; dates are read leniently.
    // Throws JsonTypeError.
    static Log fromJson(const Json& json);
    // Its own key order, not the base writer's; an absent date is written as the empty text.
    Json toJson() const override;

    QString getFullname() const override { return userName.value_or(QString()); }
    QString className() const override { return QStringLiteral("Log"); }
    QVariant member(const QString& name) const override;
};
