#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `act` on the modal dialog as soon as one is open, so that a test can answer a real
// dialog that the code under test awaits. The dialog is made the active window first: its
// shortcuts only answer keys while it is, and nothing else activates it when a suite's first
// window is a dialog.
inline void whenModalDialogOpens(std::function<void(QWidget*)> act)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act = std::move(act)] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            dialog->activateWindow();
            if (!QTest::qWaitForWindowActive(dialog))
                qWarning("whenModalDialogOpens: the dialog did not become the active window");
            act(dialog);
        }
    });
    poll->start(5);
}
