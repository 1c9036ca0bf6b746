#pragma once

#include "data/models/mother_object.h"

// A kind of agenda day: its name, colour, opening hours and slot length.
class DayType : public MotherObject
{
public:
    DayType() { useridCreate = 0; }

    int idScaleDay = 0;
    QString name;
    // "#RRGGBB".
    QString color;
    // Opening time, "HH:mm".
    QString key;
    // Closing time, "HH:mm".
    QString value;
    std::optional<QString> note;
    std::optional<int> flag;
    // Slot length in minutes.
    std::optional<int> periodTime;
    // 1 for the default day type.
    int isDefault = 0;
    // The professional the day type is assigned to; 0 for none.
    std::optional<int> idContact;

    // Integers must be JSON integers (absent or null: 0, "period_time" 30), texts JSON texts
    // (absent or null: empty), dates strict ISO-8601 with the empty text as none.
    // Throws JsonTypeError.
    static DayType fromJson(const Json& json);
    // Every key, absent values as null, dates as ISO-8601.
    Json toJson() const override;

    QString getFullname() const override { return name; }
    QString className() const override { return QStringLiteral("DayType"); }
    QVariant member(const QString& name) const override;
};
