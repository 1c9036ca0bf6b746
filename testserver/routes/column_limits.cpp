/*
 * Bounds a row of a table in two ways: each text by the length that its column's kind allows, and
 * the whole row by its size as JSON. Both checks throw a RequestError with status 400 when a bound
 * is passed and otherwise leave the row alone. They find a column's kind through findColumn and go
 * down into the rows it carries, each measured under its own table's columns.
 */
#include "column_limits.h"

#include "column_table.h"
#include "column_types.h"
#include "request_error.h"

namespace testserver {
namespace {

// No value means that no length applies: numbers, lists and documents end in the default branch.
std::optional<std::size_t> lengthOf(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::label:
    case ColumnKind::wholeOrLabel:
        return labelLength;
    case ColumnKind::text:
        return textLength;
    case ColumnKind::note:
        return noteLength;
    case ColumnKind::html:
        return htmlLength;
    default:
        return std::nullopt;
    }
}

// True for the columns that the row's size leaves out: documents, pictures and HTML, which the
// request body limit bounds, and the rows that the save stores on their own (each a row of its
// own size).
bool isLeftOut(const ColumnSpec* column, const Json& value)
{
    if (!column)
        return false;
    switch (column->kind) {
    case ColumnKind::document:
    case ColumnKind::html:
        // A value of another type under such a column still counts toward the size.
        return value.is_string();
    case ColumnKind::savedRows:
        return value.is_array();
    default:
        return false;
    }
}

} // namespace

std::optional<std::size_t> columnLengthLimit(const std::string& table, const std::string& column)
{
    const ColumnSpec* spec = findColumn(table, column);
    // A name that the table lacks gets the label length, 255, rather than no limit.
    return spec ? lengthOf(spec->kind) : std::optional<std::size_t>(labelLength);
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
        // Characters are compared, not bytes: 255 times "é" takes 510 bytes and still fits a
        // label.
        if (limit && characterCount(value.get_ref<const std::string&>()) > *limit)
            throw RequestError(400,
                "\"" + column + "\" trop long : " + std::to_string(*limit) + " caractères au plus");
    }
}

std::size_t boundedRowBytes(const std::string& table, const Json& row)
{
    if (!row.is_object())
        return row.dump().size();
    // Braces, and a comma between two keys.
    std::size_t bytes = 2;
    for (const auto& [key, value] : row.items()) {
        const ColumnSpec* column = findColumn(table, key);
        if (isLeftOut(column, value))
            continue;
        // The key's two quotes, its colon and a comma: {"id":7} counts 2 + 2 + 4 + 1 = 9 bytes,
        // one above its real 8, as the last key has no comma.
        bytes += key.size() + 4;
        if (column && column->kind == ColumnKind::rows && value.is_array()) {
            bytes += 2;
            for (const Json& carried : value)
                bytes += boundedRowBytes(std::string(column->rowsOf), carried) + 1;
        } else {
            bytes += value.dump().size();
        }
    }
    return bytes;
}

void checkRowSize(const std::string& table, const Json& row)
{
    if (boundedRowBytes(table, row) > rowBytes)
        throw RequestError(400,
            "Ligne trop volumineuse : " + std::to_string(rowBytes)
                + " octets au plus, documents, images et HTML à part");
}

} // namespace testserver
