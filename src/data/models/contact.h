#pragma once

#include "data/models/contact_company.h"
#include "data/models/entity.h"
#include "data/models/relation.h"

#include <QByteArray>

// A person known to the business: a client, a professional, the person behind a user account
// (table "person.contact"). Besides the entity lists it carries its relations and company links,
// which it reads but never writes: each link is saved on its own.
class Contact : public Entity
{
public:
    std::optional<int> idType;
    std::optional<QString> function;
    std::optional<QString> status;
    std::optional<QString> chartno;
    std::optional<QString> firstname;
    std::optional<QString> lastname;
    std::optional<QString> surname;
    std::optional<QString> title;
    // "male", "female" or "other".
    std::optional<QString> sex;
    std::optional<QString> note;
    std::optional<QByteArray> bytePhotos;
    std::optional<QString> key;
    std::optional<QString> value;
    std::optional<QString> imageName;
    std::optional<int> ordre;
    std::optional<int> idSite;
    std::optional<QString> site;
    std::optional<int> idLocal;
    std::optional<QString> local;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> street;
    std::optional<QString> city;
    std::optional<QString> province;
    std::optional<QString> country;
    std::optional<QString> postalCode;
    // The date of birth as "yyyy-MM-dd", or "".
    std::optional<QString> ddn;
    std::optional<QList<Relation>> lstRelation;
    std::optional<QList<ContactCompany>> lstContactCompany;

    // Strict about types: "id" and "id_client" must be integers; "is_deleted", "userid_create",
    // "id_type", "id_site", "id_local" and "ordre" default to 0; "ddn" to "". Dates are read
    // leniently, the photo as Base64, bytes or an array of numbers; neither ever fails. Anything
    // else of the wrong type throws JsonTypeError.
    static Contact fromJson(const Json& json);
    // The entity writer's keys with the base keys in the contact's own forms (an absent id as
    // null, dates as ISO-8601), then the own keys, the photo last as Base64. The relations and
    // company links are not written.
    Json toJson() const override;
    // "firstname, lastname", a missing part counting as empty, without direction marks.
    QString getFullname() const override;
    QString className() const override { return QStringLiteral("Contact"); }
    QVariant member(const QString& name) const override;
};
