#pragma once

#include <QString>

#include <chrono>
#include <functional>

// The kind of a toast, which decides its colour: green for a success, red for an error, orange
// (shown amber) for a warning, blue for an information.
enum class ToasterColor { green, red, orange, blue };

// A button at the end of a message bar ("OUVRIR"): pressing it runs `run` and closes the bar.
struct ToastAction
{
    QString label;
    std::function<void()> run;
};

// The window's message area, where floating toasts appear. The root view registers one through
// scaffoldMessengerKey; code that is not a view shows its messages there. A host chooses the
// colour of each kind from the window's theme.
class ToastHost
{
public:
    // Names one bar shown by showActionToast; 0 names none.
    using ActionToastId = quint64;
    // The duration of a bar that stays until its button is used or it is dismissed.
    static constexpr std::chrono::milliseconds untilDismissed = std::chrono::milliseconds::max();

    virtual ~ToastHost() = default;
    virtual void showToast(
        ToasterColor kind, const QString& message, std::chrono::milliseconds duration)
        = 0;
    // A bar across the bottom of the window with a button at its end; answers the bar's name. A
    // host without buttons shows the message alone (and answers 0).
    virtual ActionToastId showActionToast(ToasterColor kind, const QString& message,
        std::chrono::milliseconds duration, const ToastAction& action)
    {
        Q_UNUSED(action);
        showToast(kind, message, duration);
        return 0;
    }
    // Takes away the bar `id` if it is still on show; a bar shown after it stays.
    virtual void hideActionToast(ActionToastId id) { Q_UNUSED(id); }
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
