#pragma once

#include <QString>
#include <QStringList>

// Opens a fresh application log in the current user folders (install TempUserFolders first) and
// reads back the lines written so far. Restores a closed log when destroyed.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();

    // The log lines so far, queued ones included.
    QStringList lines() const;
    // The number of lines that contain `text`.
    int count(const QString& text) const;
};
