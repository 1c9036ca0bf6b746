/*
 * Numbers the runs and keeps the highest number answered, so a script is pending while that number
 * lags behind; one timer serves all the runs.
 */
#include "presentation/web/script_answers.h"

#include <QPointer>
#include <QWebEnginePage>

#include <algorithm>

ScriptAnswers::ScriptAnswers(QWebEnginePage* page)
    : QObject(page)
    , m_page(page)
{
    m_wait.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this, [this] {
        if (pending())
            emit unanswered();
    });
}

void ScriptAnswers::run(const QString& script, std::chrono::milliseconds deadline)
{
    const quint64 run = ++m_run;
    m_deadline = deadline;
    // This object is the page's child: while the page lives, so does it.
    const QPointer<QWebEnginePage> page(m_page);
    ScriptAnswers* answers = this;
    m_page->runJavaScript(script, [page, answers, run](const QVariant&) {
        if (page)
            answers->_answered(run);
    });
    // A wait under way is not restarted, so frequent runs cannot keep putting off unanswered().
    if (!m_wait.isActive())
        m_wait.start(m_deadline);
}

void ScriptAnswers::forget()
{
    m_answered = m_run;
    m_wait.stop();
}

void ScriptAnswers::_answered(quint64 run)
{
    // The maximum keeps the count from going back: after forget() at run 5, a late answer to run 3
    // leaves it at 5.
    m_answered = std::max(m_answered, run);
    if (pending())
        m_wait.start(m_deadline);
    else
        m_wait.stop();
}
