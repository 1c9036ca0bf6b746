/*
 * Looks up the installed PDF factory and makes pages through it, sparing callers the null check on
 * the factory.
 */
#include "data/platform/pdf_pages.h"

#include "data/platform/environment.h"

PdfPagesFactory* PdfPagesFactory::instance()
{
    return Environment::current().seams().pdfPages;
}

PdfPages* PdfPagesFactory::createPages(QObject* parent)
{
    PdfPagesFactory* factory = instance();
    return factory ? factory->create(parent) : nullptr;
}
