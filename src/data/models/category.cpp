/*
 * Reads a category from JSON on top of the shared lookup fields and exposes its own fields by
 * name.
 */
#include "data/models/category.h"

#include "data/models/json_readers.h"

using namespace JsonRead;

Category Category::fromJson(const Json& json)
{
    Category category;
    readBase(json, category);
    category.name = optionalText(json, "name");
    category.alias = optionalText(json, "alias");
    // A category without id_parent gets 0, the value that marks a top-level category.
    category.idParent = intOr(json, "id_parent", 0);
    category.resource = optionalText(json, "resource");
    category.description = textOr(json, "description", {});
    category.bytePhotos = binary(json, "byte_photos");
    // The result is dropped: the call is here for its type check alone, and without it a non-text
    // image_name would be accepted.
    optionalText(json, "image_name");
    return category;
}

QVariant Category::member(const QString& memberName) const
{
    if (memberName == QLatin1String("alias"))
        return optionalVariant(alias);
    if (memberName == QLatin1String("bytePhotos"))
        return optionalVariant(bytePhotos);
    if (memberName == QLatin1String("description"))
        return description;
    if (memberName == QLatin1String("idParent"))
        return idParent;
    if (memberName == QLatin1String("resource"))
        return optionalVariant(resource);
    return ReferenceItem::member(memberName);
}
