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
// first page asked for, so a run that opens no form never starts it. Once a page has shown a form,
// a spare page is kept ready for the next tab (SpareFormPage) until the session ends: its renderer
// is up when the next tab takes it. Install it in the platform seams;
// FormPageScheme::registerScheme must have run before the engine's start.
class WebFormPages : public QObject, public FormPageFactory
{
    Q_OBJECT
public:
    explicit WebFormPages(QObject* parent = nullptr);
    ~WebFormPages() override;

    // The spare when one is ready, a new page otherwise.
    FormPage* create(QObject* parent) override;
    void dropSpare() override;

    // The page kept for the next tab; null before the first page is asked for.
    SpareFormPage* spare() const { return m_spare; }

private:
    void _startProfile();
    // Asks for a spare after each form the page shows, and counts the page while it lives.
    void _follow(WebFormPage* page);

    QWebEngineProfile* m_profile = nullptr;
    FormPageScheme* m_scheme = nullptr;
    SpareFormPage* m_spare = nullptr;
    // The pages handed out that still live.
    int m_openPages = 0;
};
