#pragma once

#include "data/models/mother_object.h"

// A free piece of extra information on a contact, a company or a product line (table
// "public.extra_info"). `description` holds the kind of information, `value` the information.
class ExtraInfo : public MotherObject
{
public:
    std::optional<int> idResource;
    std::optional<QString> resource;
    std::optional<QString> description;
    std::optional<QString> value;
    std::optional<QString> note;
    std::optional<QDateTime> date;
    std::optional<int> isnotModifiable;
    std::optional<int> ordre;
    std::optional<int> share;
    std::optional<QString> resourceName;

    // The members that an edit replaces; each only when given.
    struct Changes
    {
        std::optional<QDateTime> date {};
        std::optional<QString> description {};
        std::optional<int> idClient {};
        std::optional<int> idResource {};
        std::optional<int> isDeleted {};
        std::optional<QString> note {};
        std::optional<QString> resource {};
        std::optional<QDateTime> updateDate {};
        std::optional<QString> value {};
    };

    // Types are strict (a wrong type throws JsonTypeError); absent "id_client" and "is_deleted"
    // give 0; dates, "date" included, are read leniently and never fail.
    static ExtraInfo fromJson(const Json& json);
    // The base writer's keys, then the own keys in declaration order; "date" as "yyyy-MM-dd".
    Json toJson() const override;
    ExtraInfo copyWith(const Changes& changes) const;
    // The description; else the value; else empty.
    QString getFullname() const override;
    QString className() const override { return QStringLiteral("ExtraInfo"); }
    QVariant member(const QString& name) const override;
};
