/*
 * Shows each dialog, then gives it to the first script whose class it inherits; a script for a
 * base class given earlier therefore wins over a more exact one.
 */
#include "scripted_dialog_opener.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

void ScriptedDialogOpener::open(QDialog* dialog)
{
    m_opened.append(QString::fromLatin1(dialog->metaObject()->className()));
    dialog->open();
    const auto script = std::find_if(m_scripts.begin(), m_scripts.end(),
        [dialog](const Script& each) { return dialog->metaObject()->inherits(each.dialogClass); });
    if (script == m_scripts.end())
        return;
    // Moved out first, since erasing destroys the script.
    std::function<void(QDialog*)> answer = std::move(script->answer);
    m_scripts.erase(script);
    // From the event loop: the code that opened the dialog awaits it by then.
    const QPointer<QDialog> shown(dialog);
    QTimer::singleShot(0, dialog, [shown, answer = std::move(answer)] {
        if (shown)
            answer(shown);
    });
}
