#pragma once

#include "data/platform/file_opener.h"

// Opens files through QDesktopServices.
class QtFileOpener : public FileOpener
{
public:
    bool openFile(const QString& path) override;
};
