/*
 * Lays out three folders under one temporary root and, if asked, takes the environment's
 * userFolders seam, keeping the previous holder to put back.
 */
#include "temp_folders.h"

#include "data/platform/environment.h"

#include <QDir>

TempUserFolders::TempUserFolders(Install install)
{
    // Created up front, so the paths given out later already exist.
    for (const char* sub : { "Documents", "AppSupport", "Downloads" })
        QDir(m_root.path()).mkpath(QString::fromLatin1(sub));
    if (install == Install::yes) {
        PlatformSeams seams = Environment::current().seams();
        m_previous = std::exchange(seams.userFolders, this);
        Environment::current().installSeams(seams);
        m_installed = true;
    }
}

TempUserFolders::~TempUserFolders()
{
    if (!m_installed)
        return;
    PlatformSeams seams = Environment::current().seams();
    // If another object has taken the seam since, it stays: putting the previous one back would
    // displace it.
    if (seams.userFolders == this) {
        seams.userFolders = m_previous;
        Environment::current().installSeams(seams);
    }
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
