#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

class QWebEnginePage;

// Runs the host's scripts in one web page and watches for their answers: a page busy with a script
// that never ends answers none. While a script is unanswered, unanswered() follows each wait of
// the deadline without an answer. Made as a child of its page, it goes with it.
class ScriptAnswers : public QObject
{
    Q_OBJECT
public:
    explicit ScriptAnswers(QWebEnginePage* page);

    // Runs `script` in the page, without waiting for it; `deadline` is the wait for its answer.
    void run(const QString& script, std::chrono::milliseconds deadline);
    // True while a script run has not been answered.
    bool pending() const { return m_answered < m_run; }
    // What was asked is moot (the page holds a new document): nothing is pending any more.
    void forget();

signals:
    void unanswered();

private:
    // The scripts answered up to the `run`th: the answers come in the order of the runs.
    void _answered(quint64 run);

    QWebEnginePage* m_page;
    quint64 m_run = 0;
    quint64 m_answered = 0;
    std::chrono::milliseconds m_deadline { 0 };
    QTimer m_wait;
};
