#pragma once

#include "data/models/mother_object.h"

// A relation between two contacts, A and B (table "person.relation"), with both display names as
// they were when it was saved. A is the contact in whose view the relation was created.
class Relation : public MotherObject
{
public:
    std::optional<int> idContactA;
    std::optional<int> idContactB;
    std::optional<QString> relation;
    std::optional<QString> note;
    // 1 when the person may share the information, else 0.
    std::optional<int> autorized;
    std::optional<QString> key;
    std::optional<QString> value;
    std::optional<QString> contactaName;
    std::optional<QString> contactbName;
    std::optional<QString> phone;
    std::optional<QString> email;
    // A date kept as the text it was sent as.
    std::optional<QString> date;
    std::optional<int> ordre;

    // The members that an edit replaces: autorized, email, note, phone, relation and updateDate
    // always (absent clears); the two names and the two contact ids only when given.
    struct Changes
    {
        std::optional<int> autorized {};
        std::optional<QString> email {};
        std::optional<QString> note {};
        std::optional<QString> phone {};
        std::optional<QString> relation {};
        std::optional<QDateTime> updateDate {};
        std::optional<QString> contactaName {};
        std::optional<QString> contactbName {};
        std::optional<int> idContactA {};
        std::optional<int> idContactB {};
    };

    // Types are strict (a wrong type throws JsonTypeError); absent "id_client" and "is_deleted"
    // give 0; dates are read leniently and never fail.
    static Relation fromJson(const Json& json);
    // The base writer's keys, then the own keys in declaration order.
    Json toJson() const override;
    Relation copyWith(const Changes& changes) const;
    // Contact B's name; else the relation; else empty.
    QString getFullname() const override;
    QString className() const override { return QStringLiteral("Relation"); }
    QVariant member(const QString& name) const override;
};
