#include "temp_folders.h"

#include <QDir>

TempUserFolders::TempUserFolders()
{
    for (const char* sub : { "Documents", "AppSupport", "Downloads" })
        QDir(m_root.path()).mkpath(QString::fromLatin1(sub));
    UserFolders::setCurrent(this);
}

TempUserFolders::~TempUserFolders()
{
    UserFolders::setCurrent(nullptr);
}

QString TempUserFolders::documentsFolder() const
{
    return m_root.filePath(QStringLiteral("Documents"));
}

QString TempUserFolders::applicationSupportFolder() const
{
    return m_root.filePath(QStringLiteral("AppSupport"));
}

QString TempUserFolders::downloadsFolder() const
{
    return m_root.filePath(QStringLiteral("Downloads"));
}
