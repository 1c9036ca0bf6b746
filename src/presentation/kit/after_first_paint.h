#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

class QWidget;

// Runs a function once, when a window has finished its first paint, so that work the first frame
// does not need waits behind it. A window that is not painted within `limit` (left minimised,
// never exposed) runs it then. The object belongs to the window and removes itself once done.
class AfterFirstPaint : public QObject
{
    Q_OBJECT
public:
    AfterFirstPaint(QWidget* window, std::chrono::milliseconds limit, std::function<void()> run);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runOnce();

    std::function<void()> m_run;
    QTimer m_limit;
};
