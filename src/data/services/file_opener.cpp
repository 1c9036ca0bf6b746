/*
 * Looks the opener up in the current environment on each call and keeps no copy of the pointer.
 */
#include "data/services/file_opener.h"

#include "data/providers/environment.h"

FileOpener* FileOpener::instance()
{
    return Environment::current().seams().fileOpener;
}
