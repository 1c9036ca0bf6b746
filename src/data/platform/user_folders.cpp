/*
 * Chooses between the folders installed in the environment and the platform's own, which are
 * resolved through QStandardPaths on each call.
 */
#include "data/platform/user_folders.h"

#include "data/platform/environment.h"

#include <QStandardPaths>

const UserFolders& UserFolders::current()
{
    // Static so that the returned reference outlives the call; the seam is read each time, so
    // folders installed later take effect at once.
    static const StandardUserFolders standard;
    const UserFolders* installed = Environment::current().seams().userFolders;
    return installed ? *installed : standard;
}

QString StandardUserFolders::documentsFolder() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString StandardUserFolders::applicationSupportFolder() const
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString StandardUserFolders::downloadsFolder() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}
