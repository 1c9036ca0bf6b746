#include "presentation/pdf/qt_pdf_pages.h"

#include <QtGlobal>

// The entry point of the PDF pages' plugin: the program loads the PDF reader and the printing
// support only when a first PDF is shown.
extern "C" Q_DECL_EXPORT PdfPagesFactory* aumiraCreatePdfPages(QObject* parent)
{
    return new QtPdfPagesFactory(parent);
}
