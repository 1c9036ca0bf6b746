#pragma once

#include "data/models/json.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

// A participant of an appointment (a customer or a professional); it travels inside the
// appointment and has no table of its own.
class RdvContact
{
public:
    std::optional<int> id;
    std::optional<int> idClient;
    std::optional<int> idRdv;
    std::optional<int> idStatus;
    std::optional<int> idContact;
    std::optional<int> idList;
    // "client" or "professionnal".
    std::optional<QString> typeContact;
    std::optional<QString> contactName;
    std::optional<QString> sitePosition;
    std::optional<int> isAnonyme;
    std::optional<int> isCancelled;
    std::optional<int> isDeleted;
    // Filled by the server; carried through unchanged.
    std::optional<QString> hourStatus1;
    std::optional<QString> hourStatus2;
    std::optional<QString> hourStatus3;
    std::optional<QString> hourStatus4;
    std::optional<QString> hourStatus5;
    std::optional<QDateTime> updateDate;
    std::optional<QDateTime> createDate;

    // Numbers are cut toward zero, texts must be texts, dates strict ISO-8601; absent or null
    // gives none. Throws JsonTypeError.
    static RdvContact fromJson(const Json& json);
    // Every key, absent values as null, dates as ISO-8601 ("update_date" before "create_date").
    Json toJson() const;
    // "id", "idClient" and "isDeleted" by name; an invalid QVariant otherwise or when absent.
    QVariant member(const QString& name) const;
};
