#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// The language files ("key=value" lines) and the lookup chain of a translated text: the
// language's file, then the built-in fallback table, then the key itself.
class LanguageProperties
{
public:
    LanguageProperties() = delete;

    // The texts of a language file. The bytes are UTF-8, or Latin-1 when they are not valid UTF-8;
    // lines end in CR LF, CR or LF. Blank lines, lines starting with "#" or "!" and lines without
    // "=" are skipped; the key is what stands before the first "=", the text what follows it,
    // both trimmed. A later line with the same key wins. Backslashes mean nothing special.
    static QHash<QString, QString> parse(const QByteArray& bytes);

    // The built-in text of `key` in `language` ("fr", "en", "es"), if the fallback table has one.
    static std::optional<QString> fallbackText(const QString& language, const QString& key);

    // The text of `key`: from `fileTexts`, else from the fallback table of `language`, else the
    // key itself. An empty key gives the empty text.
    static QString lookup(
        const QHash<QString, QString>& fileTexts, const QString& language, const QString& key);
};
