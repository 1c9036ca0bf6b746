/*
 * Turns single values of a JSON record into Qt and standard types, and back again. Each reader
 * looks its key up through find, then treats input it cannot use in one of two ways: the strict
 * ones throw a JsonTypeError that names the key, the lenient ones give nullopt. The parsing of
 * numbers sits in helpers that take a bare QString, so a whole number sent as text follows the
 * same rules in the readers that accept one. Nothing here keeps state between calls, and the
 * writers that take an optional turn an absent value into null.
 */
#include "data/models/json_readers.h"

#include "data/models/pure_helper.h"

#include <cmath>
#include <limits>

namespace {
std::string keyText(std::string_view key)
{
    return "\"" + std::string(key) + "\"";
}

// The message gives the type found, not the content, as in: "quantity" must be an integer, not
// string. Being noreturn, it lets a caller read the value right after its type check without
// another branch.
[[noreturn]] void wrongType(std::string_view key, const Json& value, const char* expected)
{
    throw JsonTypeError(keyText(key) + " must be " + expected + ", not " + value.type_name());
}

std::optional<QDateTime> readWith(
    const Json& object, std::string_view key, QDateTime (*reader)(const QString&))
{
    const Json* value = JsonRead::find(object, key);
    if (!value || value->is_null())
        return std::nullopt;
    if (!value->is_string())
        wrongType(key, *value, "a date text");
    // Callers then meet a badly formed date as the same error as a wrong type, with the key in
    // front. Only FormatError is translated; another exception from the reader passes through
    // unchanged.
    try {
        return reader(toQString(value->get<std::string>()));
    } catch (const FormatError& error) {
        throw JsonTypeError(keyText(key) + ": " + error.what());
    }
}
} // namespace

namespace JsonRead {

// The pointer aims into `object` itself, so it holds only while that object lives and is not
// modified.
const Json* find(const Json& object, std::string_view key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

bool isMissing(const Json& object, std::string_view key)
{
    const Json* value = find(object, key);
    return !value || value->is_null();
}

int strictInt(const Json& object, std::string_view key)
{
    const Json* value = find(object, key);
    if (!value || !value->is_number_integer())
        throw JsonTypeError(keyText(key) + " must be an integer");
    return value->get<int>();
}

std::optional<int> optionalInt(const Json& object, std::string_view key)
{
    const Json* value = find(object, key);
    if (!value || value->is_null())
        return std::nullopt;
    if (!value->is_number_integer())
        wrongType(key, *value, "an integer");
    return value->get<int>();
}

int intOr(const Json& object, std::string_view key, int fallback)
{
    return optionalInt(object, key).value_or(fallback);
}

std::optional<int> truncatedInt(const Json& object, std::string_view key)
{
    const Json* value = find(object, key);
    if (!value || value->is_null())
        return std::nullopt;
    if (!value->is_number())
        wrongType(key, *value, "a number");
    // Cutting comes before the range test, so 2147483647.9 still gives 2147483647 while
    // 2147483648.0 fails; -0.9 gives 0.
    const double number = std::trunc(value->get<double>());
    // Written as a negated "within range" so that a NaN, which fails both comparisons, also ends
    // in the throw. The test must precede the cast: converting a double that an int cannot hold is
    // undefined behaviour.
    if (!(number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()))
        throw JsonTypeError(keyText(key) + " is out of range");
    return static_cast<int>(number);
}

int requiredTruncatedInt(const Json& object, std::string_view key)
{
    const std::optional<int> number = truncatedInt(object, key);
    if (!number)
        throw JsonTypeError(keyText(key) + " must be a number");
    return *number;
}

std::optional<int> truncatedIntOrText(const Json& object, std::string_view key)
{
    const Json* value = find(object, key);
    // The number 12.9 takes this path and gives 12, but the text "12.9" goes on below and fails,
    // since parseWholeNumber accepts no decimal point.
    if (!value || !value->is_string())
        return truncatedInt(object, key);
    const QString text = toQString(value->get<std::string>());
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<int> number = parseWholeNumber(text);
    if (!number)
        wrongType(key, *value, "a whole number");
    return number;
}

QString textForm(const Json& value)
{
    // A text is returned as it is, because dump would wrap it in quotes and escape it.
    if (value.is_string())
        return toQString(value.get<std::string>());
    if (value.is_number_float()) {
        // A number with a fraction part always shows its decimal point (12.0, not 12).
        const std::string dumped = value.dump();
        return toQString(dumped.find_first_of(".eE") == std::string::npos ? dumped + ".0" : dumped);
    }
    return toQString(value.dump());
}

// Sign and base prefix are taken off in that order and the magnitude is parsed alone: "-0x10"
// loses "-", then "0x", and "10" in base 16 gives 16, returned as -16.
std::optional<int> parseWholeNumber(const QString& text)
{
    QString digits = text.trimmed();
    bool negative = false;
    if (digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-'))) {
        negative = digits.startsWith(QLatin1Char('-'));
        digits.remove(0, 1);
    }
    int base = 10;
    if (digits.startsWith(QLatin1String("0x")) || digits.startsWith(QLatin1String("0X"))) {
        base = 16;
        digits.remove(0, 2);
    }
    // toLongLong accepts a sign of its own, so a second one, as in "--5" or "0x-5", has to be
    // refused here. The empty case covers a lone sign or a bare "0x".
    if (digits.isEmpty() || digits.startsWith(QLatin1Char('+'))
        || digits.startsWith(QLatin1Char('-')))
        return std::nullopt;
    bool ok = false;
    const qlonglong number = digits.toLongLong(&ok, base);
    // The magnitude may reach 2147483648, one above the largest int, because "-2147483648" fits an
    // int. Once the sign is applied, the next test turns the same digits away when they are
    // positive.
    if (!ok || number > std::numeric_limits<int>::max() + 1LL)
        return std::nullopt;
    const qlonglong signedNumber = negative ? -number : number;
    if (signedNumber > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(signedNumber);
}

std::optional<int> intFromText(const Json& object, std::string_view key)
{
    const Json* value = find(object, key);
    if (!value || value->is_null())
        return std::nullopt;
    // A value such as 12.0 or true becomes "12.0" or "true", which is no whole number, so it gives
    // nullopt instead of an error.
    return parseWholeNumber(textForm(*value));
}

std::optional<QString> optionalText(const Json& object, std::string_view key)
{
    const Json* value = find(object, key);
    if (!value || value->is_null())
        return std::nullopt;
    if (!value->is_string())
        wrongType(key, *value, "a text");
    return toQString(value->get<std::string>());
}

QString textOr(const Json& object, std::string_view key, const QString& fallback)
{
    return optionalText(object, key).value_or(fallback);
}

QString strictText(const Json& object, std::string_view key)
{
    const Json* value = find(object, key);
    if (!value || !value->is_string())
        throw JsonTypeError(keyText(key) + " must be a text");
    return toQString(value->get<std::string>());
}

std::optional<double> parseDecimal(const QString& text)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

std::optional<double> lenientDecimal(const Json& object, std::string_view key)
{
    const Json* value = find(object, key);
    if (!value)
        return std::nullopt;
    if (value->is_number())
        return value->get<double>();
    if (value->is_string())
        return parseDecimal(toQString(value->get_ref<const std::string&>()));
    return std::nullopt;
}

std::optional<bool> optionalBool(const Json& object, std::string_view key)
{
    const Json* value = find(object, key);
    if (!value || value->is_null())
        return std::nullopt;
    if (!value->is_boolean())
        wrongType(key, *value, "a boolean");
    return value->get<bool>();
}

std::optional<double> optionalDouble(const Json& object, std::string_view key)
{
    const Json* value = find(object, key);
    if (!value || value->is_null())
        return std::nullopt;
    // An integer passes too, 12 becoming 12.0, but the text "12" fails here although
    // lenientDecimal would read it.
    if (!value->is_number())
        wrongType(key, *value, "a number");
    return value->get<double>();
}

std::optional<QDateTime> lenientDate(const Json& object, std::string_view key)
{
    const Json* value = find(object, key);
    return value ? PureHelper::parseDate(*value) : std::nullopt;
}

std::optional<QDateTime> looseDate(const Json& object, std::string_view key)
{
    const Json* value = find(object, key);
    // Null has to stop here, since textForm would turn it into the word "null" and pass that on as
    // a date.
    if (!value || value->is_null())
        return std::nullopt;
    return PureHelper::parseIso8601(textForm(*value));
}

std::optional<QDateTime> strictDate(const Json& object, std::string_view key)
{
    const Json* value = find(object, key);
    if (!value || value->is_null())
        return std::nullopt;
    if (!value->is_string())
        wrongType(key, *value, "a date text");
    const QString text = toQString(value->get<std::string>());
    std::optional<QDateTime> date = PureHelper::parseIso8601(text);
    if (!date)
        throw JsonTypeError(keyText(key) + ": invalid date format " + text.toStdString());
    return date;
}

std::optional<QDateTime> strictDateOrEmpty(const Json& object, std::string_view key)
{
    const Json* value = find(object, key);
    // The type test must come first: get_ref throws on a value that is not a string. A text of
    // spaces is not empty and still goes through strictDate.
    if (value && value->is_string() && value->get_ref<const std::string&>().empty())
        return std::nullopt;
    return strictDate(object, key);
}

std::optional<QDateTime> serverDate(const Json& object, std::string_view key)
{
    return readWith(object, key, &PureHelper::getDatetimeFromStringWithoutTime);
}

std::optional<QDateTime> serverDateTime(const Json& object, std::string_view key)
{
    return readWith(object, key, &PureHelper::getDatetimeFromStringWithTime);
}

std::optional<QByteArray> binary(const Json& object, std::string_view key)
{
    const Json* value = find(object, key);
    if (!value)
        return std::nullopt;
    // JSON text has no binary type, so this branch serves values built in memory or read from a
    // binary format. The QByteArray constructor copies the bytes, leaving handleBinary independent
    // of the JSON value's storage.
    if (value->is_binary()) {
        const Json::binary_t& raw = value->get_binary();
        return PureHelper::handleBinary(QByteArray(
            reinterpret_cast<const char*>(raw.data()), static_cast<qsizetype>(raw.size())));
    }
    return PureHelper::handleBinary(*value);
}

} // namespace JsonRead

namespace JsonWrite {

// For a QString this plain function is preferred over the template of the same name, which would
// need the JSON library to convert a QString by itself.
Json orNull(const std::optional<QString>& value)
{
    return value ? Json(value->toStdString()) : Json(nullptr);
}

Json text(const QString& value)
{
    return Json(value.toStdString());
}

Json isoDateOrNull(const std::optional<QDateTime>& value)
{
    return value ? Json(PureHelper::toIso8601String(*value).toStdString()) : Json(nullptr);
}

Json base64OrNull(const std::optional<QByteArray>& value)
{
    // A present but empty array is written as an empty text, so it stays distinct from an absent
    // one.
    return value ? Json(value->toBase64().toStdString()) : Json(nullptr);
}

} // namespace JsonWrite
