#pragma once

#include "data/platform/form_page.h"

#include <QObject>

class FormPageScheme;
class QWebEngineProfile;

// The program's form pages: one private, in-memory web profile for all of them, which serves the
// pages through the program's scheme and installs the bridge script in each. Install it in the
// platform seams; FormPageScheme::registerScheme must have run before the application object.
class WebFormPages : public QObject, public FormPageFactory
{
    Q_OBJECT
public:
    explicit WebFormPages(QObject* parent = nullptr);
    ~WebFormPages() override;

    FormPage* create(QObject* parent) override;

private:
    QWebEngineProfile* m_profile;
    FormPageScheme* m_scheme;
};
