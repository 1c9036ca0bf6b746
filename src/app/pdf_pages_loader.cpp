/*
 * Puts this object in the platform seams as the source of PDF pages; the plugin is loaded only
 * when create first asks for its factory.
 */
#include "app/pdf_pages_loader.h"

#include "data/platform/environment.h"

PdfPagesLoader::PdfPagesLoader(QString folder)
    : m_library(std::move(folder), QStringLiteral("aumira_pdf_plugin"), "aumiraCreatePdfPages",
        QStringLiteral("Les documents PDF ne peuvent pas s'afficher : "))
{
    // The seams are installed as a whole, so a copy is changed in one field and the others are
    // kept.
    PlatformSeams seams = Environment::current().seams();
    seams.pdfPages = this;
    Environment::current().installSeams(seams);
}

PdfPagesLoader::~PdfPagesLoader()
{
    PlatformSeams seams = Environment::current().seams();
    seams.pdfPages = nullptr;
    Environment::current().installSeams(seams);
}

PdfPages* PdfPagesLoader::create(QObject* parent)
{
    PdfPagesFactory* pages = m_library.factory<PdfPagesFactory>();
    return pages ? pages->create(parent) : nullptr;
}
