/*
 * Tests and strips the characters that steer text direction.
 */
#include "data/models/direction_marks.h"

#include <algorithm>

namespace DirectionMarks {

bool isMark(QChar c)
{
    const char16_t code = c.unicode();
    return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069)
        || code == 0x200E || code == 0x200F || code == 0x061C;
}

QString inert(const QString& text)
{
    // The usual text holds no mark and goes back as it is, sharing its data instead of being
    // rebuilt character by character.
    if (std::none_of(text.cbegin(), text.cend(), isMark))
        return text;
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (!isMark(c))
            kept.append(c);
    }
    return kept;
}

} // namespace DirectionMarks
