/*
 * Folds a UTF-8 text in one pass, so that spellings that differ only in case or in a covered
 * accent come out equal. Bytes that match no rule are copied unchanged.
 */
#include "text_fold.h"

#include <cctype>

namespace testserver {
namespace {

// The folded form of U+00C0 to U+00FF, indexed from U+00C0.
constexpr const char* latin1Folds[64] = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i", // C0-CF
    "d", "n", "o", "o", "o", "o", "o", "\xC3\x97", "o", "u", "u", "u", "u", "y", "th",
    "ss", // D0-DF
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i", // E0-EF
    "d", "n", "o", "o", "o", "o", "o", "\xC3\xB7", "o", "u", "u", "u", "u", "y", "th", "y", // F0-FF
};

} // namespace

std::string foldText(const std::string& text)
{
    std::string folded;
    // Enough for the whole result, as no replacement is longer than the bytes it stands for.
    folded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool hasNext = i + 1 < text.size();
        // Zero is no continuation byte, so a sequence cut off at the end of the text falls through
        // to the plain copy.
        const auto next = hasNext ? static_cast<unsigned char>(text[i + 1]) : 0U;
        if (byte < 0x80) {
            folded += static_cast<char>(std::tolower(byte));
        } else if (byte == 0xC3 && next >= 0x80 && next <= 0xBF) {
            // "É" is C3 89: 0x89 - 0x80 is 9, and entry 9 is "e".
            folded += latin1Folds[next - 0x80];
            ++i;
        } else if (byte == 0xC5 && (next == 0x92 || next == 0x93)) {
            folded += "oe";
            ++i;
        } else {
            folded += static_cast<char>(byte);
        }
    }
    return folded;
}

} // namespace testserver
