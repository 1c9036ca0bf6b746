#include "data/services/owner_only.h"

#include <QDir>
#include <QFile>

namespace OwnerOnly {

bool makeFolder(const QString& folder)
{
    return QDir().mkpath(folder) && QFile::setPermissions(folder, folderPermissions);
}

bool prepareFile(const QString& path)
{
    if (!QFile::exists(path)) {
        QFile file(path);
        // NewOnly: a file that appears meanwhile is narrowed below instead.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, filePermissions))
            return true;
    }
    return QFile::setPermissions(path, filePermissions);
}

} // namespace OwnerOnly
