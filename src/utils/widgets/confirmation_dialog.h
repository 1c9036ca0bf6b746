#pragma once

#include <QColor>
#include <QDialog>

// A modal question over the whole window: an icon in a disc of the confirm colour, a title,
// a message, and the buttons "Annuler" (rejects) and the confirm label (accepts).
// A click outside the dialog does not close it.
class ConfirmationDialog : public QDialog
{
    Q_OBJECT
public:
    ConfirmationDialog(const QString& title, const QString& message, const QString& confirmLabel,
        const QColor& confirmColor, const QString& icon, QWidget* parent = nullptr);

    QString titleText() const { return m_title; }
    QString messageText() const { return m_message; }

private:
    QString m_title;
    QString m_message;
};
