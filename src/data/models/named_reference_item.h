#pragma once

#include "data/models/reference_item.h"

// The shape shared by types and statuses: names in French, English and Spanish, the French
// one also being the record's name.
class NamedReferenceItem : public ReferenceItem
{
public:
    std::optional<QString> alias;
    // The kind of record the entry applies to ("rdv", "person", "reminder", ...).
    std::optional<QString> resource;
    std::optional<QString> nameFr;
    std::optional<QString> nameEn;
    std::optional<QString> nameEs;

    QVariant member(const QString& name) const override;

protected:
    NamedReferenceItem() = default;
    // The lookup base keys, then the names: "name_fr" is also `name`; a key "name" is not read.
    static void readNames(const Json& json, NamedReferenceItem& item);
};
