#pragma once

#include "presentation/web/web_form_page.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class FormPageScheme;
class QWebEngineProfile;

// One form page kept ready for the next forms tab. Each new page starts its own renderer process,
// which costs a new tab most of its wait for its first form; the spare is made ahead of need, in
// the same profile as every form page, and loads an empty page of the forms' scheme so that its
// renderer is up when a tab takes it. Until taken it holds no form and no client data; once taken
// it is the tab's own and never comes back. There is at most one.
class SpareFormPage : public QObject
{
    Q_OBJECT
public:
    // How long after it is asked for the spare is made, so that it does not compete with the form
    // just shown.
    static constexpr int prepareDelayMs = 1000;

    SpareFormPage(QWebEngineProfile* profile, FormPageScheme* scheme, QObject* parent);
    ~SpareFormPage() override;

    // Makes the spare after prepareDelayMs, unless one exists or is on its way.
    void prepareSoon();
    // The spare, now a child of `parent`, once it has loaded its empty page; null while there is
    // none or it is still loading (it then stays here). A new one is made only when asked again.
    WebFormPage* take(QObject* parent);
    // Deletes the spare, and one on its way.
    void drop();

    // True while a spare is loaded and waits to be taken.
    bool isReady() const { return m_page && m_ready; }
    // The spare itself, ready or not; null when there is none.
    WebFormPage* page() const { return m_page; }

signals:
    // A spare has loaded its empty page.
    void ready();

private:
    void _make();
    void _loaded(bool ok);

    QWebEngineProfile* m_profile;
    QPointer<FormPageScheme> m_scheme;
    QPointer<WebFormPage> m_page;
    bool m_ready = false;
    QTimer m_delay;
};
