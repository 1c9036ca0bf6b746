/*
 * Turns the bytes of a language file into a table of texts and resolves keys against it. Parsing
 * keeps no state: the caller holds the table and passes it back to lookup(), which turns to a
 * built-in table for keys the file lacks. That built-in table is filled once, at its first use,
 * and only read afterwards.
 */
#include "utils/language_properties.h"

#include <QStringDecoder>

namespace {
QString decode(const QByteArray& bytes)
{
    // Stateless makes a character cut off at the end of the bytes an error; otherwise the decoder
    // would hold it back for a next call and report none.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    // One invalid sequence sends the whole file to Latin-1, where each byte is a character, so
    // this second reading cannot fail. An "é" stored as the single byte E9 before a plain letter
    // is read this way.
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

using Table = QHash<QString, QHash<QString, QString>>;

const Table& fallbackTable()
{
    static const Table table = [] {
        struct Row
        {
            const char16_t* key;
            const char16_t* fr;
            const char16_t* en;
            const char16_t* es;
        };
        static const Row rows[] = {
            { u"login_title", u"Aumira One", u"Aumira Login", u"Acceso Aumira" },
            { u"email", u"Email", u"Email", u"Correo" },
            { u"password", u"Mot de passe", u"Password", u"Contraseña" },
            { u"client_code", u"Code Client", u"Client Code", u"Código Cliente" },
            { u"login_btn", u"Se Connecter", u"Login", u"Iniciar Sesión" },
            { u"forgot_password", u"Mot de passe oublié ?", u"Forgot Password?",
                u"Contraseña olvidada?" },
            { u"follow.up", u"Suivi", u"Follow up", u"Seguimiento" },
            { u"chart.inactive", u"Dossier inactif", u"Inactive Chart", u"Expediente inactivo" },
            { u"site.key", u"Site", u"Site", u"Site" },
            { u"site.street", u"Rue", u"Street", u"Street" },
            { u"site.city", u"Ville", u"City", u"City" },
            { u"site.province", u"Province", u"Province", u"Province" },
            { u"site.postal_code", u"Code Postale", u"Postal Code", u"Postal Code" },
            { u"company.extrainfo.number", u"Numéro de compagnie", u"Company number",
                u"Company number" },
            { u"today", u"Date", u"Date", u"Date" },
            { u"today_1", u"Date", u"Date", u"Date" },
            { u"today_2", u"Date", u"Date", u"Date" },
            { u"user.key", u"Utilisateur", u"User", u"User" },
        };
        Table built;
        // A row needs all its columns: one left out would be a null pointer, stored as an empty
        // text, which lookup() would then answer instead of the key.
        for (const Row& row : rows) {
            const QString key = QString::fromUtf16(row.key);
            built[QStringLiteral("fr")].insert(key, QString::fromUtf16(row.fr));
            built[QStringLiteral("en")].insert(key, QString::fromUtf16(row.en));
            built[QStringLiteral("es")].insert(key, QString::fromUtf16(row.es));
        }
        return built;
    }();
    return table;
}
} // namespace

QHash<QString, QString> LanguageProperties::parse(const QByteArray& bytes)
{
    // \r\n, \r and \n all end a line; the empty line left between a \r and its \n is skipped
    // below with the others. (Split by hand: a pattern would start the regular expression
    // engine during start-up.)
    QString text = decode(bytes);
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QHash<QString, QString> texts;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))
            || line.startsWith(QLatin1Char('!')))
            continue;
        // Only the first "=" splits the line: "a=b=c" gives the key "a" and the text "b=c".
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        texts.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return texts;
}

std::optional<QString> LanguageProperties::fallbackText(const QString& language, const QString& key)
{
    // constFind() leaves the shared table untouched when the language is unknown, where operator[]
    // on a mutable hash would insert an entry.
    const auto table = fallbackTable().constFind(language);
    if (table == fallbackTable().constEnd())
        return std::nullopt;
    const auto text = table->constFind(key);
    return text == table->constEnd() ? std::nullopt : std::optional<QString>(*text);
}

QString LanguageProperties::lookup(
    const QHash<QString, QString>& fileTexts, const QString& language, const QString& key)
{
    if (key.isEmpty())
        return QString();
    // A key present with an empty text is answered as empty; only a missing key goes on to the
    // fallback.
    const auto text = fileTexts.constFind(key);
    if (text != fileTexts.constEnd())
        return *text;
    // When the file lacks "login_btn", "en" gives "Login", while "de", which has no built-in
    // texts, gives "login_btn".
    return fallbackText(language, key).value_or(key);
}
