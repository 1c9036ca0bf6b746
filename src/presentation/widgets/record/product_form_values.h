#pragma once

#include "data/models/json.h"

#include <QString>

#include <optional>

class Item;

// The texts of the product card's edit form, and how they are taken from a product and turned
// into the keys that a save writes.
struct ProductTexts
{
    QString ref;
    QString name;
    QString priceSell;
    QString priceBuy;
    QString warranty;
    QString description;

    // As the tab first shows them: prices with exactly two decimals; absent values empty.
    static ProductTexts onOpen(const Item& item);
    // As "Annuler" puts them back: prices in their shortest decimal form (12.5, 12.0).
    static ProductTexts onCancel(const Item& item);

    // "ref", "name", "price_unit_sell", "price_unit_buy", "warranty", "warranty_unit",
    // "description", in that order: the texts (prices with "," read as "."; an empty field an
    // empty text) and `unit`. None when a price is neither empty nor a number.
    std::optional<Json> saveKeys(const QString& unit) const;
};
