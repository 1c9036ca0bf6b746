#pragma once

#include "data/models/core_export.h"

#include <QFileDevice>
#include <QString>

// The files and folders that hold the user's own data (the log, the settings file, the response
// cache): readable and writable by the user who runs the program, by no other local user.
namespace OwnerOnly {

// 0600
inline constexpr QFileDevice::Permissions filePermissions
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// 0700
inline constexpr QFileDevice::Permissions folderPermissions
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Creates `folder` (and its missing parents) and narrows `folder` itself to its owner, whether
// it was made now or before. False when either cannot be done.
AUMIRA_CORE_EXPORT bool makeFolder(const QString& folder);
// Creates the empty file `path` for its owner only, or narrows the file that is there. False when
// neither can be done.
AUMIRA_CORE_EXPORT bool prepareFile(const QString& path);

} // namespace OwnerOnly
