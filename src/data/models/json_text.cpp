#include "data/models/json_text.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// A text this long is kept out of the parse when it is plain (no escape, printable ASCII: a file's
// Base64, for instance): the parser reads a text one byte at a time, ten times slower than it is
// copied.
constexpr std::size_t plainTextMinBytes = std::size_t(64) * 1024;
// What a plain text stands as in the text parsed: a character that a reply cannot hold unescaped,
// then the text's rank.
constexpr char plainTextMark = '\0';

// The index of the quote that closes the text whose first character is at `from`, or npos;
// `escaped` tells whether the text holds a backslash.
std::size_t textEnd(std::string_view text, std::size_t from, bool& escaped)
{
    escaped = false;
    for (std::size_t at = from; at <= text.size();) {
        const std::size_t quote = text.find('"', at);
        if (quote == std::string_view::npos)
            return quote;
        const std::size_t backslash = text.substr(at, quote - at).find('\\');
        if (backslash == std::string_view::npos)
            return quote;
        escaped = true;
        // The character after a backslash is part of the escape, a quote included.
        at += backslash + 2;
    }
    return std::string_view::npos;
}

// True when every byte of `text` is printable ASCII: eight bytes at a time.
bool isPrintableAscii(std::string_view text)
{
    constexpr std::uint64_t highBits = 0x8080808080808080ULL;
    constexpr std::uint64_t spaces = 0x2020202020202020ULL;
    std::uint64_t bad = 0;
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, 8);
        // A byte of 0x80 or more, or (among bytes below 0x80) one below a space.
        bad |= (word & highBits) | ((word - spaces) & ~word & highBits);
    }
    for (; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        bad |= byte < 0x20 || byte >= 0x80 ? 1U : 0U;
    }
    return bad == 0;
}

// True when the text that closed before `from` is a key: a colon follows it.
bool isKey(std::string_view text, std::size_t from)
{
    const std::size_t next = text.find_first_not_of(" \t\r\n", from);
    return next != std::string_view::npos && text[next] == ':';
}

// What a scan of a text before it is parsed finds: whether it nests within the limit, and the
// long plain texts (their characters, quotes left out) to keep out of the parse.
struct TextScan
{
    bool nestsWithin = true;
    std::vector<std::string_view> plainTexts;
};

TextScan scanText(std::string_view text, int limit, bool findPlainTexts)
{
    TextScan scan;
    int depth = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"') {
            bool escaped = false;
            const std::size_t end = textEnd(text, at + 1, escaped);
            if (end == std::string_view::npos)
                break;
            const std::string_view inside = text.substr(at + 1, end - at - 1);
            if (findPlainTexts && !escaped && inside.size() >= plainTextMinBytes
                && !isKey(text, end + 1) && isPrintableAscii(inside))
                scan.plainTexts.push_back(inside);
            at = end;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                scan.nestsWithin = false;
                return scan;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return scan;
}

// Puts the plain texts back in the places of their stand-ins.
void restorePlainTexts(Json& value, const std::vector<std::string_view>& texts)
{
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (!text.empty() && text.front() == plainTextMark) {
            const std::size_t rank = std::stoul(text.substr(1));
            value = std::string(texts.at(rank));
        }
        return;
    }
    if (value.is_structured()) {
        for (Json& element : value)
            restorePlainTexts(element, texts);
    }
}

// Parses `text` as the JSON library does, with its long plain texts copied in rather than read
// through the parser: each stands in the text parsed as the mark and its rank. `scan` holds
// those texts.
template<typename Parse>
Json parseKeepingPlainTexts(std::string_view text, const TextScan& scan, Parse parse)
{
    if (scan.plainTexts.empty())
        return parse(text);
    std::string rest;
    std::size_t taken = 0;
    for (const std::string_view plain : scan.plainTexts)
        taken += plain.size();
    rest.reserve(text.size() - taken + 16 * scan.plainTexts.size());
    const char* from = text.data();
    for (std::size_t rank = 0; rank < scan.plainTexts.size(); ++rank) {
        const std::string_view plain = scan.plainTexts[rank];
        rest.append(from, plain.data());
        rest += "\\u0000" + std::to_string(rank);
        from = plain.data() + plain.size();
    }
    rest.append(from, text.data() + text.size());
    Json value = parse(rest);
    restorePlainTexts(value, scan.plainTexts);
    return value;
}

// Why `text` is refused before parsing; none when it is within the limits. Fills `scan`.
std::optional<std::string> jsonTextOverLimit(std::string_view text, TextScan& scan)
{
    if (text.size() > JsonText::maxBytes)
        return "the text is longer than " + std::to_string(JsonText::maxBytes) + " bytes";
    // A text that writes the mark's escape itself is parsed whole.
    const bool findPlainTexts = text.find("\\u0000") == std::string_view::npos;
    scan = scanText(text, JsonText::maxDepth, findPlainTexts);
    if (!scan.nestsWithin)
        return "arrays and objects nest deeper than " + std::to_string(JsonText::maxDepth)
            + " levels";
    return std::nullopt;
}

} // namespace

namespace JsonText {

bool nestsWithin(std::string_view text, int limit)
{
    return scanText(text, limit, false).nestsWithin;
}

Json parse(std::string_view text)
{
    TextScan scan;
    if (const std::optional<std::string> refused = jsonTextOverLimit(text, scan))
        throw Json::parse_error::create(101, 0, *refused, nullptr);
    return parseKeepingPlainTexts(
        text, scan, [](std::string_view rest) { return Json::parse(rest); });
}

std::optional<Json> tryParse(std::string_view text)
{
    TextScan scan;
    if (jsonTextOverLimit(text, scan))
        return std::nullopt;
    Json value = parseKeepingPlainTexts(
        text, scan, [](std::string_view rest) { return Json::parse(rest, nullptr, false); });
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

} // namespace JsonText
