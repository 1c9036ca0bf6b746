#pragma once

#include "data/models/mother_object.h"

// A stretch of time on one professional's day, of a period type, which may forbid booking.
class Period : public MotherObject
{
public:
    Period() { isDeleted = 0; }

    int idTypePeriode = 0;
    // "HH:mm" or "HH:mm:ss".
    QString startTime;
    QString endTime;
    // Length in minutes.
    int duration = 0;
    std::optional<QString> note;
    QString color;
    // The period's name, carried in JSON under "key"; the agenda gives it its type's name.
    QString name;
    // "1" when no appointment may be booked in the period, "0" otherwise.
    std::optional<QString> value;
    // The day type of its day.
    std::optional<int> idDay;
    // "yyyy-MM-dd".
    QString date;
    // Its DayTemplate, or 0.
    int idTemplate = 0;
    int idList = 0;
    // The professional's id.
    int idUser = 0;
    QString profName;
    int isPublic = 0;

    // Numbers are cut toward zero; "id_client", "id_type_periode", "duration", "id_template",
    // "id_list", "id_user", "is_public" and the texts other than "note" and "value" are required.
    // Dates strict ISO-8601. Throws JsonTypeError.
    static Period fromJson(const Json& json);
    // Every key, absent values as null, dates as ISO-8601; reading it back gives an equal period.
    Json toJson() const override;

    QString getFullname() const override { return name; }
    QString className() const override { return QStringLiteral("Period"); }
    QVariant member(const QString& name) const override;
};
