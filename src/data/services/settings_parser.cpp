/*
 * Reads loosely typed setting values by the type the QVariant holds, not by what Qt could convert
 * it to, so a boolean never reads as a number. Both number readers share one text conversion.
 */
#include "data/services/settings_parser.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {
bool isText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

bool isInteger(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

bool isReal(const QVariant& value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

std::optional<double> realFromText(const QString& text)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}
} // namespace

double SettingsParser::parseDouble(const QVariant& value, double defaultValue)
{
    if (isInteger(value) || isReal(value))
        return value.toDouble();
    if (isText(value))
        return realFromText(value.toString()).value_or(defaultValue);
    return defaultValue;
}

int SettingsParser::parseInt(const QVariant& value, int defaultValue)
{
    if (isInteger(value)) {
        bool ok = false;
        const int number = value.toInt(&ok);
        return ok ? number : defaultValue;
    }
    if (!isText(value))
        return defaultValue;
    const std::optional<double> real = realFromText(value.toString());
    // Qt reads "inf" and "nan" as doubles. NaN would pass both range comparisons below and reach
    // the cast, which is undefined for it.
    if (!real || !std::isfinite(*real))
        return defaultValue;
    // Truncated before the range test, so "2147483647.9" still gives 2147483647 while "2147483648"
    // gives the default.
    const double truncated = std::trunc(*real);
    // A number beyond the range of an integer has no integer reading.
    if (truncated < std::numeric_limits<int>::min() || truncated > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(truncated);
}

bool SettingsParser::parseBool(const QVariant& value, bool defaultValue)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // Text never falls back to the default: "1" and "yes" are false, and so is " true", since
    // nothing is trimmed here.
    if (isText(value))
        return value.toString().toLower() == QLatin1String("true");
    return defaultValue;
}
