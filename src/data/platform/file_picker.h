#pragma once

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// A file the user picked, with its content (empty when the file could not be read).
struct PickedFile
{
    // Why a picked file comes without its content.
    enum class Problem { none, unreadable, tooLarge };

    QString name;
    QByteArray content;
    Problem problem = Problem::none;

    // The file at `path`, its size checked before it is read: a file past the documents' limit
    // (DocumentContent::maxBytes) comes without content, and so does one that cannot be read.
    static PickedFile read(const QString& path);
    // What the user is told of a file without content: "Document trop volumineux (plus de
    // 64 Mo)" for a file past the limit, else "Impossible de lire le fichier.".
    QString problemText() const;
};

// The system's file picker, behind a seam so that tests can pick for the user.
class FilePicker
{
public:
    enum class Kind { anyFile, image };

    virtual ~FilePicker() = default;

    // Asks the user for one file of `kind`; none when the user cancels.
    virtual QCoro::Task<std::optional<PickedFile>> pickFile(Kind kind) = 0;

    // The one of the environment's seams (Environment::installSeams); null when none is
    // installed.
    static FilePicker* instance();
};
