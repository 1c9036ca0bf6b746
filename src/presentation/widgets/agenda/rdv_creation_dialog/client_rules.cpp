/*
 * Holds the client logic that needs no widget: formatting an address, reading a birth date,
 * merging full records into a selection, and building the sex choices and the JSON of a quick
 * edit. The functions share no state and work on their arguments alone, returning new values.
 */
#include "presentation/widgets/agenda/rdv_creation_dialog/client_rules.h"

#include "data/models/pure_helper.h"

#include <nlohmann/json.hpp>

#include <QStringList>

namespace ClientRules {

QString addressText(const Contact& client)
{
    QStringList parts;
    for (const std::optional<QString>& part :
        { client.street, client.city, client.province, client.postalCode }) {
        // Missing and empty parts are both skipped, so no stray comma appears: a city and a postal
        // code alone give "city, postal code".
        if (part && !part->isEmpty())
            parts.append(*part);
    }
    return parts.join(QStringLiteral(", "));
}

// A missing, empty or unreadable date all give none, so callers have one case to handle.
std::optional<QDate> birthDate(const std::optional<QString>& ddn)
{
    if (!ddn || ddn->isEmpty())
        return std::nullopt;
    const std::optional<QDateTime> read = PureHelper::parseDate(*ddn);
    if (!read || !read->date().isValid())
        return std::nullopt;
    return read->date();
}

QList<Contact> mergeFullContacts(QList<Contact> current, const QList<Contact>& fetched)
{
    for (Contact& client : current) {
        for (const Contact& full : fetched) {
            // Two empty optionals compare equal, so without the first test a client without an id
            // could be overwritten by a record without one.
            if (full.id && full.id == client.id) {
                client = full;
                break;
            }
        }
    }
    return current;
}

QList<std::pair<QString, QString>> sexChoices(const QString& language)
{
    QStringList labels;
    if (language == QLatin1String("fr"))
        labels = { QStringLiteral("Femme"), QStringLiteral("Homme"), QStringLiteral("Autre") };
    else if (language == QLatin1String("es"))
        labels = { QStringLiteral("Mujer"), QStringLiteral("Hombre"), QStringLiteral("Otro") };
    else
        labels = { QStringLiteral("Female"), QStringLiteral("Male"), QStringLiteral("Other") };
    // The first of each pair is the same in every language; only the label changes. The label
    // lists above must keep the order female, male, other.
    return { { QStringLiteral("female"), labels[0] }, { QStringLiteral("male"), labels[1] },
        { QStringLiteral("other"), labels[2] } };
}

Json quickEditMap(const Contact& client, const QuickEditValues& values, const QDateTime& now)
{
    // Starting from the whole client keeps the fields the quick edit does not offer.
    Json map = client.toJson();
    const auto put
        = [&map](const char* key, const QString& text) { map[key] = text.toStdString(); };
    put("lastname", values.lastname);
    put("firstname", values.firstname);
    put("phone", values.phone);
    put("email", values.email);
    put("street", values.street);
    put("city", values.city);
    put("province", values.province);
    put("note", values.note);
    map["sex"] = values.sex ? Json(values.sex->toStdString()) : Json(nullptr);
    // A missing birth date is written as an empty string, whereas a missing sex is written as
    // null.
    put("ddn",
        values.birthDate ? values.birthDate->toString(QStringLiteral("yyyy-MM-dd")) : QString());
    put("update_date", now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    return map;
}

} // namespace ClientRules
