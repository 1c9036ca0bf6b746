#pragma once

#include "data/models/mother_object.h"

#include <QByteArray>

// A stored file attached to a contact, company, product or bill; its bytes travel inside the row.
class Document : public MotherObject
{
public:
    std::optional<int> idType;
    std::optional<int> idCategorie;
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> dateDocument;
    std::optional<QString> key;
    std::optional<QString> value;
    std::optional<QString> note;
    // The picked file's name, or where the screens fetch the content of a row without bytes.
    std::optional<QString> path;
    // Kind of the owner record: "person", "company", "product", or "billing" for an attachment.
    std::optional<QString> resource;
    std::optional<QString> resourceName;
    std::optional<int> idResource;
    std::optional<QByteArray> byteDocument;

    // Integers must be JSON integers and texts JSON texts (absent or null gives none);
    // "id_client" defaults to 0. Dates are read leniently and unreadable bytes give none:
    // neither fails the read. Throws JsonTypeError.
    static Document fromJson(const Json& json);
    // The base keys, then the document's own keys; the content as one Base64 text or null.
    Json toJson() const override;
    // The same document with another isDeleted: how a document is deactivated or reactivated.
    Document copyWith(std::optional<int> isDeleted) const;

    // The name, else the description, else the empty text.
    QString getFullname() const override;
    QString className() const override { return QStringLiteral("Document"); }
    QVariant member(const QString& name) const override;
};
