#pragma once

#include <QString>

#include <chrono>
#include <functional>

// The kind of a toast, which decides its colour: green for a success, red for an error, orange
// (shown amber) for a warning, blue for an information.
enum class ToasterColor { green, red, orange, blue };

// The one button of a snack bar: its label and what a press does.
struct SnackBarAction
{
    QString label;
    std::function<void()> onPressed;
};

// The window's message area, where floating toasts appear. The root view registers one through
// scaffoldMessengerKey; code that is not a view shows its messages there. A host chooses the
// colour of each kind from the window's theme.
class ToastHost
{
public:
    virtual ~ToastHost() = default;
    virtual void showToast(
        ToasterColor kind, const QString& message, std::chrono::milliseconds duration)
        = 0;
    // A plain bar across the bottom of the window with `message` and the button of `action`,
    // for `duration`; a press runs the action and closes the bar.
    virtual void showSnackBar(
        const QString& message, const SnackBarAction& action, std::chrono::milliseconds duration)
        = 0;
};

// The key of the window's message area: the toast host of the environment's seams, if any.
class ScaffoldMessengerKey
{
public:
    ToastHost* currentState() const;
    void attach(ToastHost* host);
    // Forgets `host` if it is the registered one.
    void detach(ToastHost* host);
};

// The one key of the program's window.
ScaffoldMessengerKey& scaffoldMessengerKey();

// Shows a snack bar with `message` and one action in the window's message area for `duration`;
// dropped silently, like a toast, while no area is registered.
void showSnackBar(
    const QString& message, const SnackBarAction& action, std::chrono::milliseconds duration);
