#pragma once

#include "data/models/mother_object.h"

// A contact's link to a company (table "person.contact_company"), with the contact's function
// there.
class ContactCompany : public MotherObject
{
public:
    std::optional<int> idContact;
    std::optional<int> idCompany;
    std::optional<QString> function;
    std::optional<int> ordre;
    std::optional<int> idType;
    std::optional<QString> contactName;
    std::optional<QString> companyName;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> note;

    // The members that an edit replaces: contactName, note, ordre and updateDate always (absent
    // clears); the others only when given.
    struct Changes
    {
        std::optional<QString> contactName {};
        std::optional<QString> note {};
        std::optional<int> ordre {};
        std::optional<QDateTime> updateDate {};
        std::optional<QString> companyName {};
        std::optional<QString> email {};
        std::optional<QString> function {};
        std::optional<int> idCompany {};
        std::optional<int> idType {};
        std::optional<QString> phone {};
    };

    // Types are strict (a wrong type throws JsonTypeError); absent "id_client" and "is_deleted"
    // give 0; dates are read leniently and never fail.
    static ContactCompany fromJson(const Json& json);
    // The base writer's keys, then the own keys in declaration order.
    Json toJson() const override;
    ContactCompany copyWith(const Changes& changes) const;
    // The company's name, or empty.
    QString getFullname() const override;
    QString className() const override { return QStringLiteral("ContactCompany"); }
    QVariant member(const QString& name) const override;
};
