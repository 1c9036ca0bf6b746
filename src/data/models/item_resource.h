#pragma once

#include "data/models/extra_info.h"
#include "data/models/mother_object.h"

#include <QList>

// A product or service line of a contact, a company or a bill (table "product.item_resource").
class ItemResource : public MotherObject
{
public:
    std::optional<int> idItem;
    std::optional<QString> resource;
    std::optional<int> idResource;
    std::optional<QString> category;
    std::optional<QString> resourceName;
    std::optional<QString> itemName;
    std::optional<int> quantity;
    std::optional<double> price;
    std::optional<QString> type;
    std::optional<QDateTime> endDate;
    std::optional<QString> company;
    // 1 for a favourite line, else 0.
    std::optional<int> tickler;
    std::optional<double> taxe;
    std::optional<QString> description;
    std::optional<int> idBill;
    std::optional<QString> account;
    std::optional<double> total;
    std::optional<QList<ExtraInfo>> lstExtraInfo;

    // The members that an edit replaces: description, lstExtraInfo, quantity, price, total,
    // tickler and updateDate always (absent clears); idItem, itemName and resourceName only when
    // given.
    struct Changes
    {
        std::optional<QString> description {};
        std::optional<QList<ExtraInfo>> lstExtraInfo {};
        std::optional<int> quantity {};
        std::optional<double> price {};
        std::optional<double> total {};
        std::optional<int> tickler {};
        std::optional<QDateTime> updateDate {};
        std::optional<int> idItem {};
        std::optional<QString> itemName {};
        std::optional<QString> resourceName {};
    };

    // Lenient where the others are strict: "id", "id_client", "is_deleted" and "userid_create"
    // default to 0; dates are any value's text read as ISO-8601 (fraction kept), decimals accept
    // numbers and texts, and neither ever fails. Integers and texts of another type, and extra
    // information that is not a list of objects, throw JsonTypeError.
    static ItemResource fromJson(const Json& json);
    // The base writer's keys, then the own keys in declaration order; "end_date" as ISO-8601 and
    // "lstExtraInfo" always written (null when absent).
    Json toJson() const override;
    ItemResource copyWith(const Changes& changes) const;
    // A line's total as every screen stores it: quantity × price, rounded to the cent.
    static double totalOf(int quantity, double price);
    // The product's name; else the owner's display name; else empty.
    QString getFullname() const override;
    QString className() const override { return QStringLiteral("ItemResource"); }
    QVariant member(const QString& name) const override;
};
