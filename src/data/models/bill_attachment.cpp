/*
 * Turns a stored document into the editor's attachment value; a document without an id comes out
 * like a file not saved yet.
 */
#include "data/models/bill_attachment.h"

#include "data/models/document.h"

BillAttachment BillAttachment::fromDocument(const Document& document)
{
    BillAttachment attachment;
    attachment.name = document.name.value_or(QStringLiteral("Sans nom"));
    attachment.content = document.byteDocument.value_or(QByteArray());
    attachment.storedId = document.id;
    return attachment;
}
