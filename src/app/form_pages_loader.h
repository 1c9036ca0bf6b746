#pragma once

#include "app/plugin_library.h"
#include "data/platform/form_page.h"

#include <QString>

// The form pages of one run of the program, installed in the platform seams for as long as this
// object lives. The web engine lives in a plugin beside the program, loaded with the first form
// page asked for, so a run that opens no form neither loads nor starts it, nor the graphics driver
// it draws with. When the plugin cannot be loaded, the reason is logged once and the form tabs get
// no page.
class FormPagesLoader : public FormPageFactory
{
public:
    // `folder`: where the plugin is; the program's own folder when empty.
    explicit FormPagesLoader(QString folder = QString());
    ~FormPagesLoader() override;
    FormPagesLoader(const FormPagesLoader&) = delete;
    FormPagesLoader& operator=(const FormPagesLoader&) = delete;

    FormPage* create(QObject* parent) override;
    // Passed on to the plugin when it is loaded; nothing is loaded for them.
    void prepareSpare() override;
    void dropSpare() override;

private:
    PluginLibrary m_library;
};
