#pragma once

#include "data/models/day_type.h"
#include "data/models/period.h"
#include "data/models/rdv.h"

#include <QList>

// One date of one professional's agenda, typed by a DayType, with its appointments and periods.
class DayTemplate : public MotherObject
{
public:
    // Id of the day's DayType.
    int idDay = 0;
    // "yyyy-MM-dd".
    QString day;
    // The professional whose day it is.
    int idContact = 0;
    // Login of the user who last typed the day.
    QString author;
    QString dayMessage;
    // Colour and opening and closing times ("HH:mm"), copied from the day type.
    QString color;
    QString key;
    QString value;
    // Read with the day; none of these three is written by toJson().
    std::optional<DayType> dayType;
    QList<Rdv> lstRdv;
    QList<Period> lstPeriod;

    // Integers must be JSON integers (absent or null: 0), texts JSON texts (absent or null:
    // empty), dates strict ISO-8601 with the empty text as none, or the day fails
    // (JsonTypeError); a bad appointment or period is left out and noted in the ReadReport alive.
    static DayTemplate fromJson(const Json& json);
    // The day's own keys, dates as ISO-8601 or null.
    Json toJson() const override;

    // The name of its day type, or the empty text.
    QString getFullname() const override { return dayType ? dayType->name : QString(); }
    QString className() const override { return QStringLiteral("DayTemplate"); }
    QVariant member(const QString& name) const override;
};
