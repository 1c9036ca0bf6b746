#pragma once

#include "data/models/mother_object.h"

// A telephone number, e-mail address or other channel of a contact or a company (table
// "person.communication"). `key` names the channel: "phone", "email", "fax", "web_site",
// "social_network" or "other".
class Communication : public MotherObject
{
public:
    std::optional<int> idResource;
    std::optional<QString> resource;
    std::optional<int> idUser;
    std::optional<QString> note;
    std::optional<QString> key;
    std::optional<QString> value;
    std::optional<int> priority;
    std::optional<int> ordre;
    std::optional<QString> resourceName;
    std::optional<int> isnotModifiable;

    // The members that an edit replaces: note, value and updateDate always (absent clears);
    // key and resourceName only when given.
    struct Changes
    {
        std::optional<QString> key {};
        std::optional<QString> note {};
        std::optional<QString> value {};
        std::optional<QDateTime> updateDate {};
        std::optional<QString> resourceName {};
    };

    // Types are strict (a wrong type throws JsonTypeError); absent "id_client" and "is_deleted"
    // give 0; dates are read leniently and never fail.
    static Communication fromJson(const Json& json);
    // The base writer's keys, then the communication's own keys in declaration order.
    Json toJson() const override;
    Communication copyWith(const Changes& changes) const;
    // The value, or empty.
    QString getFullname() const override;
    QString className() const override { return QStringLiteral("Communication"); }
    QVariant member(const QString& name) const override;
};
