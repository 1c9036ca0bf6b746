#pragma once

#include "data/models/json.h"
#include "data/models/read_errors.h"
#include "data/models/rows_read.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <string_view>

// The readers' templates work on JSON values: this header, meant for the .cpp files of records,
// needs the full JSON header.
#include <nlohmann/json.hpp>

// The small reading rules that record readers combine. Each record picks, key by key, the rule
// its own format needs; "fails" means a JsonTypeError that ends the whole read.
namespace JsonRead {

// The value under `key`, or nullptr when the key is absent or `object` is not an object.
const Json* find(const Json& object, std::string_view key);
// True when the key is absent or holds null.
bool isMissing(const Json& object, std::string_view key);

// Integers: a JSON integer (12, not 12.0 and not "12").
// Required: absent, null or another type fails.
int strictInt(const Json& object, std::string_view key);
// Absent or null gives nullopt; another type fails.
std::optional<int> optionalInt(const Json& object, std::string_view key);
// Absent or null gives `fallback`; another type fails.
int intOr(const Json& object, std::string_view key, int fallback);

// Numbers cut toward zero: a JSON number (12, 12.9 -> 12). Absent or null gives nullopt; another
// type, or a number beyond the range of an integer, fails.
std::optional<int> truncatedInt(const Json& object, std::string_view key);
// Required: absent or null fails too.
int requiredTruncatedInt(const Json& object, std::string_view key);
// As truncatedInt, for a key that screens save as the text typed: a text is read as a whole
// number (parseWholeNumber), a blank text gives nullopt; a text that is no number fails.
std::optional<int> truncatedIntOrText(const Json& object, std::string_view key);

// Integers sent as any JSON value: the value's text form (12 -> "12", 12.0 -> "12.0",
// "12" -> "12") read as a whole decimal number with an optional sign, white space around it
// ignored, "0x" for hexadecimal. Absent, null or unreadable gives nullopt.
std::optional<int> intFromText(const Json& object, std::string_view key);
// The text form of any JSON value, as intFromText reads it.
QString textForm(const Json& value);
// Reads a whole number from a text as intFromText does.
std::optional<int> parseWholeNumber(const QString& text);

// Texts: absent or null gives nullopt (or `fallback`); another type fails.
std::optional<QString> optionalText(const Json& object, std::string_view key);
QString textOr(const Json& object, std::string_view key, const QString& fallback);
// Required text: absent, null or another type fails.
QString strictText(const Json& object, std::string_view key);

// Decimals that never fail: a JSON number as it is, a text spelling a decimal number (white space
// around it allowed, a point before the fraction, an optional exponent). Absent, null, another
// type, or a text that spells no finite number gives nullopt.
std::optional<double> lenientDecimal(const Json& object, std::string_view key);
// Reads a decimal number from a text as lenientDecimal does.
std::optional<double> parseDecimal(const QString& text);

// Booleans: absent or null gives nullopt; another type fails.
std::optional<bool> optionalBool(const Json& object, std::string_view key);
// Numbers with or without a fraction: absent or null gives nullopt; another type fails.
std::optional<double> optionalDouble(const Json& object, std::string_view key);

// Dates, by the four readers records use.
// Lenient: PureHelper::parseDate of the value; never fails.
std::optional<QDateTime> lenientDate(const Json& object, std::string_view key);
// Loose: any value but null is read as its text form (textForm) by PureHelper::parseIso8601,
// nothing cut; never fails.
std::optional<QDateTime> looseDate(const Json& object, std::string_view key);
// Strict ISO-8601: absent or null gives nullopt; a text that does not parse, or another type,
// fails.
std::optional<QDateTime> strictDate(const Json& object, std::string_view key);
// As strictDate, but the empty text also gives nullopt.
std::optional<QDateTime> strictDateOrEmpty(const Json& object, std::string_view key);
// "yyyy-MM-dd" (PureHelper::getDatetimeFromStringWithoutTime): absent or null gives nullopt;
// another type or a text of another form fails.
std::optional<QDateTime> serverDate(const Json& object, std::string_view key);
// "yyyy-MM-dd HH:mm:ss" (PureHelper::getDatetimeFromStringWithTime), with the same failures.
std::optional<QDateTime> serverDateTime(const Json& object, std::string_view key);

// Binary content through PureHelper::handleBinary (raw JSON bytes are taken as they are); never
// fails.
std::optional<QByteArray> binary(const Json& object, std::string_view key);

// A list of child records: absent or null gives nullopt, as does a value that is not an array
// (the record is read without that list); each element is read by `read`, and an element that is
// not an object or that `read` rejects is left out and noted in the ReadReport alive (readRows).
template<typename T, typename Reader>
std::optional<QList<T>> recordList(const Json& object, std::string_view key, Reader read)
{
    const Json* value = find(object, key);
    if (!value || !value->is_array())
        return std::nullopt;
    const QString list = QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
    RowsRead<T> children = readRows<T>(*value, list, read);
    for (DroppedRow& dropped : children.dropped)
        ReadReport::note(std::move(dropped));
    return std::move(children.rows);
}

} // namespace JsonRead

// Small writing helpers shared by record writers.
namespace JsonWrite {
// The value, or null when absent.
template<typename T> Json orNull(const std::optional<T>& value)
{
    return value ? Json(*value) : Json(nullptr);
}
Json orNull(const std::optional<QString>& value);
Json text(const QString& value);
// An ISO-8601 text (yyyy-MM-ddTHH:mm:ss.SSS, "Z" for a UTC time), or null when absent.
Json isoDateOrNull(const std::optional<QDateTime>& value);
// The standard Base64 text of the bytes, or null when absent.
Json base64OrNull(const std::optional<QByteArray>& value);

// Writes each element's toJson() into a new array.
template<typename List> Json array(const List& records)
{
    Json out = Json::array();
    for (const auto& record : records)
        out.push_back(record.toJson());
    return out;
}
} // namespace JsonWrite
