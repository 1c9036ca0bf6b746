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

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>
#include <utility>

class User;
enum class ToasterColor;

// The program's common static routines, split by topic over helper_*.cpp files.
class Helper
{
public:
    Helper() = delete;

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

    // ---- Settings file (helper_settings.cpp) ----
    // The full path of "properties.json" in the folder "AumiraOne" of the user's documents; the
    // folder is created when missing. Throws AppException when the folder cannot be had.
    static QCoro::Task<QString> propertyFile();

    // ---- Signed-in user (helper_session.cpp) ----
    // The user the client works for: server saves, the activity log and the screens read its id
    // and login name. userTous() until the login window sets it; logging off keeps it.
    static const User& connectedUser();
    // Called by the login window only.
    static void setConnectedUser(const User& user);
    // The placeholder "Tous" standing for all professionals together: made on first use, with
    // the tenant of that moment, and kept.
    static const User& userTous();
    // Whether the signed-in user holds `right`. The main window's menus ask this, never the
    // agenda's user (userProvider), which follows the professional chosen in the agenda.
    static bool connectedUserHasPermission(const QString& right);

    // ---- Translations (helper_translations.cpp) ----
    // Reads the language file ":/assets/lang_<code>.properties" into the cache, unless its texts
    // are cached already or being read. Never fails: a file that cannot be read is logged and
    // leaves an empty map, so the next lookup in that language tries again.
    static QCoro::Task<> loadLanguageProperties(QString code);
    // The text of `key` in the current language: the language file (its loading is started when
    // it is not cached yet), else the built-in fallback table, else the key itself. Empty for an
    // empty key.
    static QString getTraduction(const QString& key);
    // The current language code: the locale holder's language once the root container exists,
    // else the default locale's language.
    static QString language();
    // Forgets every cached language, so that a test can start afresh.
    static void resetLanguageCacheForTests();

    // ---- Feedback (helper_feedback.cpp) ----
    // Shows a toast of `kind` in the window's message area for `durationSeconds` seconds. Dropped
    // silently while no message area is registered (before the window is built, in a test without
    // a recorder).
    static void showToaster(ToasterColor kind, const QString& text, int durationSeconds = 4);

    // ---- Server (helper_server.cpp) ----
    // The built-in server address, used until the settings name another.
    static QString defaultBaseUrl();
    // The base address of every server call, read anew by each call: the setting "api.baseUrl"
    // of the root container's settings holder, or the built-in address while there is no root
    // container or no loaded settings. Throws AppException with the holder's failure when it
    // failed before holding any value.
    static QString baseUrl();
    // The fixed map from a record's class name to its server table, in its order.
    static const QList<std::pair<QString, QString>>& classNameTable();
};
