#pragma once

#include "data/platform/form_page.h"

#include <QObject>

class FormPageScheme;
class QWebEngineProfile;

// The program's form pages: one private, in-memory web profile for all of them, which serves the
// pages through the program's scheme, lets no request leave them (FormRequestInterceptor) and
// installs the bridge script in each. The profile, and with it the web engine, starts with the
// first page asked for, so a run that opens no form never starts it; the engine starts isolated
// from the network (EngineIsolation). Install it in the platform seams;
// FormPageScheme::registerScheme must have run before the engine's start.
class WebFormPages : public QObject, public FormPageFactory
{
    Q_OBJECT
public:
    explicit WebFormPages(QObject* parent = nullptr);
    ~WebFormPages() override;

    FormPage* create(QObject* parent) override;

private:
    void _startProfile();

    QWebEngineProfile* m_profile = nullptr;
    FormPageScheme* m_scheme = nullptr;
};
