#pragma once

#include <QObject>
#include <QSize>
#include <QString>

// The one desktop window, as the program drives it: size, minimum size, centring, title,
// showing, focus, the platform states, and the interception of the user's close request.
// The program talks to the window only through the installed instance.
class WindowManager : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isFullScreen() const = 0;
    virtual void setFullScreen(bool fullScreen) = 0;
    virtual bool isMaximized() const = 0;
    virtual void unmaximize() = 0;
    virtual bool isMinimized() const = 0;
    virtual void restore() = 0;

    virtual QSize size() const = 0;
    virtual void setSize(const QSize& size, bool animate = false) = 0;
    virtual QSize minimumSize() const = 0;
    virtual void setMinimumSize(const QSize& size) = 0;
    // Centres the window on the visible area of the display under the mouse pointer
    // (the primary display when none is).
    virtual void center() = 0;
    virtual QString title() const = 0;
    virtual void setTitle(const QString& title) = 0;

    // While set, a close request does not close the window: closeRequested() is emitted instead.
    virtual void setPreventClose(bool prevent) = 0;
    virtual bool isPreventClose() const = 0;
    virtual void show() = 0;
    virtual void focus() = 0;
    virtual bool isVisible() const = 0;
    // Closes the window for good, which ends the program.
    virtual void destroy() = 0;
    // The program's own close request, handled as the user's: closeRequested() while closing is
    // intercepted, otherwise the window closes for good.
    virtual void close();

    // The window manager of the environment's seams; null before start-up installs one.
    static WindowManager* instance();

signals:
    // The user asked to close the window while closing is intercepted.
    void closeRequested();
};
