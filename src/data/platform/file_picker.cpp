#include "data/platform/file_picker.h"

#include "data/models/document_content.h"
#include "data/platform/environment.h"

#include <QFileInfo>

PickedFile PickedFile::read(const QString& path)
{
    const QFileInfo info(path);
    PickedFile picked { info.fileName(), QByteArray() };
    if (info.size() > DocumentContent::maxBytes) {
        picked.problem = Problem::tooLarge;
        return picked;
    }
    if (std::optional<QByteArray> content = DocumentContent::readFile(path)) {
        picked.content = std::move(*content);
        return picked;
    }
    // A file that opens and still gives no content grew past the limit as it was read (a
    // device that never ends).
    picked.problem = info.isReadable() ? Problem::tooLarge : Problem::unreadable;
    return picked;
}

QString PickedFile::problemText() const
{
    if (problem == Problem::tooLarge)
        return DocumentContent::tooLargeMessage();
    return QStringLiteral("Impossible de lire le fichier.");
}

FilePicker* FilePicker::instance()
{
    return Environment::current().seams().filePicker;
}
