/*
 * Checks that a row's keys are columns of its table and that each value has the type its column's
 * kind asks for, and lists the text columns of the known tables. checkColumnTypes finds a key's
 * kind with findColumn, asks mismatch for the words of a refusal, and throws at the first key that
 * fails. Once the row itself passes, it calls itself for each carried row through
 * forEachCarriedRow.
 */
#include "column_types.h"

#include "column_table.h"
#include "known_tables.h"
#include "request_error.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <regex>
#include <vector>

namespace testserver {
namespace {

bool fitsWhole(std::int64_t value)
{
    return value >= std::numeric_limits<std::int32_t>::min()
        && value <= std::numeric_limits<std::int32_t>::max();
}

bool isWhole(const Json& value)
{
    // The unsigned case is compared as unsigned: read as a signed 64-bit number,
    // 18446744073709551615 would become -1 and pass.
    if (value.is_number_integer())
        return value.is_number_unsigned() ? value.get<std::uint64_t>()
                <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                                          : fitsWhole(value.get<std::int64_t>());
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // 12.0 counts as whole and 12.5 does not; NaN fails the equality, infinity the range.
        return std::trunc(number) == number
            && number >= static_cast<double>(std::numeric_limits<std::int32_t>::min())
            && number <= static_cast<double>(std::numeric_limits<std::int32_t>::max());
    }
    if (value.is_string()) {
        static const std::regex form(R"(-?\d{1,10})");
        const std::string& text = value.get_ref<const std::string&>();
        // At most ten digits reach stoll, so it cannot overflow; "2147483648" has the right form
        // but is refused by fitsWhole, being one above the maximum.
        return text.empty() || (std::regex_match(text, form) && fitsWhole(std::stoll(text)));
    }
    return false;
}

// Accepts "12,50", "1.5e3" and the empty text; refuses ".5", as a digit must come before the
// separator, and "1 000" for its space.
bool isDecimal(const Json& value)
{
    // As amounts are written: up to the 17 digits that tell a double apart, or in exponent form.
    static const std::regex form(R"(-?\d{1,17}([.,]\d{1,17})?([eE][+-]?\d{1,3})?)");
    if (value.is_number())
        return std::isfinite(value.get<double>());
    return value.is_string()
        && (value.get_ref<const std::string&>().empty()
            || std::regex_match(value.get_ref<const std::string&>(), form));
}

// A list whose elements `fits`, or a text holding one.
template<typename Fits> bool isListOf(const Json& value, Fits fits)
{
    if (value.is_string()) {
        if (value.get_ref<const std::string&>().empty())
            return true;
        const std::optional<Json> held = readJson(value.get_ref<const std::string&>());
        // Requiring an array here keeps the recursion to one level: a text that holds another text
        // is refused.
        return held && held->is_array() && isListOf(*held, fits);
    }
    if (!value.is_array())
        return false;
    for (const Json& element : value) {
        if (!fits(element))
            return false;
    }
    return true;
}

// None when `value` holds `kind`; the words of the refusal otherwise.
const char* mismatch(ColumnKind kind, const Json& value)
{
    using K = ColumnKind;
    switch (kind) {
    case K::identifier:
        return value.is_number_integer() ? nullptr : "un nombre entier";
    case K::whole:
        return isWhole(value) ? nullptr : "un nombre entier";
    case K::decimal:
        return isDecimal(value) ? nullptr : "un nombre";
    case K::label:
    case K::text:
    case K::note:
    case K::html:
    case K::document:
        return value.is_string() ? nullptr : "un texte";
    case K::wholes:
        // isWhole alone would also let through 3.0 and "3", so the integer test narrows it.
        return isListOf(value, [](const Json& id) { return id.is_number_integer() && isWhole(id); })
            ? nullptr
            : "une liste de nombres entiers";
    case K::texts:
        return isListOf(value, [](const Json& text) { return text.is_string(); })
            ? nullptr
            : "une liste de textes";
    case K::strictWhole:
        return value.is_number_integer() && isWhole(value) ? nullptr : "un nombre entier";
    case K::strictNumber:
        return value.is_number() ? nullptr : "un nombre";
    case K::flag:
        return value.is_boolean() || (value.is_number() && isWhole(value)) ? nullptr : "un booléen";
    case K::wholeOrLabel:
        return value.is_string() || (value.is_number() && isWhole(value))
            ? nullptr
            : "un nombre entier ou un texte";
    case K::rows:
    case K::savedRows:
        return value.is_array()
                && std::all_of(
                    value.begin(), value.end(), [](const Json& row) { return row.is_object(); })
            ? nullptr
            : "une liste d'objets";
    }
    // Reached only by a value outside the enumeration, as each kind returns above.
    return nullptr;
}

} // namespace

void forEachCarriedRow(const std::string& table, const Json& row,
    const std::function<void(const std::string&, const Json&)>& each)
{
    // Goes down one level only; a callback that calls this function again, as checkColumnTypes
    // does, reaches the deeper rows.
    if (!row.is_object())
        return;
    for (const auto& [key, value] : row.items()) {
        const ColumnSpec* column = findColumn(table, key);
        if (!column || column->kind != ColumnKind::rows || !value.is_array())
            continue;
        for (const Json& child : value)
            each(std::string(column->rowsOf), child);
    }
}

void checkColumnTypes(const std::string& table, const Json& row)
{
    if (!row.is_object())
        return;
    for (const auto& [key, value] : row.items()) {
        const ColumnSpec* column = findColumn(table, key);
        if (!column)
            throw RequestError(400, "\"" + key + "\" n'est pas une colonne de " + table);
        // Null is let through after the lookup, so a null under an unknown key is still refused;
        // mismatch itself would refuse null for every kind.
        if (value.is_null())
            continue;
        if (const char* expected = mismatch(column->kind, value))
            throw RequestError(400, "\"" + key + "\" doit être " + expected);
    }
    // The rows that a row carries are typed as those of their own table.
    forEachCarriedRow(table, row, checkColumnTypes);
}

// Follows the order of knownTables and, within a table, that of its declaration; a table without
// columns of its own adds nothing.
std::vector<std::pair<std::string, std::string>> textColumns()
{
    std::vector<std::pair<std::string, std::string>> texts;
    for (const std::string& table : knownTables()) {
        for (const ColumnSpec& column : ownColumnsOf(table)) {
            if (isTextKind(column.kind))
                texts.emplace_back(table, std::string(column.name));
        }
    }
    return texts;
}

} // namespace testserver
