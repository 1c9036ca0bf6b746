#pragma once

#include "data/platform/file_picker.h"

// The file picker of Qt (QFileDialog), window-modal over the active window.
class QtFilePicker : public FilePicker
{
public:
    QCoro::Task<std::optional<PickedFile>> pickFile(Kind kind) override;
};
