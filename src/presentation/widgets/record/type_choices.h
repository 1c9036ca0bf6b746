#pragma once

#include <QList>
#include <QString>

#include <optional>

class NamedReferenceItem;
class ReferenceData;

// The choices that the sub-record editors build from the reference data's types.
class TypeChoices
{
public:
    struct Choice
    {
        // What is stored: a type's alias (descriptions) or its name (functions).
        QString value;
        QString label;
        // The type's id (functions).
        std::optional<int> id;
    };

    TypeChoices() = delete;

    // A type's name in `language`: the English or Spanish name for "en" or "es", else the French
    // one; a missing one falls back to the French name, then the name, then empty.
    static QString nameOf(const NamedReferenceItem& type, const QString& language);

    // The descriptions of extra information: the types of `resource` with an alias, in order,
    // each non-empty alias once (an alias met twice keeps its first place and takes the later
    // type's name); then `own` mapping to itself when it is set, not empty and not an alias.
    // The names are in `language`.
    static QList<Choice> descriptions(const std::optional<ReferenceData>& data,
        const QString& resource, const std::optional<QString>& own, const QString& language);
    // The functions of a company link: the types of "person" whose name is set, in order, named
    // in `language`.
    static QList<Choice> functions(
        const std::optional<ReferenceData>& data, const QString& language);
};
