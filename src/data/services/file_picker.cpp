/*
 * Looks the picker up in the current environment on each call and keeps no copy of the pointer.
 */
#include "data/services/file_picker.h"

#include "data/providers/environment.h"

FilePicker* FilePicker::instance()
{
    return Environment::current().seams().filePicker;
}
