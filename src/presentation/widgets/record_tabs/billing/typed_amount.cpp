/*
 * Turns typed text into numbers by replacing commas with points before JsonRead::parseDecimal
 * reads it; quantity then refuses what an int cannot hold exactly.
 */
#include "presentation/widgets/record_tabs/billing/typed_amount.h"

#include "data/models/json_readers.h"

#include <cmath>
#include <limits>

std::optional<double> TypedAmount::price(const QString& text)
{
    QString decimal = text;
    decimal.replace(QLatin1Char(','), QLatin1Char('.'));
    return JsonRead::parseDecimal(decimal);
}

std::optional<int> TypedAmount::quantity(const QString& text)
{
    const std::optional<double> value = price(text);
    // The range is tested before the cast, which is undefined for a double beyond int. "3,5"
    // truncates to 3, differs from 3.5 and gives none.
    if (!value || std::trunc(*value) != *value
        || std::fabs(*value) > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*value);
}
