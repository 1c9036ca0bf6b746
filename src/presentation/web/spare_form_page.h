#pragma once

#include "presentation/web/web_form_page.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class FormPageScheme;
class QWebEngineProfile;

// One form page kept ready for the next forms tab. A new page starts a renderer process of its
// own, which is most of a new tab's wait for its first form; the spare starts it ahead of need,
// once the event loop has been idle for a while, in the profile of every form page, on an empty
// page of the forms' scheme. Until taken it holds no form and no client data; once taken it is the
// tab's own and never comes back. There is at most one.
class SpareFormPage : public QObject
{
    Q_OBJECT
public:
    // How long the spare waits to be made after it is asked for, so that it does not compete with
    // what the user has just opened.
    static constexpr int prepareDelayMs = 1000;

    SpareFormPage(QWebEngineProfile* profile, FormPageScheme* scheme, QObject* parent);
    ~SpareFormPage() override;

    // Makes the spare after prepareDelayMs, unless one exists or is on its way.
    void prepareSoon();
    // The spare, now a child of `parent`, once it has loaded its empty page; null while there is
    // none or it is still loading (it then stays here).
    WebFormPage* take(QObject* parent);
    // Deletes the spare, and stops one on its way.
    void drop();

    // True while a spare has loaded and waits to be taken.
    bool isReady() const;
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
