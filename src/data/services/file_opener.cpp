#include "data/services/file_opener.h"

namespace {
FileOpener* installed = nullptr;
} // namespace

FileOpener* FileOpener::instance()
{
    return installed;
}

void FileOpener::setInstance(FileOpener* opener)
{
    installed = opener;
}
