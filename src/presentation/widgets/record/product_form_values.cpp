/*
 * Converts an item into the texts of the edit form, and those texts back into the JSON keys of a
 * save. Opening and cancelling share one conversion and differ only in how prices are written. On
 * the way back the prices alone are checked, and every value is sent as a string.
 */
#include "presentation/widgets/record/product_form_values.h"

#include "data/models/decimal_text.h"
#include "data/models/item.h"
#include "presentation/widgets/record/product_line_dialog.h"

#include <nlohmann/json.hpp>

namespace {
// `price` is called only for a price that is present; an absent value becomes an empty text, not a
// zero. With priceTwoDecimals, 12.5 gives "12.50".
ProductTexts textsOf(const Item& item, QString (*price)(double))
{
    auto priceText
        = [price](const std::optional<double>& value) { return value ? price(*value) : QString(); };
    return { item.ref.value_or(QString()), item.name.value_or(QString()),
        priceText(item.priceUnitSell), priceText(item.priceUnitBuy),
        item.warranty ? QString::number(*item.warranty) : QString(),
        item.description.value_or(QString()) };
}

QString priceTwoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

// A price as it is sent: empty stays empty, a number is written with "." as typed.
std::optional<QString> priceToSend(const QString& typed)
{
    if (typed.trimmed().isEmpty())
        return typed;
    if (!ProductLineDialog::readPrice(typed))
        return std::nullopt;
    // Once readPrice has accepted it, " 12,50 " is sent as "12.50".
    QString sent = typed.trimmed();
    sent.replace(QLatin1Char(','), QLatin1Char('.'));
    return sent;
}
} // namespace

ProductTexts ProductTexts::onOpen(const Item& item)
{
    return textsOf(item, &priceTwoDecimals);
}

ProductTexts ProductTexts::onCancel(const Item& item)
{
    return textsOf(item, &decimalText);
}

// One unreadable price gives no keys at all, so a caller must test the result before saving. An
// empty price does not count as unreadable.
std::optional<Json> ProductTexts::saveKeys(const QString& unit) const
{
    const std::optional<QString> sell = priceToSend(priceSell);
    const std::optional<QString> buy = priceToSend(priceBuy);
    if (!sell || !buy)
        return std::nullopt;
    Json keys = Json::object();
    keys["ref"] = ref.toStdString();
    keys["name"] = name.toStdString();
    keys["price_unit_sell"] = sell->toStdString();
    keys["price_unit_buy"] = buy->toStdString();
    keys["warranty"] = warranty.toStdString();
    keys["warranty_unit"] = unit.toStdString();
    keys["description"] = description.toStdString();
    return keys;
}
