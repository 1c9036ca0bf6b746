#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class Document;

// A file attached to a bill in the editor: one picked there (not stored yet) or one of the bill's
// stored documents.
class BillAttachment
{
public:
    QString name;
    QByteArray content;
    // The stored document's id; none for a file picked in the editor and not saved yet.
    std::optional<int> storedId;

    // A stored document as the editor shows it: its name (else "Sans nom"), its bytes, its id.
    static BillAttachment fromDocument(const Document& document);
};
