#pragma once

#include "data/models/mother_object.h"

#include <QString>

#include <optional>

// The latest published version of the client, as the server's version service answers it.
// Only ever read: the login window compares it with the installed version.
class SoftwareVersion : public MotherObject
{
public:
    std::optional<QString> version;
    std::optional<QString> name;
    std::optional<QString> note;
    std::optional<QString> key;
    // The installer's download address when it starts with "http".
    std::optional<QString> value;

    // A member of the wrong JSON type throws JsonTypeError, except the two dates, which are read
    // leniently (the fraction of seconds dropped; anything unreadable gives none).
    static SoftwareVersion fromJson(const Json& json);
    // An empty object: the record is never sent.
    Json toJson() const override;

    QString getFullname() const override;
    QString className() const override;
};
