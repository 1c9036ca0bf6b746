#pragma once

#include <QObject>

class QAbstractButton;
class QApplication;
class QKeyEvent;
class QScrollArea;

// The keys that work the same on every screen, kept by one filter over the whole application:
// - Enter (or the keypad's Enter) on a focused push or tool button does what Space does: it
//   presses the button, opening its menu where it has one;
// - every multi-line field, rich or plain, is left by Tab and Shift+Tab (NoteFieldKeys);
//   Control+Tab types a tab character in it;
// - a scroll area that holds controls is no stop of its own: Tab goes to its controls, and the
//   area scrolls to show the focused one;
// - every table, list and tree is one stop, left by Tab and Shift+Tab for the controls beside
//   it (its cells' buttons included): the arrows move between its cells.
class KeyboardRules : public QObject
{
    Q_OBJECT
public:
    // Installs the rules over `app`; once, however often asked.
    static void install(QApplication& app);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KeyboardRules(QObject* parent);

    static void _leaveToControls(QScrollArea* area);
    // True when `key` is an Enter that `watched` leaves unanswered and that was taken as Space.
    static bool _pressedByEnter(QObject* watched, const QKeyEvent& key);
};
