#pragma once

#include "data/models/named_reference_item.h"

// A type of record (of an appointment, a site, a room, a reminder's subject, ...).
class Type : public NamedReferenceItem
{
public:
    // The lookup base keys and the three names. Throws JsonTypeError.
    static Type fromJson(const Json& json);

    QString className() const override { return QStringLiteral("Type"); }
};
