#pragma once

#include "data/services/user_folders.h"

#include <QTemporaryDir>

// Installs temporary user folders for the lifetime of the object, then restores the previous ones.
class TempUserFolders : public UserFolders
{
public:
    TempUserFolders();
    ~TempUserFolders() override;

    QString documentsFolder() const override;
    QString applicationSupportFolder() const override;
    QString downloadsFolder() const override;

    QString root() const { return m_root.path(); }

private:
    QTemporaryDir m_root;
};
