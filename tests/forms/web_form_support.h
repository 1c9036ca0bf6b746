#pragma once

#include "data/platform/environment.h"
#include "presentation/web/web_form_pages.h"

#include <QString>
#include <QVariant>

class FormPage;
class QWidget;

// The web pages of a test: installs the program's web form pages in the environment's seams
// for its lifetime (inside a TestEnvironment, which restores the seams after it). Its pages give
// up a page that has not loaded, or call one unresponsive, only after a heavy receipt's deadline,
// not a user's twenty or five seconds: the web engine of a sanitized build on a loaded machine
// takes far longer to show one.
class InstalledWebFormPages : public FormPageFactory
{
public:
    InstalledWebFormPages();
    ~InstalledWebFormPages() override;
    InstalledWebFormPages(const InstalledWebFormPages&) = delete;
    InstalledWebFormPages& operator=(const InstalledWebFormPages&) = delete;

    FormPageFactory& pages() { return *this; }
    // The program's pages themselves, for what a test asks of them beyond a page (the page
    // kept ready for the next tab).
    WebFormPages& webPages() { return m_pages; }
    FormPage* create(QObject* parent) override;
    void prepareSpare() override { m_pages.prepareSpare(); }
    void dropSpare() override { m_pages.dropSpare(); }

private:
    WebFormPages m_pages;
};

namespace WebFormProbe {
// The value of `expression` evaluated in `page`; an invalid QVariant when it did not answer.
QVariant evaluate(FormPage* page, const QString& expression);
// Where typed keys go in `page`: the focus proxy of its web view.
QWidget* keyTarget(FormPage* page);
} // namespace WebFormProbe
