#pragma once

#include <QCoro/QCoroTask>

class QDialog;

// Opens `dialog` (window-modal, through the environment's DialogOpener when one is installed) and
// completes with its result when it finishes, or with QDialog::Rejected when it is destroyed first
// (with the window it belongs to), so that whoever awaits a dialog is always resumed. The dialog
// is deleted later once it has finished.
QCoro::Task<int> openAndAwaitResult(QDialog* dialog);

// Opens `dialog` window-modal the same way, for a caller that awaits nothing and follows the
// dialog through its own signals; the dialog's life is the caller's (WA_DeleteOnClose, a parent).
void openDialog(QDialog* dialog);
