#include "data/platform/file_picker.h"

#include "data/platform/environment.h"

FilePicker* FilePicker::instance()
{
    return Environment::current().seams().filePicker;
}
