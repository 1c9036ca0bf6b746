#pragma once

#include "data/models/app_theme.h"
#include "data/models/json.h"

#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <chrono>
#include <optional>
#include <utility>

// The program's pure routines: dates, times of day, colours, binary contents, themes and the
// records' server tables. Each answers from its arguments (and the clock) alone and reads no
// program state, so records can use them and the models library stands on its own. Helper derives
// from this class, so every routine is also reached as Helper::name.
class PureHelper
{
public:
    PureHelper() = delete;

    // ---- Dates (helper_dates.cpp) ----
    // "yyyy-MM-dd" of the date's local day, the year unpadded; empty for none.
    static QString getStringFromDatetime(const std::optional<QDateTime>& value);
    // "yyyy-MM-dd HH:mm:ss" in local time, the year on at least four digits; empty for none.
    static QString getStringFromDatetimeWithtime(const std::optional<QDateTime>& value);
    // ISO-8601 with milliseconds: local "yyyy-MM-ddTHH:mm:ss.SSS", UTC with a trailing "Z".
    static QString toIso8601String(const QDateTime& value);
    // Today as "yyyy-MM-dd".
    static QString now();
    // The current local time as "yyyy-MM-dd HH:mm:ss".
    static QString nowWithTime();
    // The current local time cut to whole seconds: the new create or update date of a row.
    static QDateTime updateDate();
    // Lenient ISO-8601 reading of any JSON value: the text is cut before its first "." first.
    // None for anything that is not a non-empty text that reads.
    static std::optional<QDateTime> parseDate(const Json& value);
    static std::optional<QDateTime> parseDate(const QString& text);
    // Full ISO-8601 reading (fraction and zone kept); none when the text does not read.
    static std::optional<QDateTime> parseIso8601(const QString& text);
    // Local midnight of a text that begins "yyyy-MM-dd" (numbers of any length, out-of-range
    // values carried over). Throws FormatError otherwise.
    static QDateTime getDatetimeFromStringWithoutTime(const QString& text);
    // Local time of a text that begins "yyyy-MM-dd HH:mm:ss" (":00" added to a 16-character text,
    // a text longer than 20 characters cut to 20). Throws FormatError otherwise.
    static QDateTime getDatetimeFromStringWithTime(const QString& text);
    // Monday and Friday of the working week shown for `date`: {"startDate", "endDate"}.
    static QMap<QString, QString> calculateWeekRange(const QDate& date);

    // ---- Times of day (helper_dates.cpp) ----
    // Minutes since midnight of "HH:mm"; unreadable pieces count as 0. Never fails.
    static int timeToMinutes(const QString& text);
    // "HH:mm" of a number of minutes since midnight (1500 gives 25:00).
    static QString minutesToTime(int minutes);
    // Hours and minutes of "HH:mm" as a duration. Throws FormatError on a malformed text.
    static std::chrono::minutes parseTime(const QString& text);

    // ---- Colours (helper_colors.cpp) ----
    // "#RRGGBB" (opaque), "#AARRGGBB", "0x..." or a decimal number. Throws FormatError otherwise.
    static QColor getVelkinColor(const QString& text);
    // Opaque black or white: the text colour readable on the given background.
    static QColor getContrastColor(const QString& backgroundText);
    static QColor adaptiveTextColor(const QColor& background);

    // ---- Binary contents (helper_binary.cpp) ----
    // Bytes from a Base64 text (standard or URL-safe, white space ignored) or an array of numbers,
    // unwrapped from up to three further layers of Base64 unless they already start an image.
    static std::optional<QByteArray> handleBinary(const Json& value);
    static std::optional<QByteArray> handleBinary(const QByteArray& bytes);
    // A note stored as Base64 (once or twice) back to its text; the input when it is not Base64.
    static QString decodeBase64Note(const std::optional<QString>& text);
    // Strict Base64 decoding (both alphabets, white space removed); none when the text is not
    // Base64.
    static std::optional<QByteArray> decodeBase64(const QByteArray& text);

    // ---- Themes (helper_themes.cpp) ----
    // The first theme, in declared order, whose name equals `name` exactly; dark when none does.
    static AppTheme parseTheme(const QString& name);

    // ---- Server tables (helper_tables.cpp) ----
    // The fixed map from a record's class name to its server table, in its order.
    static const QList<std::pair<QString, QString>>& classNameTable();
};
