#pragma once

#include "data/models/mother_object.h"

// The base of the lookup kinds (categories, types, statuses, rooms, sites) and of reminders:
// a stored row with a name and a colour.
class ReferenceItem : public MotherObject
{
public:
    std::optional<QString> name;
    // "#RRGGBB".
    std::optional<QString> color;

    // Exactly "id", "id_client", "name", "color" and "is_deleted" (null when absent).
    Json toJson() const override;
    QString getFullname() const override { return name.value_or(QString()); }
    QVariant member(const QString& name) const override;

protected:
    ReferenceItem() = default;
    // The base keys of the lookup kinds: "id" and "id_client" read from their text form
    // (0 when absent or unreadable), "is_deleted" likewise but none when absent, "color" a text.
    // The dates and "userid_create" are not read.
    static void readBase(const Json& json, ReferenceItem& item);
};
