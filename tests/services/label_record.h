#pragma once

#include "data/models/json_readers.h"
#include "data/models/mother_object.h"

// A small record for the server-access tests: a name, saved under the table of the class it
// claims to be.
class LabelRecord : public MotherObject
{
public:
    QString name;
    QString kind = QStringLiteral("Type");

    // Requires a text "name".
    static LabelRecord fromJson(const Json& json)
    {
        LabelRecord record;
        record.id = JsonRead::optionalInt(json, "id");
        record.idClient = JsonRead::intOr(json, "id_client", 0);
        record.name = JsonRead::strictText(json, "name");
        return record;
    }

    Json toJson() const override
    {
        Json json = MotherObject::toJson();
        json["name"] = toStdString(name);
        return json;
    }
    QString getFullname() const override { return name; }
    QString className() const override { return kind; }
};
