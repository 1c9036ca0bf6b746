#pragma once

#include "data/models/json.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

// The base of every stored record: the six keys every row carries, the base writer,
// and the members that screens read from records whose kind they do not know.
class MotherObject
{
public:
    virtual ~MotherObject() = default;

    std::optional<int> id;
    int idClient = 0;
    std::optional<int> isDeleted;
    std::optional<QDateTime> createDate;
    std::optional<QDateTime> updateDate;
    std::optional<int> useridCreate;

    // The base writer: "id" (0 when absent), "id_client", "is_deleted" (null when absent),
    // "create_date" and "update_date" ("yyyy-MM-dd HH:mm:ss", now when absent), "userid_create".
    virtual Json toJson() const;
    // The display name shown in tabs, pickers, lists, log rows and file names. The names of the
    // records that open in a tab (contacts, companies, products) hold no direction marks
    // (DirectionMarks): shown, they read as written.
    virtual QString getFullname() const = 0;
    // The class name, which the generic save maps to a server table.
    virtual QString className() const = 0;
    // A member read by name; an invalid QVariant for a name the record does not have.
    // Absent values are invalid QVariants too.
    virtual QVariant member(const QString& name) const;

protected:
    // Sets the six base keys in the form of the records that write ISO-8601 dates: "id" as held
    // (null when absent), "id_client", "is_deleted", "create_date" and "update_date" as ISO-8601
    // texts (null when absent), "userid_create". Keys already in `json` keep their place.
    void writeIsoBaseKeys(Json& json) const;

    MotherObject() = default;
    MotherObject(const MotherObject&) = default;
    MotherObject& operator=(const MotherObject&) = default;
};

// An optional value as a QVariant: invalid when absent.
template<typename T> QVariant optionalVariant(const std::optional<T>& value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}
