#include "utils/helper.h"

#include "data/services/app_exception.h"
#include "data/services/user_folders.h"

#include <QDir>

QCoro::Task<QString> Helper::propertyFile()
{
    const QString documents = UserFolders::current().documentsFolder();
    if (documents.isEmpty())
        throw AppException(QStringLiteral("dossier Documents introuvable"));
    const QString folder = QDir(documents).filePath(QStringLiteral("AumiraOne"));
    if (!QDir().mkpath(folder))
        throw AppException(QStringLiteral("impossible de créer le dossier ") + folder);
    co_return QDir(folder).filePath(QStringLiteral("properties.json"));
}
