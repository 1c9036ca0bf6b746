#pragma once

#include "presentation/kit/dialog_opener.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

// Opens the dialogs that the program awaits (openAndAwaitResult) as the program does, and answers
// them as the test has scripted, like a user would (TestEnvironment installs one). Each script
// waits for the next dialog of its class, or of a class derived from it, and runs once that
// dialog is shown and awaited; a dialog destroyed before then is never answered. A dialog that no
// script takes stays open, as a user who has not answered yet leaves it.
class ScriptedDialogOpener : public DialogOpener
{
public:
    // When the next dialog of class `Dialog` opens, runs `answer` on it: read or fill its fields,
    // then accept or reject it (a button, done(), accept(), reject()). Scripts of one class are
    // taken in the order given.
    template<typename Dialog> void whenOpens(std::function<void(Dialog*)> answer)
    {
        m_scripts.append(
            { &Dialog::staticMetaObject, [answer = std::move(answer)](QDialog* dialog) {
                 answer(static_cast<Dialog*>(dialog));
             } });
    }

    // The class names of the dialogs opened so far, in order.
    const QStringList& opened() const { return m_opened; }
    // Scripts that no dialog has taken yet.
    qsizetype pendingAnswers() const { return m_scripts.size(); }

    void open(QDialog* dialog) override;

private:
    struct Script
    {
        const QMetaObject* dialogClass;
        std::function<void(QDialog*)> answer;
    };

    QList<Script> m_scripts;
    QStringList m_opened;
};
