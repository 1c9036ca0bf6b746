/*
 * Gives out the installed folders, or a standard object built on the first call when none is
 * installed.
 */
#include "data/services/user_folders.h"

#include <QStandardPaths>

namespace {
// Not owned: the installed object must stay alive until another one or nullptr replaces it.
const UserFolders* installedFolders = nullptr;
} // namespace

const UserFolders& UserFolders::current()
{
    static const StandardUserFolders standard;
    return installedFolders ? *installedFolders : standard;
}

void UserFolders::setCurrent(const UserFolders* folders)
{
    installedFolders = folders;
}

QString StandardUserFolders::documentsFolder() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString StandardUserFolders::applicationSupportFolder() const
{
    // Qt derives this path from the organisation and application names, so it changes with them.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString StandardUserFolders::downloadsFolder() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}
