#pragma once

#include "data/models/named_reference_item.h"

// A status of a record (of a contact, a company, an appointment).
class Status : public NamedReferenceItem
{
public:
    // The lookup base keys and the three names. Throws JsonTypeError.
    static Status fromJson(const Json& json);

    // The name in the given interface language: for "en" the first present of the English name,
    // the French name and the name; for "es" likewise with the Spanish name; otherwise the French
    // name, else the name. An empty name counts as present. The empty text when none is.
    // The screens pass the language of the user interface (Helper::language()).
    QString getName(const QString& language) const;

    QString className() const override { return QStringLiteral("Status"); }
};
