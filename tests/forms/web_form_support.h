#pragma once

#include "data/platform/environment.h"
#include "presentation/web/web_form_pages.h"

#include <QString>
#include <QVariant>

class FormPage;
class QWidget;

// The web pages of a test: installs the program's web form pages in the environment's seams
// for its lifetime (inside a TestEnvironment, which restores the seams after it).
class InstalledWebFormPages
{
public:
    InstalledWebFormPages();
    ~InstalledWebFormPages();
    InstalledWebFormPages(const InstalledWebFormPages&) = delete;
    InstalledWebFormPages& operator=(const InstalledWebFormPages&) = delete;

    WebFormPages& pages() { return m_pages; }

private:
    WebFormPages m_pages;
};

namespace WebFormProbe {
// The value of `expression` evaluated in `page`; an invalid QVariant when it did not answer.
QVariant evaluate(FormPage* page, const QString& expression);
// Where typed keys go in `page`: the focus proxy of its web view.
QWidget* keyTarget(FormPage* page);
} // namespace WebFormProbe
