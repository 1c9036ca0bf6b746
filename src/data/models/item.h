#pragma once

#include "data/models/entity.h"

// A product or service of the tenant's catalogue (table "product.item").
class Item : public Entity
{
public:
    std::optional<int> idLocal;
    std::optional<int> idCompartment;
    std::optional<int> idType;
    std::optional<int> idContact;
    std::optional<int> idCategorie;
    std::optional<int> idCompany;
    std::optional<int> idSite;
    std::optional<QString> ref;
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> key;
    std::optional<QString> value;
    std::optional<QString> note;
    std::optional<QString> status;
    std::optional<QString> unitType;
    std::optional<QString> width;
    std::optional<QString> height;
    std::optional<QString> weight;
    std::optional<QString> length;
    std::optional<QString> color;
    std::optional<int> warranty;
    std::optional<QString> warrantyUnit;
    std::optional<double> priceUnitBuy;
    std::optional<double> priceUnitSell;
    std::optional<double> coeffMarge;
    std::optional<QString> ean13;
    std::optional<QString> supplyMethod;
    std::optional<int> quantityCurrent;
    std::optional<int> quantityMax;
    std::optional<int> quantityAlert;
    std::optional<QString> accountExpense;
    std::optional<QString> accountRecipe;
    std::optional<QString> companyName;
    // The photo, one number per byte: a product's photo travels as a JSON array, not as Base64.
    std::optional<QList<int>> bytePhotos;
    std::optional<QString> imageName;
    std::optional<int> isnotModifiable;
    std::optional<int> isPublic;

    // Integers are JSON numbers cut toward zero ("id_client" required, "is_deleted" 0 when
    // absent), texts must be texts, dates ISO-8601 texts and the photo an array of numbers; any
    // other value throws JsonTypeError. Prices never fail: absent gives 0.0, a number or a text
    // spelling a decimal number is taken, anything else gives none.
    static Item fromJson(const Json& json);
    // All 47 keys: the base writer's, the four lists (null when absent), then the own keys in
    // declaration order, prices as decimals and the photo as an array of numbers.
    Json toJson() const override;
    // The name without direction marks, or empty.
    QString getFullname() const override;
    QString className() const override { return QStringLiteral("Item"); }
    // The photo (bytePhotos) is answered as a QByteArray, as for the other records.
    QVariant member(const QString& memberName) const override;
};
