/*
 * Answers the file opener installed in the environment, looked up afresh on each call.
 */
#include "data/platform/file_opener.h"

#include "data/platform/environment.h"

FileOpener* FileOpener::instance()
{
    return Environment::current().seams().fileOpener;
}
