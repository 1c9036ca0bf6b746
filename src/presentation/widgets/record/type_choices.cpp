/*
 * Turns the reference data's types into lists of stored value and shown label, with nameOf()
 * choosing the label for the language. Without reference data, functions() gives an empty list and
 * descriptions() at most the record's own value.
 */
#include "presentation/widgets/record/type_choices.h"

#include "data/models/reference_data.h"
#include "data/models/type.h"

#include <algorithm>

QString TypeChoices::nameOf(const NamedReferenceItem& type, const QString& language)
{
    std::optional<QString> name;
    if (language == QLatin1String("en"))
        name = type.nameEn;
    else if (language == QLatin1String("es"))
        name = type.nameEs;
    // An empty name counts as missing. Any language other than "en" or "es" arrives here with no
    // name and so takes the French one.
    if (!name || name->isEmpty())
        name = type.nameFr;
    if (!name || name->isEmpty())
        name = type.name;
    return name.value_or(QString());
}

QList<TypeChoices::Choice> TypeChoices::descriptions(const std::optional<ReferenceData>& data,
    const QString& resource, const std::optional<QString>& own, const QString& language)
{
    QList<Choice> choices;
    if (data) {
        for (const Type& type : data->lstTypes) {
            if (type.resource != resource || !type.alias || type.alias->isEmpty())
                continue;
            const QString label = nameOf(type, language);
            auto known = std::find_if(choices.begin(), choices.end(),
                [&type](const Choice& choice) { return choice.value == *type.alias; });
            // Two types with alias "a", labelled "X" then "Y", give one choice labelled "Y" that
            // keeps the first type's place and id.
            if (known != choices.end())
                known->label = label;
            else
                choices.append({ *type.alias, label, type.id });
        }
    }
    // Keeps a stored value selectable when no type offers it; it has no id.
    if (own && !own->isEmpty()
        && std::none_of(choices.begin(), choices.end(),
            [&own](const Choice& choice) { return choice.value == *own; }))
        choices.append({ *own, *own, std::nullopt });
    return choices;
}

QList<TypeChoices::Choice> TypeChoices::functions(
    const std::optional<ReferenceData>& data, const QString& language)
{
    QList<Choice> choices;
    if (!data)
        return choices;
    for (const Type& type : data->lstTypes) {
        if (type.resource == QLatin1String("person") && type.name)
            choices.append({ *type.name, nameOf(type, language), type.id });
    }
    return choices;
}
