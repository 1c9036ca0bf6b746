/*
 * Maps the kind of record being created to its title and codes, and holds the parsing and naming
 * rules used with it. The functions keep no state: each result depends on the arguments alone, and
 * descriptionChoices takes its display names from typeName.
 */
#include "presentation/widgets/quick_add/quick_add_rules.h"

#include <nlohmann/json.hpp>

#include <cmath>

QString QuickAddRules::title(SearchType kind)
{
    switch (kind) {
    case SearchType::client:
        return QStringLiteral("Nouveau Client");
    case SearchType::company:
        return QStringLiteral("Nouvelle Compagnie");
    case SearchType::product:
        return QStringLiteral("Nouveau Produit");
    }
    // Reached only by a value outside the three enumerators; the switch has no default, which lets
    // a compiler warn when a new kind is not handled.
    return QString();
}

QString QuickAddRules::mainTable(SearchType kind)
{
    switch (kind) {
    case SearchType::client:
        return QStringLiteral("person.contact");
    case SearchType::company:
        return QStringLiteral("person.company");
    case SearchType::product:
        return QStringLiteral("product.item");
    }
    return QString();
}

QString QuickAddRules::extraInfoResource(SearchType kind)
{
    return QStringLiteral("ex_") + searchTypeEntityKind(kind);
}

QString QuickAddRules::productLineResource(SearchType kind)
{
    // Any kind but company gives "person", product included, so offersProducts is the test for
    // whether the code applies.
    return kind == SearchType::company ? QStringLiteral("company") : QStringLiteral("person");
}

bool QuickAddRules::offersProducts(SearchType kind)
{
    return kind != SearchType::product;
}

std::optional<double> QuickAddRules::parsePrice(const QString& text)
{
    QString normalised = text.trimmed();
    // " 12,50 " becomes 12.5, while "1,234.5" becomes "1.234.5" and is refused.
    normalised.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    // QString's reader always uses the C locale.
    const double value = normalised.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString QuickAddRules::typeName(const Type& type, const QString& language)
{
    // Only an absent name falls through to French; one that is present but empty is returned as it
    // is.
    if (language == QLatin1String("en") && type.nameEn)
        return *type.nameEn;
    if (language == QLatin1String("es") && type.nameEs)
        return *type.nameEs;
    return type.nameFr.value_or(type.name.value_or(QString()));
}

QList<std::pair<QString, QString>> QuickAddRules::descriptionChoices(
    const QList<Type>& types, const QString& resource, const QString& language)
{
    QList<std::pair<QString, QString>> choices;
    for (const Type& type : types) {
        if (type.resource != resource || !type.alias || type.alias->isEmpty())
            continue;
        const QString name = typeName(type, language);
        // Aliases are compared exactly, case included. Types (a, X), (b, Y), (a, Z) give (a, Z),
        // (b, Y).
        auto known = std::find_if(choices.begin(), choices.end(),
            [&type](const auto& choice) { return choice.first == *type.alias; });
        if (known != choices.end())
            known->second = name;
        else
            choices.append({ *type.alias, name });
    }
    return choices;
}
