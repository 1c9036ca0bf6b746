#pragma once

#include "data/models/reference_item.h"

#include <QByteArray>

// A category, optionally below a parent category.
class Category : public ReferenceItem
{
public:
    std::optional<QString> alias;
    // The kind of record the category applies to ("form", ...).
    std::optional<QString> resource;
    QString description;
    // 0 when the category has no parent.
    int idParent = 0;
    std::optional<QByteArray> bytePhotos;

    // The lookup base keys and "name"; "id_parent" must be a JSON integer; "image_name", though
    // not kept, must be a text. Throws JsonTypeError.
    static Category fromJson(const Json& json);

    QString className() const override { return QStringLiteral("Category"); }
    QVariant member(const QString& name) const override;
};
