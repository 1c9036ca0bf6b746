#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

// Where the keyboard was when a dialog opened from a screen, to give it back once the dialog
// has closed and the screen has shown what was saved: to the same control while it is still
// shown, else to the control that now stands for it (a rebuilt row's button), else nowhere. Only
// when the keyboard was inside the screen: a press of the pointer leaves the focus where it is.
class FocusReturn
{
public:
    // Notes the control that has the keyboard, when it lies inside `screen`.
    explicit FocusReturn(const QWidget* screen);

    // `replacement` answers the control standing for the noted one once that one is gone or hidden.
    void giveBack(const std::function<QWidget*()>& replacement = {}) const;

private:
    QPointer<QWidget> m_origin;
    bool m_noted = false;
};
