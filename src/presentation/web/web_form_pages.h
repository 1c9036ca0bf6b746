#pragma once

#include "data/platform/form_page.h"

#include <QObject>

class FormPageScheme;
class QWebEngineProfile;
class SpareFormPage;
class WebFormPage;

// The program's form pages: one private, in-memory web profile for all of them, which serves the
// pages through the program's scheme, lets no request leave them (FormRequestInterceptor) and
// installs the bridge script in each. The profile, and with it the web engine, starts with the
// first page asked for (the forms tab asks when it opens its first form), so a run that opens no
// form never starts it; the engine starts isolated from the network (EngineIsolation). Once a
// page has loaded a form, and while a page is open, a page is kept ready for the next tab
// (SpareFormPage): a new tab takes it, and the next is made when the program is idle.
// Install it in the platform seams; FormPageScheme::registerScheme must have run before the
// engine's start.
class WebFormPages : public QObject, public FormPageFactory
{
    Q_OBJECT
public:
    explicit WebFormPages(QObject* parent = nullptr);
    ~WebFormPages() override;

    FormPage* create(QObject* parent) override;
    void prepareSpare() override;
    void dropSpare() override;

    // The page kept ready; null until the engine has started.
    SpareFormPage* spare() const { return m_spare; }
    // Whether a page is kept ready at all (on unless turned off: a suite that does not time its
    // pages spares the machine the renderer).
    void setKeepsSpare(bool keeps) { m_keepsSpare = keeps; }

private:
    void _startProfile();
    // Counts `page` among the open pages until it goes.
    void _follow(WebFormPage* page);

    QWebEngineProfile* m_profile = nullptr;
    FormPageScheme* m_scheme = nullptr;
    SpareFormPage* m_spare = nullptr;
    int m_openPages = 0;
    bool m_keepsSpare = true;
};
