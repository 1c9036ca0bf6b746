#pragma once

#include "data/models/json.h"
#include "data/models/type.h"
#include "data/providers/search_type.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The codes and small rules of the quick creation of a client, company or product.
namespace QuickAddRules {

// "Nouveau Client", "Nouvelle Compagnie", "Nouveau Produit".
QString title(SearchType kind);
// "person.contact", "person.company", "product.item".
QString mainTable(SearchType kind);
// The code under which the record views keep extra information: "ex_person", "ex_company",
// "ex_product".
QString extraInfoResource(SearchType kind);
// The owner code of a linked product: "person" for a client, "company" for a company.
QString productLineResource(SearchType kind);
// Whether the kind may have linked products (clients and companies).
bool offersProducts(SearchType kind);

// A sale price typed by the user: a "," is read as "."; the text is read in the C locale. None
// for anything that is not a finite number.
std::optional<double> parsePrice(const QString& text);

// The description choices of the extra information: the types whose `resource` is `resource`
// and whose alias is set and not empty, in their order, as (alias, name in `language`); an alias
// met twice keeps its first place and takes the later name.
QList<std::pair<QString, QString>> descriptionChoices(
    const QList<Type>& types, const QString& resource, const QString& language);
// The name of a type in `language`: the English or Spanish name when asked and present, else the
// French name, else the name.
QString typeName(const Type& type, const QString& language);

} // namespace QuickAddRules
