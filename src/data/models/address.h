#pragma once

#include "data/models/mother_object.h"

// A postal address of a contact, a company or a product (table "location.address"). The owner is
// named by `resource` (its kind) and `idResource`.
class Address : public MotherObject
{
public:
    std::optional<int> idType;
    std::optional<QString> nameResourceAssocied;
    std::optional<QString> street;
    std::optional<QString> apartment;
    std::optional<QString> floor;
    std::optional<QString> postalCode;
    std::optional<QString> city;
    std::optional<QString> province;
    std::optional<QString> country;
    std::optional<int> ordre;
    std::optional<QString> note;
    std::optional<QString> key;
    std::optional<QString> value;
    std::optional<QString> color;
    std::optional<QString> resource;
    std::optional<int> idResource;

    // The members that an edit replaces. The five texts are always replaced (absent clears the
    // member); updateDate only when given.
    struct Changes
    {
        std::optional<QString> city {};
        std::optional<QString> note {};
        std::optional<QString> postalCode {};
        std::optional<QString> province {};
        std::optional<QString> street {};
        std::optional<QDateTime> updateDate {};
    };

    // Types are strict (a wrong type throws JsonTypeError); absent "id_client" and "is_deleted"
    // give 0; dates are read leniently and never fail.
    static Address fromJson(const Json& json);
    // The base writer's keys, then the address's own keys in declaration order.
    Json toJson() const override;
    Address copyWith(const Changes& changes) const;
    // "street, city", a missing part counting as empty.
    QString getFullname() const override;
    QString className() const override { return QStringLiteral("Address"); }
    QVariant member(const QString& name) const override;
};
