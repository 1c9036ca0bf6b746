#pragma once

#include <QCoro/QCoroTask>

class QDialog;

// Opens `dialog` (window-modal, through the environment's DialogOpener when one is installed) and
// completes with its result when it finishes, or with QDialog::Rejected when it is destroyed first
// (with the window it belongs to), so that whoever awaits a dialog is always resumed. The dialog
// is deleted later once it has finished.
QCoro::Task<int> openAndAwaitResult(QDialog* dialog);
