#include "data/services/file_picker.h"

namespace {
FilePicker* installed = nullptr;
} // namespace

FilePicker* FilePicker::instance()
{
    return installed;
}

void FilePicker::setInstance(FilePicker* picker)
{
    installed = picker;
}
