#pragma once

#include "data/platform/form_page.h"

#include <QPointer>
#include <QUrl>

class FormPageScheme;
class HardenedFormPage;
class QWebEngineProfile;
class QWebEngineView;

// A form page in a web engine view: the page is served through the program's scheme, and the
// page's posts reach messagePosted() through a FormBridge on the page's web channel.
class WebFormPage : public FormPage
{
    Q_OBJECT
public:
    WebFormPage(QWebEngineProfile* profile, FormPageScheme* scheme, QObject* parent);
    ~WebFormPage() override;

    QWidget* widget() override;
    void load(const QString& pageText) override;
    void runScript(const QString& script) override;

private:
    // window.print(): the print dialog through the host's runner, then the page as shown.
    void _print();
    static QCoro::Task<> _printAfterDialog(QPointer<QWebEngineView> view, DialogRunner runDialog);

    QPointer<FormPageScheme> m_scheme;
    // Owned by its parent widget once laid out; deleted here while it has none.
    QPointer<QWebEngineView> m_view;
    HardenedFormPage* m_page = nullptr;
    QUrl m_published;
};
