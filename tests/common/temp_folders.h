#pragma once

#include "data/platform/user_folders.h"

#include <QTemporaryDir>

// Temporary user folders, removed with the object. By default they are installed in the
// Environment's seams for the lifetime of the object, then the previous ones are put back;
// TestEnvironment installs its own with the other seams.
class TempUserFolders : public UserFolders
{
public:
    enum class Install { yes, no };

    explicit TempUserFolders(Install install = Install::yes);
    ~TempUserFolders() override;

    QString documentsFolder() const override;
    QString applicationSupportFolder() const override;
    QString downloadsFolder() const override;

    QString root() const { return m_root.path(); }

private:
    QTemporaryDir m_root;
    const UserFolders* m_previous = nullptr;
    bool m_installed = false;
};
