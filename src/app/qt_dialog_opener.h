#pragma once

#include "presentation/kit/dialog_opener.h"

// Opens dialogs as the toolkit does: window-modal, over the window of their parent.
class QtDialogOpener : public DialogOpener
{
public:
    void open(QDialog* dialog) override;
};
