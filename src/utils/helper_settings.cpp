#include "utils/helper.h"

#include "data/platform/user_folders.h"
#include "data/services/app_exception.h"
#include "data/services/off_thread.h"
#include "data/services/owner_only.h"

#include <QDir>

QCoro::Task<QString> Helper::propertyFile()
{
    const QString documents = UserFolders::current().documentsFolder();
    if (documents.isEmpty())
        throw AppException(QStringLiteral("dossier Documents introuvable"));
    const QString folder = QDir(documents).filePath(QStringLiteral("AumiraOne"));
    // Off the UI thread: the documents folder may sit on a disk that stalls.
    // Made outside the co_await: GCC 12 destroys a temporary argument of an awaited call twice.
    QCoro::Task<bool> making = runOffThread([folder] { return OwnerOnly::makeFolder(folder); });
    const bool made = co_await std::move(making);
    if (!made)
        throw AppException(QStringLiteral("impossible de créer le dossier ") + folder);
    co_return QDir(folder).filePath(QStringLiteral("properties.json"));
}
