#pragma once

#include "data/models/core_export.h"

#include <QString>

// The user's standard folders, behind a seam so that tests can point them at temporary folders.
// Every folder the program writes to (settings, logs, cache, exports) is derived from these.
class AUMIRA_CORE_EXPORT UserFolders
{
public:
    virtual ~UserFolders() = default;

    // Empty when the platform cannot resolve the folder.
    virtual QString documentsFolder() const = 0;
    virtual QString applicationSupportFolder() const = 0;
    virtual QString downloadsFolder() const = 0;

    // The folders in use: those installed in the environment's seams, else the platform's own.
    static const UserFolders& current();
};

// The platform's folders, from QStandardPaths.
class AUMIRA_CORE_EXPORT StandardUserFolders : public UserFolders
{
public:
    QString documentsFolder() const override;
    QString applicationSupportFolder() const override;
    QString downloadsFolder() const override;
};
