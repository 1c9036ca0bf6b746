/*
 * Passes the path as a file URL to the desktop's own handler.
 */
#include "app/qt_file_opener.h"

#include <QDesktopServices>
#include <QUrl>

bool QtFileOpener::openFile(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
