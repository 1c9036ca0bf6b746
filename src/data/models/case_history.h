#pragma once

#include "data/models/mother_object.h"

// One dated entry of a case. Its body is the Base64 text of an HTML document's UTF-8 bytes,
// which the record carries without decoding.
class CaseHistory : public MotherObject
{
public:
    // The members that copyWith may replace; an absent one keeps the copied value.
    struct Changes
    {
        std::optional<QString> date {};
        std::optional<QString> description {};
        std::optional<int> idCase {};
        std::optional<int> isDeleted {};
        std::optional<QString> note {};
        std::optional<QDateTime> updateDate {};
    };

    std::optional<int> idCase;
    std::optional<int> idType;
    std::optional<int> idItem;
    // The body, Base64 of the HTML's UTF-8 bytes.
    std::optional<QString> note;
    // The subject line.
    std::optional<QString> description;
    std::optional<int> chargeTime;
    // "yyyy-MM-dd HH:mm:ss".
    std::optional<QString> date;
    std::optional<int> isBilled;
    // Position among the case's entries.
    std::optional<int> ordre;
    std::optional<int> isEditable;
    // Carried to the server as is; never shown, logged or read by name.
    std::optional<QString> password;
    std::optional<QString> itemName;
    std::optional<QString> resourceName;
    std::optional<QString> key;
    std::optional<QString> value;
    std::optional<int> idResource;
    std::optional<QString> resource;

    // "id_client" must be a JSON integer; every other integer is a JSON integer or none, texts
    // are JSON texts or none; dates are read leniently. Throws JsonTypeError.
    static CaseHistory fromJson(const Json& json);
    // The base keys, then the entry's own keys, null for none.
    Json toJson() const override;
    CaseHistory copyWith(const Changes& changes) const;

    QString getFullname() const override { return description.value_or(QString()); }
    QString className() const override { return QStringLiteral("CaseHistory"); }
    QVariant member(const QString& name) const override;
};
