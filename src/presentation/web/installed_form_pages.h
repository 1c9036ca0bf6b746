#pragma once

#include "presentation/web/web_form_pages.h"

// The form pages of one run of the program, installed in the platform seams for as long as this
// object lives and taken back before it goes.
class InstalledFormPages
{
public:
    // What the web engine needs before the application object is built.
    static void prepareApplication();

    InstalledFormPages();
    ~InstalledFormPages();
    InstalledFormPages(const InstalledFormPages&) = delete;
    InstalledFormPages& operator=(const InstalledFormPages&) = delete;

private:
    WebFormPages m_pages;
};
