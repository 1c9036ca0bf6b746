#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// Keeps the keyboard on a panel that covers the rest of its window (a sign-in panel over locked
// work, whose covered views are hidden): whatever hidden behind the panel takes the keyboard (a
// list or a grid giving it back to its items, the window restoring its last focus as it becomes
// active again), the keyboard goes back to the control of the window that the user or the program
// moved it to last while the panel showed, else to the panel's start control. Controls shown over
// the panel (a busy overlay's button), dialogs and other windows are left alone.
class CoverFocusKeeper : public QObject
{
    Q_OBJECT
public:
    // `start` answers the control where the keyboard starts in `panel`.
    CoverFocusKeeper(QWidget* panel, std::function<QWidget*()> start);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _focusChanged(QWidget* old, QWidget* now);
    void _checkAfterActivation();
    void _giveBack();

    QWidget* m_panel;
    std::function<QWidget*()> m_start;
    QPointer<QWidget> m_window;
    // The shown control that the keyboard was moved to last within the active window.
    QPointer<QWidget> m_last;
};
