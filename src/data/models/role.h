#pragma once

#include "data/models/json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// A named set of rights (table "security.role"). A plain record, not a stored-record subclass.
class Role
{
public:
    int id = 0;
    std::optional<int> idClient;
    QString name;
    std::optional<QString> description;
    std::optional<QString> note;
    std::optional<int> isDeleted;
    std::optional<QDateTime> createDate;
    std::optional<QDateTime> updateDate;
    std::optional<int> useridCreate;
    // 1 marks a role that the administration may not delete.
    std::optional<int> isnotModifiable;
    // The right keys that the role grants, such as "menu.agenda".
    QStringList rights;

    // "id" must be an integer and "name" a text; "rights" is an array of texts or a text holding
    // one (an undecodable text gives no rights). A wrong type, or an array of rights holding
    // anything but texts, throws JsonTypeError. Dates are any value's text read as ISO-8601.
    static Role fromJson(const Json& json);
    // Every member in declaration order, dates as ISO-8601, absent values as null.
    Json toJson() const;
    // "id", "isDeleted", "name", "note", "description"; an invalid QVariant otherwise.
    QVariant member(const QString& memberName) const;

    bool operator==(const Role&) const = default;
};
