#pragma once

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

class QDialog;

// The question an editor dialog asks before it closes with unsaved changes. The dialog's
// reject() calls closeOrAsk(): without changes the dialog closes at once; with changes the user
// is asked "Modifications non enregistrées" with `message` and "Fermer", and the dialog closes
// only when the user confirms; otherwise it takes the keyboard back. While the question is open,
// another closeOrAsk() asks nothing more.
class UnsavedChangesQuestion : public QObject
{
    Q_OBJECT
public:
    UnsavedChangesQuestion(QDialog* dialog, QString message, std::function<bool()> hasChanges);

    void closeOrAsk();

    // The same question for what is not a dialog (a page about to be replaced): answers true
    // when the user chooses to drop the changes; false when there is no one to ask.
    static QCoro::Task<bool> ask(QObject* context, QString message);

private:
    void _close();

    QDialog* m_dialog;
    QString m_message;
    std::function<bool()> m_hasChanges;
    bool m_asking = false;
};
