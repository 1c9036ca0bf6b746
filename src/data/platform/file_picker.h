#pragma once

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// A file the user picked, with its content (empty when the file could not be read).
struct PickedFile
{
    QString name;
    QByteArray content;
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
