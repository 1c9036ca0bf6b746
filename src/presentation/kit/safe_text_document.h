#pragma once

#include <QByteArray>
#include <QTextDocument>

#include <optional>

// A text document for rich text that others wrote (notes, templates): the one resource it loads
// is an image written into the text itself as a `data:image/...` address. Files, relative
// paths, style sheets and network addresses are never read; a refused resource draws nothing.
class SafeTextDocument : public QTextDocument
{
    Q_OBJECT
public:
    using QTextDocument::QTextDocument;

    // The image bytes of a `data:image/...;base64,` address; none for any other address.
    static std::optional<QByteArray> inlineImage(const QUrl& address);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};
