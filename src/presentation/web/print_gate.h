#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <chrono>

class QWebEngineView;

// Decides whether a page's print request (window.print()) may open the print dialog. A page
// whose scripts come from the server could otherwise open dialog after dialog by itself: a
// request is admitted only within gestureLifetime of a gesture (the user's key, click or touch
// in the view, or the host's print button), one request per gesture, and never while the dialog
// of an earlier one is open.
class PrintGate : public QObject
{
    Q_OBJECT
public:
    // As long as the engine itself counts an input as the user's gesture.
    static constexpr std::chrono::milliseconds gestureLifetime { 5000 };

    enum class Answer { admitted, noGesture, dialogOpen };

    // Watches `view`'s focus proxy (the widget that takes its input), made as the view shows.
    explicit PrintGate(QWebEngineView* view);

    // Follows the focus proxy made anew, with a new page.
    void watch();
    // The host asks for a print itself: as a gesture of the user's.
    void grant();
    // Answers a print request; an admitted one takes the gesture, and the gate stays shut until
    // finished().
    Answer admit();
    // The dialog of the admitted request has closed (and its printing, if any, has started).
    void finished() { m_dialogOpen = false; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWebEngineView* m_view;
    QPointer<QWidget> m_target;
    // Started at the last gesture not yet taken; invalid when there is none.
    QElapsedTimer m_sinceGesture;
    bool m_dialogOpen = false;
};
