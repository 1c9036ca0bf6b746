#pragma once

#include <QColor>
#include <QDialog>

// The plain modal question: the title, the message, a grey text button "Annuler" (rejects) and a
// button filled with the confirm colour (accepts). It opens on "Annuler", so that Enter pressed
// at once confirms nothing. A click outside it leaves it open.
class AlertConfirmationDialog : public QDialog
{
    Q_OBJECT
public:
    AlertConfirmationDialog(const QString& title, const QString& message,
        const QString& confirmLabel, const QColor& confirmColor, QWidget* parent = nullptr);
};
