#pragma once

#include "utils/widgets/dialog_icon_disc.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

// The shared questions that screens ask before an action.
class DialogHelper
{
public:
    DialogHelper() = delete;

    // Asks over the window of `context`; true only when the user confirms and `context`
    // is still alive when the dialog closes.
    static QCoro::Task<bool> showConfirmationDialog(QWidget* context, QString title,
        QString message, QString confirmLabel, QColor confirmColor,
        DialogIconDisc::Icon icon = DialogIconDisc::Icon::help);
};
