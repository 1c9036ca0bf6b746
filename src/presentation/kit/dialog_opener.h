#pragma once

class QDialog;

// Opens the dialogs that the program awaits (openAndAwaitResult), behind a seam so that a test can
// answer any of them as a user would, without looking for the window that holds the focus.
class DialogOpener
{
public:
    virtual ~DialogOpener() = default;

    // Shows `dialog` window-modal and returns at once; the dialog tells its end by finishing or
    // by being destroyed.
    virtual void open(QDialog* dialog) = 0;

    // The one of the environment's seams (Environment::installSeams); null when none is
    // installed.
    static DialogOpener* instance();
};
