#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace testserver {

// What a column holds: the type that its values must have and, for a text, how long it may be
// (column_limits.h gives the lengths).
enum class ColumnKind {
    // A JSON integer of any size: a row's id or tenant, which the store checks itself.
    identifier,
    // A JSON integer that the program can hold (32 bits), or a text holding one, as some rows are
    // stored (an empty text stands for none).
    whole,
    // A JSON number, or a text holding one (amounts are sent as texts).
    decimal,
    // JSON texts: a name, a label, a code, an e-mail, a phone number, a date or a time.
    label,
    // A description, a reason, an address, a path, the note of a lookup row or of a reminder.
    text,
    // The notes and descriptions of the records, and the activity log's text.
    note,
    // HTML (a form, a case line) and the preferences text.
    html,
    // A document or a picture as Base64: only the request body limit bounds it.
    document,
    // A JSON list of whole numbers (a user's roles), or a text holding one.
    wholes,
    // A JSON list of texts (a role's rights), or a text holding one.
    texts,
    // A JSON integer only (a bill line's quantity).
    strictWhole,
    // A JSON number only (a bill line's price).
    strictNumber,
    // A JSON boolean, or a whole number as the program writes flags.
    flag,
    // A whole number or a label (a product's warranty, read as either).
    wholeOrLabel,
    // A JSON list of rows of another table kept with the row (an appointment's participants, a
    // record's child lists), each held to that table's columns.
    rows,
    // A JSON list of rows that the save stores as rows of their own table (a bill's lines), each
    // through that table's write checks.
    savedRows,
};

// One column of a table.
struct ColumnSpec
{
    std::string_view name;
    ColumnKind kind;
    // The table of the rows that a `rows` or `savedRows` column carries; empty otherwise.
    std::string_view rowsOf;
};

// The one table of the server's columns: every column of every stored table, with what it holds.
// Every table also has the columns that the server keeps on every row: "id", "id_client",
// "is_deleted", "create_date", "update_date", "userid_create" and "userid_update".

// The column `name` of `table`; null when the table has no such column (a key that no table
// names, or a table of no columns).
const ColumnSpec* findColumn(std::string_view table, std::string_view name);

// The columns of `table` itself, without those of every row; none for a table of no columns.
const std::vector<ColumnSpec>& ownColumnsOf(std::string_view table);

// The columns that every row has.
const std::vector<ColumnSpec>& everyRowColumns();

// True for the kinds whose values are JSON texts bounded by a length.
bool isTextKind(ColumnKind kind);

} // namespace testserver
