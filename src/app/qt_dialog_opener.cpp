/*
 * Hands the dialog to QDialog::open, which returns at once without waiting for an answer.
 */
#include "app/qt_dialog_opener.h"

#include <QDialog>

void QtDialogOpener::open(QDialog* dialog)
{
    dialog->open();
}
