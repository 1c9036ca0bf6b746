#pragma once

#include <QColor>
#include <QString>

#include <chrono>

// The window's message area, where floating toasts appear. The root view registers one through
// scaffoldMessengerKey; code that is not a view shows its messages there.
class ToastHost
{
public:
    virtual ~ToastHost() = default;
    virtual void showToast(
        const QString& message, const QColor& color, std::chrono::milliseconds duration)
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
