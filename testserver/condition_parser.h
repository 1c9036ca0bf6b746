#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace testserver {

// A value bound to a "?" of an SQL statement.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

// A condition text turned into SQL over a column that holds each row as a JSON text. Every key
// is read with json_extract(column, ?) and every value is a bound parameter, so no part of the
// text is ever pasted into the SQL. The parameters follow the order of the "?" marks.
struct SqlCondition
{
    std::string where; // empty: every row
    std::vector<SqlValue> whereParameters;
    std::string orderBy; // empty: no order asked
    std::vector<SqlValue> orderParameters;
};

// Reads the condition texts that clients send with list and single-row requests:
//
//   condition   := [expression] [ORDER BY key [ASC|DESC] {"," key [ASC|DESC]}]
//   expression  := conjunction {OR conjunction}
//   conjunction := negation {AND negation}
//   negation    := NOT negation | "(" expression ")" | predicate
//   predicate   := operand ( ("=" | "<>" | "!=" | "<" | "<=" | ">" | ">=") operand
//                          | [NOT] (LIKE | ILIKE) operand
//                          | [NOT] BETWEEN operand AND operand
//                          | [NOT] IN "(" operand {"," operand} ")"
//                          | IS [NOT] NULL )
//   operand     := key | 'text' | number | TRUE | FALSE | NULL
//
// Keywords are case-insensitive. A key is a name of ASCII letters, digits and underscores,
// folded to lower case as SQL does with unquoted names, or such a name in double quotes, kept
// as written. In a text, '' stands for one quote. LIKE is case-sensitive, ILIKE is not. A key
// that the server keeps secret (secretKeys) is refused wherever it stands, order included.
//
// The limits keep every accepted text within what SQLite runs (its parser stack, expression depth,
// ORDER BY terms, bound variables and LIKE pattern length), so a text is either refused here or
// answered.
class ConditionParser
{
public:
    // NOT and parentheses, counted together.
    static constexpr int maxNesting = 16;
    // Comparisons in the whole condition, joined by AND and OR.
    static constexpr int maxTerms = 500;
    static constexpr int maxOrderKeys = 100;
    // Keys and values bound to the statement.
    static constexpr std::size_t maxValues = 30000;
    // Bytes of a LIKE or ILIKE pattern written as a text (SQLite refuses longer patterns).
    static constexpr std::size_t maxPatternBytes = 50000;

    // Throws RequestError (400) for a text outside the grammar, naming where it went wrong.
    static SqlCondition parse(std::string_view text, std::string_view dataColumn);
};

} // namespace testserver
