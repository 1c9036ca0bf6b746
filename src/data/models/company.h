#pragma once

#include "data/models/entity.h"

#include <QByteArray>

// An organisation (table "person.company"). It holds no relations and no company links.
class Company : public Entity
{
public:
    std::optional<int> idContact;
    std::optional<int> idType;
    std::optional<int> idStatus;
    std::optional<QString> status;
    std::optional<QString> codeCompany;
    std::optional<QString> name;
    std::optional<QString> shortname;
    std::optional<QString> note;
    std::optional<QString> type;
    // The logo.
    std::optional<QByteArray> bytePhotos;
    std::optional<QString> imageName;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> fax;
    std::optional<QString> street;
    std::optional<QString> postalCode;
    std::optional<QString> city;
    std::optional<QString> province;
    std::optional<QString> country;
    int isnotModifiable = 0;
    QString key;
    QString value;
    std::optional<QString> accountExpense;
    std::optional<QString> accountIncome;

    // Numbers may come as texts: each integer key is read from the value's text as a whole
    // number, none (or 0 for "id_client" and "isnot_modifiable") when it does not read; an absent
    // "is_deleted" gives 0. Texts must be texts ("key" and "value" default to ""), dates must be
    // ISO-8601 texts: anything else throws JsonTypeError. "lstContactCompany" is ignored.
    static Company fromJson(const Json& json);
    // The entity writer's keys unchanged, then the own keys, the logo as Base64.
    Json toJson() const override;
    // The name without direction marks, or empty.
    QString getFullname() const override;
    QString className() const override { return QStringLiteral("Company"); }
    QVariant member(const QString& name) const override;
};
