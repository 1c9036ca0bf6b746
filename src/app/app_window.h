#pragma once

#include "data/platform/window_manager.h"

#include <QWidget>

class QPropertyAnimation;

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
    void _holdContentAt(const QSize& size);
    void _followContent();

    QWidget* m_window;
    QPropertyAnimation* m_resize = nullptr;
    bool m_preventClose = false;
    bool m_destroying = false;
};
