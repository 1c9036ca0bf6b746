/*
 * Turns a condition written by a client into SQL fragments for a WHERE and an ORDER BY. The Lexer
 * cuts the whole text into tokens, then the Parser descends through them by precedence, writing
 * SQL as it goes. Values and JSON paths never enter the SQL text: each becomes a "?" and is
 * appended to a parameter list, so operands must be parsed in the order in which their
 * placeholders are written. Any error throws a RequestError with status 400, which drops the
 * partial result.
 */
#include "condition_parser.h"

#include "request_error.h"
#include "secret_keys.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>

namespace testserver {
namespace {

// Name and QuotedName are kept apart because only an unquoted name can be a keyword.
enum class Kind { Name, QuotedName, Text, Number, Symbol, End };

struct Token
{
    Kind kind;
    std::string text;
    std::size_t position; // 1-based, for error messages
};

// These words cannot be keys when unquoted. In double quotes they can: "order" = 1 reads the key
// named order.
constexpr std::array reservedWords { "and", "or", "not", "like", "ilike", "between", "in", "is",
    "null", "true", "false", "order", "by", "asc", "desc" };

// ASCII only and independent of the locale, so an accented letter in a name is an unexpected
// character.
bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
        [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

std::string upper(std::string_view word)
{
    std::string text(word);
    std::transform(text.begin(), text.end(), text.begin(),
        [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; });
    return text;
}

// A byte of the text for an error message: itself when ASCII, else its code, so that the message
// stays valid UTF-8 whatever the text holds.
std::string shownByte(char c)
{
    // char may be signed: without the cast, a byte such as C3 would be negative and index outside
    // the hex table. It is shown as \xC3.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f)
        return std::string(1, c);
    static constexpr char hex[] = "0123456789ABCDEF";
    return std::string("\\x") + hex[byte >> 4] + hex[byte & 0x0f];
}

// Being noreturn, it can end a function that returns a value, as in next() and operand().
[[noreturn]] void fail(const std::string& detail, std::size_t position)
{
    throw RequestError(
        400, "Condition invalide : " + detail + " (position " + std::to_string(position) + ")");
}

// Cuts the text in a single pass. m_at is the next byte to read, and each token reader leaves it
// just after its token.
class Lexer
{
public:
    explicit Lexer(std::string_view text)
        : m_text(text)
    { }

    std::vector<Token> tokens()
    {
        std::vector<Token> out;
        while (true) {
            while (m_at < m_text.size() && isSpace(m_text[m_at]))
                ++m_at;
            if (m_at >= m_text.size())
                break;
            out.push_back(next());
        }
        // The closing End token lets the parser look ahead without testing for the end, and gives
        // errors there a position just past the text.
        out.push_back({ Kind::End, {}, m_text.size() + 1 });
        return out;
    }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    Token next()
    {
        const std::size_t start = m_at;
        const char c = m_text[m_at];
        if (isLetter(c))
            return { Kind::Name, readWhile([](char d) { return isLetter(d) || isDigit(d); }),
                start + 1 };
        if (c == '"')
            return quotedName(start);
        if (c == '\'')
            return text(start);
        // A leading dot starts a number only when a digit follows: ".5" is a number, a lone "." is
        // refused.
        if (isDigit(c) || (c == '.' && m_at + 1 < m_text.size() && isDigit(m_text[m_at + 1])))
            return number(start);
        // Two-character symbols are tried first, or "<=" would come out as "<" and "=".
        for (std::string_view symbol : { "<=", ">=", "<>", "!=" }) {
            if (m_text.substr(m_at, 2) == symbol) {
                m_at += 2;
                return { Kind::Symbol, std::string(symbol), start + 1 };
            }
        }
        if (std::string_view("=<>(),-").find(c) != std::string_view::npos) {
            ++m_at;
            return { Kind::Symbol, std::string(1, c), start + 1 };
        }
        fail("caractère inattendu '" + shownByte(c) + "'", start + 1);
    }

    template<typename Predicate> std::string readWhile(Predicate accept)
    {
        const std::size_t start = m_at;
        while (m_at < m_text.size() && accept(m_text[m_at]))
            ++m_at;
        return std::string(m_text.substr(start, m_at - start));
    }

    // Takes the same characters as a plain name but keeps their case, where the parser lowers
    // plain names.
    Token quotedName(std::size_t start)
    {
        ++m_at;
        std::string name = readWhile([](char d) { return isLetter(d) || isDigit(d); });
        if (name.empty() || m_at >= m_text.size() || m_text[m_at] != '"')
            fail("nom entre guillemets invalide", start + 1);
        ++m_at;
        return { Kind::QuotedName, name, start + 1 };
    }

    Token text(std::size_t start)
    {
        std::string value;
        ++m_at;
        while (true) {
            if (m_at >= m_text.size())
                fail("texte non terminé", start + 1);
            const char c = m_text[m_at++];
            if (c != '\'') {
                // A doubled quote stands for one quote: 'l''an' gives l'an. A single quote ends
                // the text.
                value += c;
            } else if (m_at < m_text.size() && m_text[m_at] == '\'') {
                value += '\'';
                ++m_at;
            } else {
                return { Kind::Text, value, start + 1 };
            }
        }
    }

    // Digits may be missing on one side of the dot, so "1." and ".5" both pass.
    Token number(std::size_t start)
    {
        std::string digits = readWhile(isDigit);
        if (m_at < m_text.size() && m_text[m_at] == '.') {
            ++m_at;
            digits += '.' + readWhile(isDigit);
        }
        // Refuses "12abc" here, which would otherwise become a number followed by a name.
        if (m_at < m_text.size() && isLetter(m_text[m_at]))
            fail("nombre invalide", start + 1);
        return { Kind::Number, digits, start + 1 };
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

// Recursive descent, one method per precedence level: expression (OR), conjunction (AND), negation
// (NOT and parentheses), predicate, operand. Meant for one run() per object, since the position
// and counters are not reset.
class Parser
{
public:
    Parser(std::vector<Token> tokens, std::string_view dataColumn)
        : m_tokens(std::move(tokens))
        , m_dataColumn(dataColumn)
    { }

    // Both parts are optional, so an empty text is accepted, and so is one with only an ORDER BY.
    // Each part fills its own list, matching the placeholders of its own fragment.
    SqlCondition run()
    {
        SqlCondition out;
        if (!atKeyword("order") && peek().kind != Kind::End)
            out.where = expression(out.whereParameters);
        if (acceptKeyword("order")) {
            expectKeyword("by");
            out.orderBy = orderList(out.orderParameters);
        }
        // Catches leftovers such as the second name in "a = 1 b".
        if (peek().kind != Kind::End)
            fail("« " + peek().text + " » inattendu", peek().position);
        return out;
    }

private:
    using Parameters = std::vector<SqlValue>;

    // Bounds the recursion, and so the stack used. Callers lower m_depth on the way out, so "(a =
    // 1) and (b = 2)" reaches depth 1, not 2.
    void enter()
    {
        if (++m_depth > ConditionParser::maxNesting)
            fail("condition trop imbriquée", peek().position);
    }

    std::string expression(Parameters& parameters)
    {
        std::string sql = conjunction(parameters);
        while (acceptKeyword("or"))
            sql += " OR " + conjunction(parameters);
        return sql;
    }

    std::string conjunction(Parameters& parameters)
    {
        std::string sql = negation(parameters);
        while (acceptKeyword("and"))
            sql += " AND " + negation(parameters);
        return sql;
    }

    std::string negation(Parameters& parameters)
    {
        if (acceptKeyword("not")) {
            enter();
            std::string inner = negation(parameters);
            --m_depth;
            // The added parentheses keep NOT applied to the whole inner condition, whatever
            // operator it holds.
            return "NOT (" + inner + ")";
        }
        if (acceptSymbol("(")) {
            enter();
            std::string inner = expression(parameters);
            expectSymbol(")");
            --m_depth;
            return "(" + inner + ")";
        }
        return predicate(parameters);
    }

    std::string predicate(Parameters& parameters)
    {
        // Counts comparisons over the whole text and is never lowered, unlike the depth.
        if (++m_terms > ConditionParser::maxTerms)
            fail("trop de comparaisons", peek().position);
        const std::string left = operand(parameters);
        // The order of this list does not matter, because the lexer has already made "<=" a single
        // token.
        for (std::string_view op : { "=", "<>", "!=", "<", "<=", ">", ">=" }) {
            if (acceptSymbol(op)) {
                const std::string sqlOp = op == "!=" ? "<>" : std::string(op);
                return left + " " + sqlOp + " " + operand(parameters);
            }
        }
        if (acceptKeyword("is")) {
            const bool negated = acceptKeyword("not");
            expectKeyword("null");
            return left + (negated ? " IS NOT NULL" : " IS NULL");
        }
        // A "not" taken here must be followed by like, ilike, between or in; anything else reaches
        // the failure at the end.
        const std::string no = acceptKeyword("not") ? "NOT " : "";
        if (acceptKeyword("like"))
            return left + " " + no + "LIKE " + pattern(parameters);
        // SQLite has no ILIKE, so both sides are lowered instead.
        if (acceptKeyword("ilike"))
            return "lower(" + left + ") " + no + "LIKE lower(" + pattern(parameters) + ")";
        if (acceptKeyword("between")) {
            // The "and" of BETWEEN is consumed here, before conjunction() could take it for a
            // logical one. The low operand is parsed first to keep the parameters in order.
            const std::string low = operand(parameters);
            expectKeyword("and");
            return left + " " + no + "BETWEEN " + low + " AND " + operand(parameters);
        }
        if (acceptKeyword("in")) {
            expectSymbol("(");
            // One operand is read before the loop, so an empty list "in ()" is refused.
            std::string list = operand(parameters);
            while (acceptSymbol(","))
                list += ", " + operand(parameters);
            expectSymbol(")");
            return left + " " + no + "IN (" + list + ")";
        }
        fail("opérateur attendu", peek().position);
    }

    // The right side of LIKE: an operand whose text, when written out, fits SQLite's limit.
    std::string pattern(Parameters& parameters)
    {
        const Token token = peek();
        if (token.kind == Kind::Text && token.text.size() > ConditionParser::maxPatternBytes)
            fail("motif trop long après LIKE", token.position);
        return operand(parameters);
    }

    // Reads a key or a value. Either side of a comparison may be either, so "1 = a" is accepted as
    // well.
    std::string operand(Parameters& parameters)
    {
        const Token token = peek();
        switch (token.kind) {
        case Kind::QuotedName:
            ++m_at;
            return key(token.text, token.position, parameters);
        case Kind::Text:
            ++m_at;
            parameters.emplace_back(token.text);
            return "?";
        case Kind::Number:
            ++m_at;
            parameters.push_back(numberValue(token.text, false, token.position));
            return "?";
        case Kind::Symbol:
            // The minus sign is a token of its own, so "-5" is two tokens. After the step of two,
            // m_at - 1 is the number.
            if (token.text == "-" && peekAt(1).kind == Kind::Number) {
                m_at += 2;
                parameters.push_back(numberValue(m_tokens[m_at - 1].text, true, token.position));
                return "?";
            }
            break;
        case Kind::Name: {
            const std::string word = lowered(token.text);
            if (word == "null" || word == "true" || word == "false") {
                ++m_at;
                if (word == "null")
                    parameters.emplace_back(nullptr);
                else
                    parameters.emplace_back(std::int64_t(word == "true" ? 1 : 0));
                return "?";
            }
            if (isReserved(word))
                break;
            ++m_at;
            return key(word, token.position, parameters);
        }
        case Kind::End:
            break;
        }
        fail("nom ou valeur attendu", token.position);
    }

    std::string orderList(Parameters& parameters)
    {
        std::string sql;
        do {
            const Token token = peek();
            std::string name;
            if (token.kind == Kind::QuotedName)
                name = token.text;
            else if (token.kind == Kind::Name && !isReserved(lowered(token.text)))
                name = lowered(token.text);
            else
                fail("nom attendu après ORDER BY", token.position);
            // Checked before the key is written, so the list stops at the first key too many.
            if (++m_orderKeys > ConditionParser::maxOrderKeys)
                fail("trop de clés après ORDER BY", token.position);
            ++m_at;
            if (!sql.empty())
                sql += ", ";
            sql += key(name, token.position, parameters);
            if (acceptKeyword("desc")) {
                sql += " DESC";
            } else {
                // The result is ignored because "asc" is optional and is the default.
                acceptKeyword("asc");
                sql += " ASC";
            }
        } while (acceptSymbol(","));
        return sql;
    }

    // A key read from the row's JSON; a secret key is refused, so that no answer depends on it.
    std::string key(const std::string& name, std::size_t position, Parameters& parameters)
    {
        for (const char* secret : secretKeys) {
            if (name == secret)
                fail("clé non autorisée « " + name + " »", position);
        }
        // The path is bound as a parameter. Lexed names hold only letters, digits and underscores,
        // so it needs no quoting.
        parameters.emplace_back("$." + name);
        return "json_extract(" + std::string(m_dataColumn) + ", ?)";
    }

    static SqlValue numberValue(const std::string& text, bool negative, std::size_t position)
    {
        // The sign goes in before the conversion because the lowest 64-bit integer,
        // -9223372036854775808, has no positive counterpart.
        const std::string signedText = negative ? "-" + text : text;
        if (text.find('.') == std::string::npos) {
            std::int64_t value = 0;
            const auto [end, error]
                = std::from_chars(signedText.data(), signedText.data() + signedText.size(), value);
            if (error != std::errc() || end != signedText.data() + signedText.size())
                fail("nombre hors limites", position);
            return value;
        }
        return std::strtod(signedText.c_str(), nullptr);
    }

    static bool isReserved(const std::string& word)
    {
        return std::find(reservedWords.begin(), reservedWords.end(), word) != reservedWords.end();
    }

    const Token& peek() const { return peekAt(0); }
    const Token& peekAt(std::size_t offset) const
    {
        // Clamped to the End token, so looking past the last token gives End again.
        return m_tokens[std::min(m_at + offset, m_tokens.size() - 1)];
    }

    // Keywords are matched whatever their case, and a quoted name never matches.
    bool atKeyword(std::string_view word) const
    {
        return peek().kind == Kind::Name && lowered(peek().text) == word;
    }

    // Moves on only when the word matches, so a caller can try one alternative after another.
    bool acceptKeyword(std::string_view word)
    {
        if (!atKeyword(word))
            return false;
        ++m_at;
        return true;
    }

    void expectKeyword(std::string_view word)
    {
        if (!acceptKeyword(word))
            fail(upper(word) + " attendu", peek().position);
    }

    bool acceptSymbol(std::string_view symbol)
    {
        if (peek().kind != Kind::Symbol || peek().text != symbol)
            return false;
        ++m_at;
        return true;
    }

    void expectSymbol(std::string_view symbol)
    {
        if (!acceptSymbol(symbol))
            fail("« " + std::string(symbol) + " » attendu", peek().position);
    }

    std::vector<Token> m_tokens;
    // A view copied into the SQL as it stands: the caller's text must outlive the parser and be a
    // valid column expression.
    std::string_view m_dataColumn;
    std::size_t m_at = 0;
    int m_depth = 0;
    int m_terms = 0;
    int m_orderKeys = 0;
};

} // namespace

// With the column "data", "Age >= 18 order by name" gives the where part "json_extract(data, ?) >=
// ?" with "$.age" and 18, and the order part "json_extract(data, ?) ASC" with "$.name".
SqlCondition ConditionParser::parse(std::string_view text, std::string_view dataColumn)
{
    SqlCondition condition = Parser(Lexer(text).tokens(), dataColumn).run();
    // Paths count as values too: "a = 1" uses two, "$.a" and 1.
    if (condition.whereParameters.size() + condition.orderParameters.size() > maxValues)
        throw RequestError(400, "Condition invalide : trop de valeurs");
    return condition;
}

} // namespace testserver
