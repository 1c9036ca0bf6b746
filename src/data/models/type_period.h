#pragma once

#include "data/models/mother_object.h"

// A kind of period, which may forbid booking in the periods of its kind.
class TypePeriod : public MotherObject
{
public:
    QString name;
    QString note;
    // "#RRGGBB".
    QString color;
    // 1 when no appointment may be booked in periods of this type.
    std::optional<int> disableRdv;
    QString key;
    QString value;
    std::optional<int> isDefault;
    std::optional<int> isPublic;

    // Numbers are cut toward zero; "id_client" and "name" are required; the other texts default
    // to empty; dates strict ISO-8601. Throws JsonTypeError.
    static TypePeriod fromJson(const Json& json);
    // Every key, absent values as null, dates as ISO-8601.
    Json toJson() const override;

    QString getFullname() const override { return name; }
    QString className() const override { return QStringLiteral("TypePeriod"); }
    QVariant member(const QString& name) const override;
};
