#pragma once

#include <QString>

// The user's standard folders, behind a seam so that tests can point them at temporary folders.
// Every folder the program writes to (settings, logs, cache, exports) is derived from these.
class UserFolders
{
public:
    virtual ~UserFolders() = default;

    // Empty when the platform cannot resolve the folder.
    virtual QString documentsFolder() const = 0;
    virtual QString applicationSupportFolder() const = 0;
    virtual QString downloadsFolder() const = 0;

    // The folders in use; the platform's own until a test installs another.
    static const UserFolders& current();
    // Installs `folders` (not owned) in place of the current ones; nullptr restores the platform's.
    static void setCurrent(const UserFolders* folders);
};

// The platform's folders, from QStandardPaths.
class StandardUserFolders : public UserFolders
{
public:
    QString documentsFolder() const override;
    QString applicationSupportFolder() const override;
    QString downloadsFolder() const override;
};
