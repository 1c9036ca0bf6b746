#pragma once

#include "data/models/reference_item.h"

// A room of a site.
class Local : public ReferenceItem
{
public:
    std::optional<int> idSite;
    // A Type of resource "local".
    std::optional<int> idType;
    QString note;
    // Capacity.
    std::optional<int> maxQuantity;
    // Alert threshold.
    std::optional<int> alertQuantity;
    // 1 when appointments may be booked in the room; read from its text form.
    std::optional<int> isRdv;
    QString key;
    QString value;

    // The lookup base keys and "name"; integers read from their text form (none when absent or
    // unreadable), texts default to empty. Throws JsonTypeError.
    static Local fromJson(const Json& json);

    QString className() const override { return QStringLiteral("Local"); }
    QVariant member(const QString& name) const override;
};
