#pragma once

#include <QString>

// Opens a file with the system's handler for its type, behind a seam so that tests see what the
// program opens without opening it.
class FileOpener
{
public:
    virtual ~FileOpener() = default;

    // Asks the system to open the file at the full `path`; false when the system did not open it.
    virtual bool openFile(const QString& path) = 0;

    // The one of the environment's seams (Environment::installSeams); null when none is
    // installed.
    static FileOpener* instance();
};
