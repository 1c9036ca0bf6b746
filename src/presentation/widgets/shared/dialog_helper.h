#pragma once

#include "presentation/widgets/shared/dialog_icon_disc.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

class TabNotifier;
class UnsavedWorkList;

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
    // Asks whether to delete what `name` names, for good: "Supprimer " + name + " ?" in red.
    static QCoro::Task<bool> showDeleteDialog(QWidget* context, QString name);
    // Consulted by the tab strip before it closes the tab `tabId`: true at once for a tab without
    // unsaved changes (or one that is not open); for a tab whose general or form part has unsaved
    // changes, asks "Modifications non enregistrées", naming each editor of the tab that holds
    // unsaved work in `work`, and answers the user's choice.
    static QCoro::Task<bool> discardChangesGuard(
        QWidget* context, const TabNotifier& tabs, const UnsavedWorkList& work, QString tabId);
};
