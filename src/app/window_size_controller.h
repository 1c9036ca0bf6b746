#pragma once

#include <QPointer>
#include <QWidget>

class AppContainer;

// Shows its child and gives the window the size of the view in front: the stored login size
// (once per run, after the frame that first shows the login view), then the main size on sign-in
// and the login size again on sign-out.
class WindowSizeController : public QWidget
{
    Q_OBJECT
public:
    explicit WindowSizeController(AppContainer* container, QWidget* parent = nullptr);

    // Whether a token is held: the main view is in front.
    void setHome(bool isHome);
    // Replaces the shown view; the previous one is deleted.
    void setChild(QWidget* child);
    QWidget* child() const { return m_child; }

private:
    void applyInitialLoginSize();
    void onTokenHeldChanged(bool held);
    void scheduleInitialLoginSize();

    AppContainer* m_container;
    QPointer<QWidget> m_child;
    bool m_isHome = false;
    bool m_tokenHeld = false;
    bool m_awaitingFirstFrame = false;
};
