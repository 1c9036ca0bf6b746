#include "column_limits.h"

#include "column_types.h"
#include "request_error.h"

#include <array>
#include <set>
#include <string_view>
#include <utility>

namespace testserver {
namespace {

enum class Use { label, text, note, html, document };

struct LengthRule
{
    // A table, or "*" for every table that has no rule of its own for the column.
    std::string_view table;
    std::string_view column;
    Use use;
};

// The one table of the text columns' lengths; a text column that no rule names is a label.
constexpr std::array lengthRules {
    // Documents and pictures: the body limit only.
    LengthRule { "*", "byte_document", Use::document },
    LengthRule { "*", "byte_photos", Use::document },
    LengthRule { "public.settings", "bytes", Use::document },
    // HTML and the preferences text.
    LengthRule { "public.form", "html", Use::html },
    LengthRule { "public.case_history", "note", Use::html },
    LengthRule { "public.settings", "text", Use::html },
    // The notes and descriptions of the records.
    LengthRule { "person.contact", "note", Use::note },
    LengthRule { "person.company", "note", Use::note },
    LengthRule { "product.item", "note", Use::note },
    LengthRule { "product.item", "description", Use::note },
    LengthRule { "agenda.rdv", "note", Use::note },
    LengthRule { "public.case", "note", Use::note },
    LengthRule { "public.case", "description", Use::note },
    LengthRule { "account.bill", "note", Use::note },
    LengthRule { "public.document", "note", Use::note },
    LengthRule { "public.document", "description", Use::note },
    LengthRule { "public.form", "note", Use::note },
    LengthRule { "public.form", "description", Use::note },
    LengthRule { "public.settings", "note", Use::note },
    LengthRule { "public.log", "data", Use::note },
    // A user's e-mail and login are labels, as everywhere else.
    LengthRule { "person.user", "key", Use::label },
    LengthRule { "person.user", "value", Use::label },
    // Texts: descriptions, reasons, addresses, paths, the other notes, and the key and value
    // that rows carry for the program's own use.
    LengthRule { "*", "note", Use::text },
    LengthRule { "*", "description", Use::text },
    LengthRule { "*", "reason", Use::text },
    LengthRule { "*", "day_message", Use::text },
    LengthRule { "*", "street", Use::text },
    LengthRule { "*", "customer_address", Use::text },
    LengthRule { "*", "company_address", Use::text },
    LengthRule { "*", "path", Use::text },
    LengthRule { "*", "image_path", Use::text },
    LengthRule { "*", "password", Use::text },
    LengthRule { "*", "key", Use::text },
    LengthRule { "*", "value", Use::text },
};

std::optional<std::size_t> lengthOf(Use use)
{
    switch (use) {
    case Use::label:
        return labelLength;
    case Use::text:
        return textLength;
    case Use::note:
        return noteLength;
    case Use::html:
        return htmlLength;
    case Use::document:
        return std::nullopt;
    }
    return labelLength;
}

std::optional<Use> ruleFor(std::string_view table, std::string_view column)
{
    for (const LengthRule& rule : lengthRules) {
        if (rule.table == table && rule.column == column)
            return rule.use;
    }
    return std::nullopt;
}

// True when `column` is one of the text columns that the program reads of `table`.
bool isNamedColumn(const std::string& table, const std::string& column)
{
    static const auto named = [] {
        const auto texts = textColumns();
        return std::set<std::pair<std::string, std::string>>(texts.begin(), texts.end());
    }();
    return named.count({ table, column }) > 0;
}

} // namespace

std::optional<std::size_t> columnLengthLimit(const std::string& table, const std::string& column)
{
    if (const std::optional<Use> own = ruleFor(table, column))
        return lengthOf(*own);
    if (const std::optional<Use> shared = ruleFor("*", column))
        return lengthOf(*shared);
    return isNamedColumn(table, column) ? labelLength : noteLength;
}

std::size_t characterCount(const std::string& text)
{
    std::size_t count = 0;
    for (const char byte : text) {
        // Every byte but the continuation bytes (10xxxxxx) starts a character.
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

void checkColumnLengths(const std::string& table, const Json& row)
{
    if (!row.is_object())
        return;
    forEachCarriedRow(table, row, checkColumnLengths);
    for (const auto& [column, value] : row.items()) {
        if (!value.is_string())
            continue;
        const std::optional<std::size_t> limit = columnLengthLimit(table, column);
        if (limit && characterCount(value.get_ref<const std::string&>()) > *limit)
            throw RequestError(400,
                "\"" + column + "\" trop long : " + std::to_string(*limit) + " caractères au plus");
    }
}

} // namespace testserver
