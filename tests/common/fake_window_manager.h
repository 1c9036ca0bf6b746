/*
 * Stands in for the window in tests. Each setter stores what it was asked in a public field and
 * appends an entry to `calls`, so a test can check the final state as well as the order of the
 * requests. The getters read the same fields, which a test may also write beforehand to choose the
 * state that the program finds.
 */
#pragma once

#include "data/platform/window_manager.h"

// Records what the program asks of the window, without a real window.
class FakeWindowManager : public WindowManager
{
    Q_OBJECT
public:
    bool fullScreen = false;
    bool maximized = false;
    bool minimized = false;
    QSize currentSize { 800, 600 };
    QSize minSize;
    bool lastResizeAnimated = false;
    int centerCount = 0;
    QString windowTitle;
    bool preventClose = false;
    bool visible = false;
    bool focused = false;
    bool destroyed = false;
    // In the order of the requests. The two size setters add their value, as in "setSize 800x600";
    // the others leave their name alone, so setFullScreen(true) and setFullScreen(false) are told
    // apart by `fullScreen`, not here.
    QStringList calls;

    bool isFullScreen() const override { return fullScreen; }
    void setFullScreen(bool value) override
    {
        fullScreen = value;
        calls << "setFullScreen";
    }
    bool isMaximized() const override { return maximized; }
    void unmaximize() override
    {
        maximized = false;
        calls << "unmaximize";
    }
    bool isMinimized() const override { return minimized; }
    void restore() override
    {
        minimized = false;
        calls << "restore";
    }
    QSize size() const override { return currentSize; }
    void setSize(const QSize& size, bool animate) override
    {
        currentSize = size;
        // Kept for the last resize only, and not part of the entry in `calls`.
        lastResizeAnimated = animate;
        calls << QStringLiteral("setSize %1x%2").arg(size.width()).arg(size.height());
    }
    QSize minimumSize() const override { return minSize; }
    void setMinimumSize(const QSize& size) override
    {
        minSize = size;
        calls << QStringLiteral("setMinimumSize %1x%2").arg(size.width()).arg(size.height());
    }
    void center() override
    {
        ++centerCount;
        calls << "center";
    }
    QString title() const override { return windowTitle; }
    void setTitle(const QString& title) override
    {
        windowTitle = title;
        calls << "setTitle";
    }
    void setPreventClose(bool prevent) override
    {
        preventClose = prevent;
        calls << "setPreventClose";
    }
    bool isPreventClose() const override { return preventClose; }
    void show() override
    {
        visible = true;
        calls << "show";
    }
    void focus() override
    {
        focused = true;
        calls << "focus";
    }
    bool isVisible() const override { return visible; }
    void destroy() override
    {
        destroyed = true;
        calls << "destroy";
    }

    // Emits whatever `preventClose` holds and changes no field: what follows is up to the slots
    // connected to the signal.
    void requestClose() { emit closeRequested(); }
};
