#pragma once

#include "data/platform/window_manager.h"

#include <QElapsedTimer>
#include <QWidget>

class QVariantAnimation;

// The program's top-level window, and the window manager that drives it.
class AppWindow : public WindowManager
{
    Q_OBJECT
public:
    explicit AppWindow(QObject* parent = nullptr);
    ~AppWindow() override;

    // The top-level widget; the root view is placed in it.
    QWidget* widget() const { return m_window; }
    void setContent(QWidget* content);

    bool isFullScreen() const override;
    void setFullScreen(bool fullScreen) override;
    bool isMaximized() const override;
    void unmaximize() override;
    bool isMinimized() const override;
    void restore() override;
    QSize size() const override;
    void setSize(const QSize& size, bool animate = false) override;
    QSize minimumSize() const override;
    void setMinimumSize(const QSize& size) override;
    void center() override;
    QString title() const override;
    void setTitle(const QString& title) override;
    void setPreventClose(bool prevent) override;
    bool isPreventClose() const override { return m_preventClose; }
    void show() override;
    void focus() override;
    bool isVisible() const override;
    void destroy() override;
    void close() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stepResize(const QVariant& size);

    QWidget* m_window;
    QVariantAnimation* m_resize = nullptr;
    // Runs from the animated resize's request to its first step.
    QElapsedTimer m_resizeAsked;
    bool m_preventClose = false;
    bool m_destroying = false;
};
