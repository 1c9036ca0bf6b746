#pragma once

#include "app/plugin_library.h"
#include "data/platform/pdf_pages.h"

#include <QString>

// The PDF pages of one run of the program, installed in the platform seams for as long as this
// object lives. The PDF reader and the printing support live in a plugin beside the program,
// loaded with the first PDF shown, so a run that shows none maps neither. When the plugin cannot
// be loaded, the reason is logged once and no PDF can be shown.
class PdfPagesLoader : public PdfPagesFactory
{
public:
    // `folder`: where the plugin is; the program's own folder when empty.
    explicit PdfPagesLoader(QString folder = QString());
    ~PdfPagesLoader() override;
    PdfPagesLoader(const PdfPagesLoader&) = delete;
    PdfPagesLoader& operator=(const PdfPagesLoader&) = delete;

    PdfPages* create(QObject* parent) override;

private:
    PluginLibrary m_library;
};
