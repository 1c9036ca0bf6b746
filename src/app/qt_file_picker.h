#pragma once

#include "data/platform/file_picker.h"

#include <QString>

#include <functional>

// The file picker of Qt (QFileDialog), window-modal over the active window. It opens in the
// folder that `startFolder` answers when it is shown: the user's documents, or the export folder
// that the settings name.
class QtFilePicker : public FilePicker
{
public:
    explicit QtFilePicker(std::function<QString()> startFolder);

    QCoro::Task<std::optional<PickedFile>> pickFile(Kind kind) override;

private:
    std::function<QString()> m_startFolder;
};
