#pragma once

#include "data/platform/form_page.h"
#include "data/services/bounded_log.h"

#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>

class FormBridge;
class FormPageScheme;
class HardenedFormPage;
class PrintGate;
class QLabel;
class QStackedWidget;
class QWebEngineProfile;
class QWebEngineView;
class ScriptAnswers;
class TabEntryKeys;

// A form page in a web engine view: the page is served through the program's scheme, and the
// page's posts reach messagePosted() through a FormBridge on the page's web channel. Until the new
// document is in place, and in place of a page given up at the load deadline or stopped, a short
// message is shown instead of the view (never the document it replaces); a page given up or
// stopped is replaced by a new one, so that a script still running in it stops with it, and so is
// one that has left a script unanswered when the next load comes, or that does not answer while
// the next document waits for it. Tab and Shift+Tab into the view go to the page's first or last
// control, and on from there (TabEntryKeys). The page's own window.print() opens the print dialog
// only as PrintGate admits.
class WebFormPage : public FormPage
{
    Q_OBJECT
public:
    WebFormPage(QWebEngineProfile* profile, FormPageScheme* scheme, QObject* parent);
    ~WebFormPage() override;

    QWidget* widget() override;
    void load(const QString& pageText) override;
    void runScript(const QString& script) override;
    void print() override;

private:
    // A new engine page with its bridge in the view, in place of the one there (deleted).
    void _makePage();
    // Shows the view once the page in it holds the document last published, `url`.
    void _revealIfShown(const QUrl& url);
    void _loaded(bool ok);
    void _loadTimedOut();
    // Replaces the page by a new one and a notice in its place; `why` is logged.
    void _stop(StopReason reason, const QString& why);
    void _rendererEnded(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode);
    // A script is unanswered at the deadline: unresponsive(), or, while a new document is on its
    // way and the one it replaces holds it back, the new one loaded in a new page.
    void _noAnswer();
    // The document last published is in place (once per load).
    void _committed();
    // window.print(): the print dialog through the host's runner, then the page as shown, when
    // the gate admits it.
    void _print();
    static QCoro::Task<> _printAfterDialog(
        QPointer<QWebEngineView> view, DialogRunner runDialog, QPointer<PrintGate> gate);

    QWebEngineProfile* m_profile;
    QPointer<FormPageScheme> m_scheme;
    // Owned by its parent widget once laid out; deleted here while it has none. It holds the view
    // and the message.
    QPointer<QStackedWidget> m_host;
    QWebEngineView* m_view;
    QLabel* m_notice;
    // Holds the keys of a Tab entry until the page's focus is placed.
    TabEntryKeys* m_tabEntry;
    PrintGate* m_printGate;
    HardenedFormPage* m_page = nullptr;
    FormBridge* m_bridge = nullptr;
    QUrl m_published;
    QTimer m_deadline;
    // The host's scripts run in the engine page and their answers; the engine page's child.
    ScriptAnswers* m_answers = nullptr;
    // Whether the document last published is in place.
    bool m_committed = false;
    // What the page's document costs the log (print requests refused).
    BoundedLog m_log;
};
