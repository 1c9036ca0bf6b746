#pragma once

#include "data/models/core_export.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>

class QDialog;
class QWidget;

// An HTML page shown in an embedded web view, with a script bridge: the page posts JSON objects
// to the host, and the host runs scripts in the page. The form tab reaches the web view only
// through this interface, so that only the program (and the suite that tests the page) links the
// web engine.
// The page's scripts come from the server, and the host bounds what they cost: a page that posts
// past its budget of messages, or whose process ends (past its memory bound, say), is stopped
// (stopped()); a script of the host left unanswered is told (unresponsive()); the page's own
// window.print() opens the print dialog only on its user's gesture in the page (a key, a click),
// one dialog at a time.
class AUMIRA_CORE_EXPORT FormPage : public QObject
{
    Q_OBJECT
public:
    // Why a page was stopped.
    enum class StopReason {
        // It posted past its budget of messages.
        tooManyMessages,
        // The process that ran it ended: past its memory bound, or a crash.
        rendererEnded,
    };
    Q_ENUM(StopReason)

    // Opens a dialog and completes with its result (the host's way of opening dialogs, so that a
    // test can answer them); the dialog is the runner's to delete once it has finished.
    using DialogRunner = std::function<QCoro::Task<int>(QDialog*)>;

    using QObject::QObject;

    // How the page opens the dialogs it asks for (the print dialog of window.print()); until
    // the host hands one in, the page opens none and window.print() does nothing.
    void setDialogRunner(DialogRunner runner) { m_dialogRunner = std::move(runner); }

    // The view to place in a layout; whoever lays it out becomes its parent.
    virtual QWidget* widget() = 0;
    // Replaces the page shown by `pageText` (any size); loadFinished() follows. Until it has
    // loaded no page is shown (never the one it replaces); one that has not loaded within the
    // load deadline (a script that never ends, say) is given up: a message stands in its place
    // and loadFinished(false) follows.
    virtual void load(const QString& pageText) = 0;
    void setLoadDeadline(std::chrono::milliseconds deadline) { m_loadDeadline = deadline; }
    std::chrono::milliseconds loadDeadline() const { return m_loadDeadline; }
    // Runs `script` in the page, without waiting for it. A script still unanswered after the
    // answer deadline makes unresponsive() follow.
    virtual void runScript(const QString& script) = 0;
    void setAnswerDeadline(std::chrono::milliseconds deadline) { m_answerDeadline = deadline; }
    std::chrono::milliseconds answerDeadline() const { return m_answerDeadline; }
    // The host's print button: runs the page's window.print(), whose print dialog opens through
    // the host's runner (as on the user's gesture), then prints the page as shown.
    virtual void print() = 0;

signals:
    // One object posted by the page, as the JSON text it posted (its key order kept). Only a
    // bounded, valid JSON object reaches the host.
    void messagePosted(const QString& json);
    void loadFinished(bool ok);
    // The page was stopped for `reason`: nothing of it runs any more, a short notice stands in
    // its place, and the next load() starts afresh (a load on its way ends with
    // loadFinished(false)).
    void stopped(FormPage::StopReason reason);
    // A script run by runScript() has had no answer within the answer deadline: the page is busy
    // with a script that does not end, or far slower than a form. The page stays as it is; an
    // answer may still come. The next load() replaces it unless it has answered since.
    void unresponsive();

protected:
    const DialogRunner& dialogRunner() const { return m_dialogRunner; }

private:
    DialogRunner m_dialogRunner;
    std::chrono::milliseconds m_loadDeadline { 20000 };
    // A form answers a script at once; a few seconds is what a user waits for a button.
    std::chrono::milliseconds m_answerDeadline { 5000 };
};

// Makes the web pages of the form tabs. The program installs one in its platform seams; with
// none installed the form tabs never get a page (their loading panel stays).
class AUMIRA_CORE_EXPORT FormPageFactory
{
public:
    virtual ~FormPageFactory() = default;

    // A new page, or null when no page can be made (the form tabs then show none).
    virtual FormPage* create(QObject* parent) = 0;
    // A forms list is on screen: a factory that keeps a page ready for the next tab makes it
    // while the program is idle, once a form has been shown in the session; the others do
    // nothing.
    virtual void prepareSpare() { }
    // Deletes what is kept ready for the next page (the session has ended).
    virtual void dropSpare() { }

    // The one of the environment's seams; null when none is installed.
    static FormPageFactory* instance();
};
