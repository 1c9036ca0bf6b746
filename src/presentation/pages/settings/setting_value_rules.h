#pragma once

#include "data/models/ordered_text_map.h"

#include <QList>
#include <QString>

#include <optional>

// The rules of the settings list and of its value dialog, as plain functions.
namespace SettingValueRules {

// Why `text` cannot replace `current`, or none when it can. The first rule that fails decides:
// an empty text ("Obligatoire"); a current "true"/"false" (any case) and a text that is neither
// ("Doit être 'true' ou 'false'"); a current whole number and a text that is not one ("Doit
// être un nombre entier"); a current real number and a text that is not one ("Doit être un
// nombre comme 60.0"). Numbers are read in the C locale; "nan" and the infinities are not
// numbers.
std::optional<QString> validate(const QString& current, const QString& text);
bool isWholeNumber(const QString& text);
bool isRealNumber(const QString& text);

// A setting's group: its key up to the first ".", or the whole key.
QString groupOf(const QString& key);

struct Group
{
    QString name;
    QList<OrderedTextMap::Entry> entries;
};

// The settings whose key, lower-cased, holds `filter`, lower-cased, in their order, collected
// by group; the groups in the order of their first entry.
QList<Group> groups(const OrderedTextMap& settings, const QString& filter);

} // namespace SettingValueRules
