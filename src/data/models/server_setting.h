#pragma once

#include "data/models/mother_object.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// One row of the server table "public.settings". Rows of resource "properties" hold one user's
// preferences as a JSON text; rows of resource "case" hold the note templates.
class ServerSetting : public MotherObject
{
public:
    // The fields that copyWith may replace besides the update date; an absent one is kept.
    struct Changes
    {
        std::optional<int> idClient;
        std::optional<int> idUser;
        std::optional<QString> resource;
        std::optional<QString> resourceName;
        std::optional<QString> text;
    };

    ServerSetting();
    // The remaining fields are public and set by the caller after construction.
    ServerSetting(std::optional<int> id, int idClient, std::optional<int> idUser,
        std::optional<QString> resource, std::optional<QString> text);

    std::optional<int> idUser;
    std::optional<QString> name;
    std::optional<QString> resource;
    std::optional<QString> resourceName;
    std::optional<int> idResource;
    std::optional<QString> key;
    std::optional<QString> value;
    std::optional<QDateTime> date;
    // The payload: the preferences as one JSON object text, or a template's HTML.
    std::optional<QString> text;
    std::optional<QString> note;
    std::optional<int> ordre;
    int isnotModifiable = 0;
    std::optional<QByteArray> bytes;
    // For a preferences row created by the client: the full path of the local settings file.
    std::optional<QString> path;

    // Every member is optional; a member of the wrong JSON type throws JsonTypeError.
    static ServerSetting fromJson(const Json& json);
    // Exactly twenty members in a fixed order, null for absent fields; dates as local ISO-8601
    // texts with milliseconds and no zone, bytes as standard Base64.
    Json toJson() const override;

    // `updateDate` is always taken over, even when absent; the other fields are kept unless
    // `changes` gives them.
    ServerSetting copyWith(
        std::optional<QDateTime> updateDate, const Changes& changes = Changes {}) const;

    QString getFullname() const override;
    QString className() const override;
};
